// The real program, started on the offscreen platform and stopped with SIGTERM, closes its main
// window in order: the shutdown writes happen and the re-opened child window stores its state.

#include "TestSupport.h"

#include "core/base/AppState.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/Version.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <functional>

using namespace qvx;

namespace {

void signalRows() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

// Starts the real program on the offscreen platform in `home`.
void startProgram(QProcess& quorvex, const QString& program, const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    quorvex.setProcessEnvironment(env);
    quorvex.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    quorvex.start(program, {QStringLiteral("--home"), home});
    QVERIFY(quorvex.waitForStarted(10000));
}

// Waits until `ready` holds while the program runs.
void waitUntil(QProcess& quorvex, const std::function<bool()>& ready, const char* what) {
    test::DbErrorRecorder busyReads; // the program may hold the file for a moment
    QElapsedTimer waited;
    waited.start();
    while (!ready()) {
        QVERIFY2(waited.elapsed() < 20000, what);
        QVERIFY(quorvex.state() == QProcess::Running);
        QTest::qWait(100);
    }
}

} // namespace

class TestShellSigterm : public QObject {
    Q_OBJECT

private slots:
    void sigtermRunsTheShutdown_data() { signalRows(); }

    void sigtermRunsTheShutdown() {
        QFETCH(int, signal);
        const QString program = qEnvironmentVariable("QUORVEX_BIN");
        if (program.isEmpty()) QSKIP("QUORVEX_BIN does not name the program (run through ctest)");

        // A project that re-opens the settings window at start.
        test::TempHome home;
        QVERIFY2(home.start(), qPrintable(home.lastError));
        test::createProject(QStringLiteral("alpha"));
        const QString settings = app().SettingsFile, project = app().ProjectFile;
        WriteIniBool(project, QStringLiteral("Main"), QStringLiteral("SaveWindowsBeforeExit"), true);
        WriteIniBool(project, QStringLiteral("Forms"), QStringLiteral("TMDIChildSettings"), true);
        // Written by shutdown only (start-up reads them).
        QCOMPARE(ReadIniString(settings, QStringLiteral("Main"), QStringLiteral("Version")), QString());
        const QString main = QStringLiteral("Main");

        QProcess quorvex;
        startProgram(quorvex, program, home.path());
        if (QTest::currentTestFailed()) return;
        // The settings window has had its first activation once it has seeded its texts.
        waitUntil(
            quorvex,
            [&] { return !ReadIniBool(settings, main, QStringLiteral("CreateLanguageSettings"), true); },
            "the program did not open its windows");
        if (QTest::currentTestFailed()) return;
        QTest::qWait(200);

        ::kill(pid_t(quorvex.processId()), signal);
        QVERIFY(quorvex.waitForFinished(20000));
        QCOMPARE(quorvex.exitStatus(), QProcess::NormalExit);
        QCOMPARE(quorvex.exitCode(), 0);

        QCOMPARE(ReadIniString(settings, main, QStringLiteral("Version")), GetVersionString());
        QCOMPARE(ReadIniInteger(settings, main, QStringLiteral("Version.Build"), -1), GetVersionPart(3));
        QCOMPARE(ReadIniString(settings, main, QStringLiteral("Project")), QStringLiteral("alpha"));
        QCOMPARE(ReadIniString(settings, main, QStringLiteral("ProjectFile")), project);
        QCOMPARE(ReadIniString(settings, QStringLiteral("Languages"), QStringLiteral("Lang")),
                 QStringLiteral("english"));
        QVERIFY(ReadIniBool(project, QStringLiteral("Forms"), QStringLiteral("TMDIChildSettings"), false));
        // The child window's own close handler ran.
        QCOMPARE(ReadIniString(project, QStringLiteral("FormWindowState"),
                               QStringLiteral("TMDIChildSettings"), QStringLiteral("<none>")),
                 QStringLiteral("0"));
    }

    // A signal while a child window's message box waits: the box is answered first, then the
    // windows close in order (closing the main window from the box's loop deleted the box twice).
    void signalWithAnOpenMessageBox_data() { signalRows(); }

    void signalWithAnOpenMessageBox() {
        QFETCH(int, signal);
        const QString program = qEnvironmentVariable("QUORVEX_BIN");
        if (program.isEmpty()) QSKIP("QUORVEX_BIN does not name the program (run through ctest)");

        // The reports window re-opens at start on an empty project and says so in a box.
        test::TempHome home;
        QVERIFY2(home.start(), qPrintable(home.lastError));
        test::createProject(QStringLiteral("empty"));
        const QString settings = app().SettingsFile, project = app().ProjectFile;
        const QString main = QStringLiteral("Main"), reports = QStringLiteral("Reports");
        WriteIniBool(project, main, QStringLiteral("SaveWindowsBeforeExit"), true);
        WriteIniBool(project, QStringLiteral("Forms"), QStringLiteral("TMDIChildReports"), true);
        WriteIniBool(project, reports, QStringLiteral("ScreenWindow"), true);

        QProcess quorvex;
        startProgram(quorvex, program, home.path());
        if (QTest::currentTestFailed()) return;
        // The window notes that it shows only the data part just before it opens the box.
        waitUntil(
            quorvex, [&] { return !ReadIniBool(project, reports, QStringLiteral("ScreenWindow"), true); },
            "the reports window did not open");
        if (QTest::currentTestFailed()) return;
        QTest::qWait(500);
        QVERIFY2(quorvex.state() == QProcess::Running, "the program ended before the signal");

        ::kill(pid_t(quorvex.processId()), signal);
        QVERIFY(quorvex.waitForFinished(20000));
        QCOMPARE(quorvex.exitStatus(), QProcess::NormalExit);
        QCOMPARE(quorvex.exitCode(), 0);
        QCOMPARE(ReadIniString(settings, main, QStringLiteral("Version")), GetVersionString());
        QCOMPARE(ReadIniString(settings, main, QStringLiteral("Project")), QStringLiteral("empty"));
        QVERIFY(ReadIniBool(project, QStringLiteral("Forms"), QStringLiteral("TMDIChildReports"), false));
    }
};

QTEST_MAIN(TestShellSigterm)
#include "tst_shell_sigterm.moc"
