/*
 * Test helpers that rely on the global application state, which TempHome::start resets before
 * running start-up. createProject, iniValue, column and exec all reach the database named by
 * app().ProjectFile, so they need a started application with a current project. DbErrorRecorder
 * swaps the global database error handler for its lifetime, and the fixture lookups resolve
 * folders fixed at build time. peakMemoryRiseInChildKiB isolates a memory measurement in a forked
 * child.
 */
#include "CoreTestSupport.h"

#include "core/app/Startup.h"
#include "core/base/AppState.h"
#include "core/db/Sqlite.h"
#include "core/project/ProjectDb.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qvx::test {

// The child reads its own ru_maxrss before and after `work` and sends the difference as a raw
// double over the pipe. Measuring in a fresh child keeps the parent's earlier peak from hiding the
// rise.
double peakMemoryRiseInChildKiB(const std::function<bool()>& work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    // Flushing before fork keeps buffered output from being written twice, once by each process.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long before = usage.ru_maxrss;
        const bool ok = work();
        getrusage(RUSAGE_SELF, &usage);
        const double rise = ok ? double(usage.ru_maxrss - before) : -1.0;
        const bool sent = ::write(pipeEnds[1], &rise, sizeof rise) == ssize_t(sizeof rise);
        // _exit skips the stdio flush and static destructors copied from the parent, which would
        // otherwise run a second time in the child.
        _exit(sent ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    double rise = -1;
    // A failed fork or a short read both leave -1.
    if (child < 0 || ::read(pipeEnds[0], &rise, sizeof rise) != ssize_t(sizeof rise)) rise = -1;
    ::close(pipeEnds[0]);
    int status = 0;
    // A child that crashed or exited non-zero, including after a failed write, turns the result
    // into -1 even if a value arrived.
    if (child > 0 && (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0))
        rise = -1;
    return rise;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size()) return true;
    // qFail records the failure but does not stop the test, so callers must check the returned
    // false.
    QTest::qFail(qPrintable(QStringLiteral("cannot write ") + path), __FILE__, __LINE__);
    return false;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

DbErrorRecorder::DbErrorRecorder() {
    // The replaced handler is kept and restored by the destructor, so recorders nest only if
    // destroyed in reverse order; the lambda captures this, so the recorder must stay at one
    // address while installed.
    m_previous = setDbErrorHandler([this](const QString& detail) { errors.append(detail); });
}

DbErrorRecorder::~DbErrorRecorder() {
    setDbErrorHandler(std::move(m_previous));
}

TempHome::TempHome() = default;

bool TempHome::start() {
    // Resetting the global state first keeps a previous test's project or settings from leaking
    // into this start-up.
    app() = AppState{};
    const StartupResult result = RunStartup({m_dir.path()});
    lastError = result.error;
    return result.ok;
}

void createProject(const QString& name) {
    AppState& s = app();
    // The project is made current before OpenProject and only then recorded in the settings file.
    s.setProject(name, s.projectFileFor(name));
    OpenProject();
    AppSettings(s.SettingsFile).setProject(s.Project, s.ProjectFile);
}

QString iniValue(const QString& section, const QString& sub) {
    return ReadIniString(app().ProjectFile, section, sub, QStringLiteral("<none>"));
}

QStringList column(const QString& sql) {
    QStringList out;
    // Each call opens its own connection to the current project file, so it sees only what other
    // connections have committed.
    SqliteDb db(app().ProjectFile);
    auto st = db.prepare(sql);
    while (st.step())
        out.append(st.text(0));
    return out;
}

void exec(const QString& sql) {
    SqliteDb db(app().ProjectFile);
    db.exec(sql);
}

QString sharedFixtures() {
    const QString dir = QStringLiteral(QUORVEX_SHARED_FIXTURES);
    // An empty string stands for absent fixtures, and callers test for exactly that.
    return QFileInfo(dir).isDir() ? QDir::cleanPath(dir) : QString();
}

QString sharedFixture(const QString& relative) {
    const QString dir = sharedFixtures();
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + relative;
}

QStringList realOptimizationLines() {
    QStringList lines;
    QFile f(sharedFixture(QStringLiteral("optimization/en_b1340_reverse-4w_D1_optimization.htm")));
    // The emptiness check comes first, so no file is opened when the fixtures are absent.
    if (sharedFixtures().isEmpty() || !f.open(QIODevice::ReadOnly)) return lines;
    const QString page = QString::fromLatin1(f.readAll());
    // A row is the title attribute holding the inputs, a numeric first cell, then exactly six
    // further cells; a title "a=1; b=2" on pass 7 gives "7", the six cells, "a=1" and "b=2",
    // TAB-joined.
    static const QRegularExpression row(
        QStringLiteral("<td title=\"([^\"]*)\">(\\d+)</td>((?:<td[^>]*>[^<]*</td>){6})</tr>"));
    static const QRegularExpression cell(QStringLiteral("<td[^>]*>([^<]*)</td>"));
    for (const QRegularExpressionMatch& m : row.globalMatch(page)) {
        QStringList cells{m.captured(2)};
        for (const QRegularExpressionMatch& c : cell.globalMatch(m.captured(3)))
            cells.append(c.captured(1));
        for (const QString& input : m.captured(1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!input.trimmed().isEmpty()) cells.append(input.trimmed());
        lines.append(cells.join(QLatin1Char('\t')));
    }
    return lines;
}

QString localFixture(const QString& relative) {
    // No existence check is made here, unlike sharedFixture.
    return QStringLiteral(QUORVEX_TEST_FIXTURES) + QLatin1Char('/') + relative;
}

} // namespace qvx::test
