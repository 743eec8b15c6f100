/*
 * Runs the stability command. It reads the table, column, radius and k options and refuses stray
 * arguments before start-up. It then has storeStability score the passes and store the columns for
 * the project, and it reports the run and pass counts. The options are saved for the project only
 * after a store without error.
 */
#include "core/app/StabilityVerb.h"

#include "core/app/CommandLine.h"
#include "core/app/VerbTable.h"
#include "core/optimization/StabilityTable.h"

namespace qvx {

const char* const kStabilityVerbUsage =
    "stability --project NAME [--home DIR] [--table optimization|reports] [--by COLUMN] [--radius 1|2] [--k "
    "N]\n"
    "      [--json]\n"
    "      scores every pass of each run by the results of its neighbours and stores StabNeighbours,\n"
    "      StabMean, StabWorst and StabScore (default: TotalProfit of the optimization passes)";

namespace {

// A whole number in [lo, hi] from an option; `value` stays as it is when absent; false when malformed.
bool intOption(CommandLine& cl, const char* name, int lo, int hi, int& value) {
    const QString text = cl.takeOption(QLatin1String(name));
    if (text.isEmpty()) return true;
    bool ok = false;
    const int v = text.toInt(&ok);
    // "--radius 3", "--k 0" and "--k abc" all fail; the caller turns any failure into a usage
    // error.
    if (!ok || v < lo || v > hi) return false;
    value = v;
    return true;
}

} // namespace

int runStabilityVerb(CommandLine& cl) {
    const QString tableOption = cl.takeOption(QStringLiteral("table"));
    // Without --table, the optimization table is used; the result records the given name, or
    // "optimization".
    const QString table = verbTableName(tableOption.isEmpty() ? QStringLiteral("optimization") : tableOption);
    const QString by = cl.takeOption(QStringLiteral("by"));
    StabilityOptions options;
    // && stops at a malformed radius, so --k is then not taken; it stays among the arguments, and
    // the usage error follows either way.
    const bool numbersOk =
        intOption(cl, "radius", 1, 2, options.radius) && intOption(cl, "k", 1, 1000, options.k);
    CommandLine probe{cl.args, cl.out, cl.err};
    probe.takeOption(QStringLiteral("home"));
    probe.takeOption(QStringLiteral("project"));
    // Stability takes no paths, so any argument left after the options is a usage error.
    if (table.isEmpty() || !numbersOk || !probe.args.isEmpty()) {
        cl.err << "Usage: quorvex " << kStabilityVerbUsage << Qt::endl;
        return kExitUsage;
    }
    // Without --by, options.column keeps its StabilityOptions default.
    if (!by.isEmpty()) options.column = by;
    if (!startVerbWithProject(cl, false)) return cl.startStatus;
    cl.result.insert(QStringLiteral("table"),
                     tableOption.isEmpty() ? QStringLiteral("optimization") : tableOption);
    cl.result.insert(QStringLiteral("column"), options.column);
    cl.result.insert(QStringLiteral("radius"), options.radius);
    cl.result.insert(QStringLiteral("k"), options.k);
    const ProjectPaths project = ProjectPaths::current();
    const StabilityReport r = storeStability(project, table, options);
    if (!r.error.isEmpty()) {
        cl.err << r.error << Qt::endl;
        cl.result.insert(QStringLiteral("error"), r.error);
        // A bad column is a usage error; any other error gives the database status.
        return r.badColumn ? kExitUsage : kExitDatabase;
    }
    // The options are saved only after a successful store, so a failed run leaves the saved
    // options as they were.
    saveStabilityOptions(project, options);
    cl.out << stabilitySummary(r, options) << Qt::endl;
    cl.result.insert(QStringLiteral("runs"), r.runs);
    cl.result.insert(QStringLiteral("passes"), r.passes);
    cl.result.insert(QStringLiteral("gridRuns"), r.gridRuns);
    cl.result.insert(QStringLiteral("nearestRuns"), r.nearestRuns);
    return kExitDone;
}

} // namespace qvx
