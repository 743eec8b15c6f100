// Report pages holding one input value of N MB (default 100): prints how far the peak resident memory
// rose above its level before, and that rise as a multiple of the page's size, for the parse alone
// and for the whole import into a project. Two pages: an English one (its encoding known) and a
// Russian one without a charset (its code page guessed, so the parse may be tried in others).
// Each measurement runs in a child process of its own, so that one peak does not hide the next.
// Usage: bench_report_memory [MB] [parse]   ("parse": the parses alone, without the imports)

#include "core/app/Startup.h"
#include "core/base/AppState.h"
#include "core/project/ProjectDb.h"
#include "core/reports/ReportImport.h"
#include "core/reports/ReportParser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qvx;

namespace {

long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The fixture page with an input "Big" of `megabytes` MB put before its first input.
bool writeBigPage(const QString& fixture, const QString& path, int megabytes) {
    QFile in(fixture);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray page = in.readAll();
    const qsizetype firstInput = page.indexOf("=0.1; ");
    const qsizetype cell = firstInput < 0 ? -1 : page.lastIndexOf('>', firstInput) + 1;
    if (cell <= 0) return false;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(page.left(cell));
    out.write("Big=\"");
    const QByteArray block(1 << 20, 'x');
    for (int i = 0; i < megabytes; ++i)
        out.write(block);
    out.write("\"; ");
    return out.write(page.mid(cell)) == page.size() - cell;
}

// Runs `work` in a child process and prints the rise of its peak memory over its level at the start.
void measure(const char* what, const QString& page, const std::function<bool()>& work) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        const long before = peakKiB();
        QElapsedTimer timer;
        timer.start();
        const bool ok = work();
        const double seconds = timer.nsecsElapsed() / 1e9;
        const double rise = (peakKiB() - before) / 1024.0;
        const double pageMB = QFile(page).size() / 1048576.0;
        std::printf("%-32s page %.1f MB: peak memory +%.0f MB = %.1f x the page, %.2f s%s\n", what, pageMB,
                    rise, rise / pageMB, seconds, ok ? "" : " (FAILED)");
        std::fflush(stdout);
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int megabytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100;
    const bool parseOnly = argc > 2 && qstrcmp(argv[2], "parse") == 0;
    QTemporaryDir dir;
    if (!RunStartup({dir.path()}).ok) return 1;
    const ProjectPaths project = ProjectPaths::forName(app().UserDir, QStringLiteral("memory"));
    app().setProject(project.name, project.file);
    OpenProject();

    const QString fixtures = QStringLiteral(QUORVEX_TEST_FIXTURES "/reports/");
    for (const char* name : {"en_super_model", "ru_open_prices"}) {
        const QString page = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".htm"));
        if (!writeBigPage(fixtures + QString::fromLatin1(name) + QStringLiteral(".htm"), page, megabytes)) {
            std::printf("%s: the page could not be made\n", name);
            return 1;
        }
        const ReportParser parser = ReportParser::fromSettings(app().SettingsFile);
        measure(qPrintable(QStringLiteral("%1, parse").arg(QLatin1String(name))), page,
                [&] { return parser.parseFile(page).found(); });
        if (!parseOnly) {
            measure(qPrintable(QStringLiteral("%1, import").arg(QLatin1String(name))), page, [&] {
                ReportImporter importer(project, app().SettingsFile);
                return importer.importFiles({page}).imported() == 1;
            });
        }
        QFile::remove(page);
    }
    return 0;
}
