// The real program, started on the offscreen platform and stopped with SIGTERM, closes its main
// window in order: the shutdown writes happen and the re-opened child window stores its state.

#include "TestSupport.h"

#include "core/app/AppState.h"
#include "core/app/SettingsStore.h"
#include "core/app/Version.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <csignal>

using namespace qvx;

class TestShellSigterm : public QObject {
    Q_OBJECT

private slots:
    void sigtermRunsTheShutdown_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        quorvex.setProcessEnvironment(env);
        quorvex.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        quorvex.start(program, {QStringLiteral("--home"), home.path()});
        QVERIFY(quorvex.waitForStarted(10000));

        // The settings window has had its first activation once it has seeded its texts.
        test::DbErrorRecorder busyReads; // the program may hold the file for a moment
        QElapsedTimer waited;
        waited.start();
        while (ReadIniBool(settings, main, QStringLiteral("CreateLanguageSettings"), true)) {
            QVERIFY2(waited.elapsed() < 20000, "the program did not open its windows");
            QVERIFY(quorvex.state() == QProcess::Running);
            QTest::qWait(100);
        }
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
};

QTEST_MAIN(TestShellSigterm)
#include "tst_shell_sigterm.moc"
