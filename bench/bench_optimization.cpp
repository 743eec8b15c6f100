// Pastes 10,000 optimization passes with 10 inputs each into a new project and prints passes per
// second, then the same paste again (all duplicates). Then imports saved optimization report pages
// of 10,000 and 100,000 passes x 10 inputs, each into a new project, with their rate and how far
// the resident memory rose above its level before the import (it should not grow with the page).

#include "core/app/Startup.h"
#include "core/base/AppState.h"
#include "core/optimization/OptimizationImport.h"
#include "core/optimization/OptimizationPageImport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The resident memory of this process in KiB.
long residentKiB() {
    // Reads the VmRSS line of the Linux /proc status file, whose figure is in kB; if the file
    // cannot be opened or has no such line, the result is 0, so the rise printed later would then
    // show 0 as well.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Writes a report page with a summary table, a header row and one row per pass; the title
// attribute of each pass cell holds the ten inputs, and the row carries pass number i+1, profit
// 100+i%700 and 30+i%50 trades.
bool writeOptimizationPage(const QString& path, int passes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(
        "<html><head><title>Strategy Tester: BenchEA</title></head>\r\n<body topmargin=1 marginheight=1>\r\n"
        "<div style=\"font: 20pt Times New Roman\"><b>Optimization Report</b></div>\r\n"
        "<div style=\"font: 16pt Times New Roman\"><b>BenchEA</b></div>\r\n"
        "<div style=\"font: 10pt Times New Roman\"><b>Demo (Build 1441)</b></div><br>\r\n<table>\r\n"
        "<tr align=left><td colspan=2>Symbol</td><td colspan=4>EURUSD (Euro)</td></tr>\r\n"
        "<tr align=left><td colspan=2>Period</td><td colspan=4>1 Hour (H1)  2024.01.02 00:00 - 2024.03.01 "
        "23:00    (2024.01.01 - 2024.03.02)</td></tr>\r\n"
        "<tr align=left><td colspan=2>Model</td><td colspan=4>Every tick (the most precise)</td></tr>\r\n"
        "<tr align=left><td colspan=2>Initial deposit</td><td colspan=4>10000.00</td></tr>\r\n</table>\r\n"
        "<img src=\"bench.gif\" width=820 height=200 border=0 alt=\"Optimization Graph\"><br>\r\n<table>\r\n"
        "<tr bgcolor=\"#C0C0C0\" align=right><td>Pass</td><td>Profit</td><td>Total trades</td><td>Profit "
        "factor</td><td>Expected Payoff</td><td>Drawdown $</td><td>Drawdown %</td></tr>\r\n");
    QByteArray rows;
    for (int i = 0; i < passes; ++i) {
        QString title = QStringLiteral("Input0=%1; ").arg(i);
        for (int k = 1; k < 10; ++k)
            title += QStringLiteral("Input%1=%2; ").arg(k).arg((i >> k) % 7 + 0.5 * k);
        rows += QStringLiteral("<tr align=right><td title=\"%1\">%2</td><td class=mspt>%3</td><td>%4</td><td "
                               "class=mspt>1.25</td><td class=mspt>3.50</td><td class=mspt>120.50</td><td "
                               "class=mspt>4.20</td></tr>\r\n")
                    .arg(title)
                    .arg(i + 1)
                    .arg(100 + i % 700)
                    .arg(30 + i % 50)
                    .toUtf8();
        // Flushes the buffer once it passes 1 MiB, so writing a page of 100,000 rows holds about a
        // megabyte of rows at a time rather than the whole page.
        if (rows.size() > (1 << 20)) {
            file.write(rows);
            rows.clear();
        }
    }
    // The closing tags go out with the last partial buffer; the result reports whether that final
    // write was complete.
    rows += "</table>\r\n</body></html>\r\n";
    return file.write(rows) == rows.size();
}

// Imports one generated page into a fresh project named after its pass count and returns 0 only
// when every pass was stored.
int benchPage(const QString& folder, int passes) {
    const QString path = folder + QStringLiteral("/page_%1.htm").arg(passes);
    if (!writeOptimizationPage(path, passes)) return 1;
    const qvx::ProjectPaths project =
        qvx::ProjectPaths::forName(qvx::app().UserDir, QStringLiteral("page%1").arg(passes));
    qvx::app().setProject(project.name, project.file);
    qvx::OpenProject();
    // The baseline is taken after the project is open, so only the import's own memory counts
    // toward the rise.
    const long before = residentKiB();
    long peak = before;
    int calls = 0;
    qvx::OptimizationImportCallbacks callbacks;
    callbacks.progress = [&](int) {
        // Sampling every 500th progress call keeps the /proc reads from weighing on the timing; a
        // peak between samples can still be missed, which is why one more reading follows the
        // import.
        if (++calls % 500 == 0) peak = std::max(peak, residentKiB());
    };
    QElapsedTimer timer;
    timer.start();
    qvx::OptimizationPageImporter importer(project, qvx::app().SettingsFile);
    const qvx::OptimizationPageOutcome outcome = importer.importPage(path, callbacks);
    // The time includes constructing the importer as well as the import itself.
    const double seconds = timer.nsecsElapsed() / 1e9;
    peak = std::max(peak, residentKiB());
    std::printf(
        "page of %d passes x 10 inputs (%.1f MB): stored %d in %.2f s = %.0f passes/s, resident memory "
        "+%.1f MB above its level before\n",
        passes, QFile(path).size() / 1e6, outcome.stored, seconds, outcome.stored / seconds,
        (peak - before) / 1024.0);
    // The page is removed only after its size was read for the printout.
    QFile::remove(path);
    return outcome.stored == passes ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    if (!qvx::RunStartup({dir.path()}).ok) return 1;
    const qvx::ProjectPaths project = qvx::ProjectPaths::forName(qvx::app().UserDir, QStringLiteral("bench"));
    qvx::app().setProject(project.name, project.file);
    qvx::OpenProject();

    // A non-numeric argument gives 0 passes, which produces an empty paste.
    const int passes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    QString paste;
    for (int i = 0; i < passes; ++i) {
        // Each pasted line holds the same pass, profit and trade values as the page rows,
        // tab-separated with the seven report columns first and a percent sign on the last, then
        // the ten inputs as name=value fields, ended by CRLF.
        paste += QStringLiteral("%1\t%2\t%3\t1.25\t3.5\t120.5\t4.2%")
                     .arg(i + 1)
                     .arg(100 + i % 700)
                     .arg(30 + i % 50);
        paste += QStringLiteral("\tInput0=%1").arg(i);
        for (int k = 1; k < 10; ++k)
            paste += QStringLiteral("\tInput%1=%2").arg(k).arg((i >> k) % 7 + 0.5 * k);
        paste += QStringLiteral("\r\n");
    }
    qvx::OptimizationRunInfo run;
    run.name = QStringLiteral("BenchEA");

    QElapsedTimer timer;
    timer.start();
    // The first call gets 0 as its last argument and the second gets passes; the second call
    // stores the same text again and its duplicates count is printed.
    const auto first = qvx::GetData(project, run, paste, 0);
    const double seconds = timer.nsecsElapsed() / 1e9;
    timer.restart();
    const auto again = qvx::GetData(project, run, paste, passes);
    const double secondsAgain = timer.nsecsElapsed() / 1e9;

    std::printf("%d passes x 10 inputs: stored %d in %.2f s = %.0f passes/s\n", passes, first.stored, seconds,
                first.stored / seconds);
    std::printf("same paste again: %d duplicates in %.2f s = %.0f passes/s\n", again.duplicates, secondsAgain,
                passes / secondsAgain);
    // Only the first paste decides the status; the repeat and the pages OR their own failures into
    // it.
    int status = first.stored == passes ? 0 : 1;
    const int pagePasses = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 100000;
    status |= benchPage(dir.path(), 10000);
    status |= benchPage(dir.path(), pagePasses);
    return status;
}
