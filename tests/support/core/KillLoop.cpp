#include "KillLoop.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

namespace qvx::test {

void runKillLoop(const KillLoop& loop) {
    quint32 seed = QRandomGenerator::global()->generate();
    if (qEnvironmentVariableIsSet("QUORVEX_FAULT_SEED"))
        seed = quint32(qEnvironmentVariableIntValue("QUORVEX_FAULT_SEED"));
    qInfo("QUORVEX_FAULT_SEED=%u", seed);
    QRandomGenerator random(seed);

    // A round kills runs into one project until a run finishes first (the project is then
    // complete) or it has had enough kills; rounds go on until enough runs were killed.
    int killed = 0, finishedAnyway = 0;
    // Kills land within this window. A run that finishes first narrows it, a kill widens it
    // again (up to one whole run): the machine's speed varies while the test runs.
    qint64 windowMs = loop.fullRunMs;
    for (int round = 0; killed < loop.wantedKills && round < 100; ++round) {
        QTemporaryDir home; // each round starts from nothing, so kills also meet the start-up
        for (int k = 0; k < loop.killsPerRound; ++k) {
            const QStringList args = loop.arguments(random, home.path());
            QProcess p;
            p.start(loop.program, args);
            QVERIFY(p.waitForStarted());
            QThread::msleep(random.bounded(quint32(qMax<qint64>(windowMs, 10))));
            if (p.state() == QProcess::Running) {
                ::kill(pid_t(p.processId()), SIGKILL);
                QVERIFY(p.waitForFinished(30000));
            }
            const bool finished = p.exitStatus() == QProcess::NormalExit;
            ++(finished ? finishedAnyway : killed);
            windowMs = finished ? windowMs * 3 / 4 : qMin(loop.fullRunMs, windowMs * 11 / 10 + 1);
            loop.verifyRun(home.path(), QStringLiteral("round %1 run %2").arg(round).arg(k));
            if (QTest::currentTestFailed()) return;
            if (finished) break;
        }
        loop.completeRound(home.path(), round);
        if (QTest::currentTestFailed()) return;
    }
    qInfo("%s: %d runs killed, %d finished before their kill; every state sound", loop.verb, killed,
          finishedAnyway);
    QVERIFY2(killed >= loop.wantedKills, qPrintable(QStringLiteral("only %1 runs were killed").arg(killed)));
}

} // namespace qvx::test
