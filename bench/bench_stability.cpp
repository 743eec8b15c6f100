// Stability scores of 100,000 passes with 10 inputs: the computation alone for a grid run, a genetic
// run and scattered passes (the worst case: 10 inputs spread evenly), with the memory it takes beyond the
// inputs; then the whole command over a project table of the genetic run (read, score, write).
// The machine may be shared: the CPU seconds are the figure to compare.

#include "core/db/Sqlite.h"
#include "core/optimization/Stability.h"
#include "core/optimization/StabilityTable.h"
#include "core/project/ProjectDb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <random>

using namespace qvx;

namespace {

constexpr int kPasses = 100000;
constexpr int kInputs = 10;

// Peak resident memory of the process so far, in MB.
double peakMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// Inputs whose values are grid indexes drawn by `draw(input)`.
template <typename Draw> std::vector<StabilityInput> makeInputs(Draw draw) {
    std::vector<StabilityInput> inputs(kInputs);
    for (auto& in : inputs)
        in.numbers.resize(kPasses);
    for (int p = 0; p < kPasses; ++p)
        for (int j = 0; j < kInputs; ++j)
            inputs[j].numbers[p] = draw(j, p);
    return inputs;
}

void run(const char* name, const std::vector<StabilityInput>& inputs, const std::vector<double>& results) {
    const double before = peakMb();
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpu = std::clock();
    const RunStability s = computeRunStability(inputs, results, {});
    const double seconds = timer.nsecsElapsed() / 1e9;
    const double cpuSeconds = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    const double inputMb = double(kPasses) * kInputs * sizeof(double) / 1048576.0;
    std::printf("%-32s %s rule, coverage %.3f: %.2f s (%.2f s of CPU), peak memory +%.1f MB over %.1f MB of "
                "inputs\n",
                name, s.rule == NeighbourRule::Grid ? "grid" : "nearest", s.coverage, seconds, cpuSeconds,
                peakMb() - before, inputMb);
}

} // namespace

int main() {
    std::mt19937 random(1);
    std::vector<double> results(kPasses);
    std::uniform_real_distribution<double> profit(-500, 1500);
    for (double& r : results)
        r = profit(random);

    // 100,000 of the 110,592 points of a 4^6 x 3^3 grid (one input fixed), in random order.
    {
        const int sizes[kInputs] = {4, 4, 4, 4, 4, 4, 3, 3, 3, 1};
        std::vector<int> cells(110592);
        for (int i = 0; i < int(cells.size()); ++i)
            cells[i] = i;
        std::shuffle(cells.begin(), cells.end(), random);
        const auto inputs = makeInputs([&](int j, int p) {
            int c = cells[p];
            for (int t = kInputs - 1; t > j; --t)
                c /= sizes[t];
            return 10.0 + 5.0 * (c % sizes[j]);
        });
        run("grid (90% of the points)", inputs, results);
    }
    // A genetic run as the terminal makes them: five inputs optimized over 20 values each, five
    // fixed.
    {
        std::uniform_int_distribution<int> v(0, 19);
        run("genetic, 5 of 10 inputs optimized",
            makeInputs([&](int j, int) { return j < 5 ? 0.5 * v(random) : 1.0 * j; }), results);
    }
    // Scattered passes, no grid at all.
    {
        std::uniform_real_distribution<double> v(0, 1);
        run("scattered", makeInputs([&](int, int) { return v(random); }), results);
    }

    // The whole command over a project table.
    QTemporaryDir dir;
    const ProjectPaths project{QStringLiteral("bench"), dir.filePath(QStringLiteral("bench.prj")),
                               dir.filePath(QStringLiteral("bench"))};
    {
        SqliteDb db(project.file, SqliteDb::Mode::ReadWriteCreate);
        db.exec(createTableStatement(QStringLiteral("dataopt")));
        db.exec(createTableStatement(QStringLiteral("ini")));
        Transaction tx(db);
        auto st =
            db.prepare(QStringLiteral("insert into dataopt (Name,Symbol,Period,DateFrom,DateTo,Model,Deposit,"
                                      "TotalProfit,Settings) values ('EA','EURUSD','H1','2024-01-01',"
                                      "'2024-12-31','Every tick',10000,?,?)"));
        std::uniform_int_distribution<int> v(0, 19);
        for (int p = 0; p < kPasses; ++p) {
            QString settings;
            for (int j = 0; j < kInputs; ++j)
                settings += QStringLiteral("Input%1=%2\r\n").arg(j).arg(j < 5 ? 0.5 * v(random) : 1.0 * j);
            st.reset();
            st.bindDouble(1, results[p]).bindText(2, settings);
            st.run();
        }
        tx.commit();
    }
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpu = std::clock();
    const StabilityReport r = storeStability(project, QStringLiteral("dataopt"), {});
    std::printf("stored for %d passes of a project table (read, score, write): %.2f s (%.2f s of CPU)%s\n",
                r.passes, timer.nsecsElapsed() / 1e9, double(std::clock() - cpu) / CLOCKS_PER_SEC,
                r.error.isEmpty() ? "" : qPrintable(QStringLiteral(" ") + r.error));
    return r.error.isEmpty() ? 0 : 1;
}
