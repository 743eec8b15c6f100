// Times a first start (creating and seeding the settings database) and a repeated start.

#include "core/app/Startup.h"
#include "core/base/AppState.h"
#include "core/settings/Version.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

// Each of five rounds starts twice in a new temporary folder, first with nothing there and then
// over what the first start left, and sums both times in milliseconds.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int runs = 5;
    double first = 0, repeated = 0;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir dir;
        // Resetting the global state makes each start begin as in a new process.
        qvx::app() = qvx::AppState{};
        QElapsedTimer timer;
        timer.start();
        if (!qvx::RunStartup({dir.path()}).ok) return 1;
        first += timer.nsecsElapsed() / 1e6;
        // The version is written to the settings file before the second start, so that start runs
        // over settings already created.
        qvx::WriteVersion(qvx::app().SettingsFile);
        qvx::app() = qvx::AppState{};
        timer.restart();
        if (!qvx::RunStartup({dir.path()}).ok) return 1;
        repeated += timer.nsecsElapsed() / 1e6;
    }
    std::printf("first start (create + seed): %.1f ms (mean of %d)\n", first / runs, runs);
    std::printf("repeated start:              %.1f ms (mean of %d)\n", repeated / runs, runs);
    return 0;
}
