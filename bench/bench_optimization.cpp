// Pastes 10,000 optimization passes with 10 inputs each into a new project and prints passes per
// second, then the same paste again (all duplicates).

#include "core/app/AppState.h"
#include "core/app/Startup.h"
#include "core/optimization/OptimizationImport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    if (!qvx::RunStartup({dir.path()}).ok) return 1;
    const qvx::ProjectPaths project = qvx::ProjectPaths::forName(qvx::app().UserDir, QStringLiteral("bench"));
    qvx::app().setProject(project.name, project.file);
    qvx::OpenProject();

    const int passes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    QString paste;
    for (int i = 0; i < passes; ++i) {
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
    const auto first = qvx::GetData(project, run, paste, 0);
    const double seconds = timer.nsecsElapsed() / 1e9;
    timer.restart();
    const auto again = qvx::GetData(project, run, paste, passes);
    const double secondsAgain = timer.nsecsElapsed() / 1e9;

    std::printf("%d passes x 10 inputs: stored %d in %.2f s = %.0f passes/s\n", passes, first.stored, seconds,
                first.stored / seconds);
    std::printf("same paste again: %d duplicates in %.2f s = %.0f passes/s\n", again.duplicates, secondsAgain,
                passes / secondsAgain);
    return first.stored == passes ? 0 : 1;
}
