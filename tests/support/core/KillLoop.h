#pragma once
// The loop both kill tests run: the real program started again and again and killed with SIGKILL
// at a random moment, each round into a fresh home, with the test's checks after every run and
// after each round.

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <functional>

namespace qvx::test {

struct KillLoop {
    QString program;
    const char* verb = "";  // named in the closing summary
    qint64 fullRunMs = 0;   // one uninterrupted run: kills land within this window
    int wantedKills = 55;   // rounds go on until this many runs were killed
    int killsPerRound = 10; // a round ends sooner when a run finishes before its kill
    // The arguments of a run into `home` (may draw from `random`).
    std::function<QStringList(QRandomGenerator& random, const QString& home)> arguments;
    // After every run, killed or not; `when` names the run in messages.
    std::function<void(const QString& home, const QString& when)> verifyRun;
    // After a round's runs: complete the project and check it.
    std::function<void(const QString& home, int round)> completeRound;
};

// Runs `loop` with the seed QUORVEX_FAULT_SEED names (else a random one, printed); stops at the
// first failed check.
void runKillLoop(const KillLoop& loop);

} // namespace qvx::test
