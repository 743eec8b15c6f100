/*
 * Parses the options of the stability verb, scores the chosen table of the current project through
 * storeStability, and on success saves the options and prints the summary. Options are read before
 * the project is started and leftover arguments are checked after it. Exit codes: 2 for a usage
 * error or a result column that cannot be scored, 1 when the project cannot be started or the
 * database fails, 0 on success.
 */
#include "core/optimization/StabilityVerb.h"

#include "core/app/CommandLine.h"
#include "core/optimization/StabilityTable.h"
#include "core/table/VerbTable.h"

namespace qvx {

const char* const kStabilityVerbUsage =
    "stability --project NAME [--table optimization|reports] [--by COLUMN] [--radius 1|2] [--k N]";

namespace {

// A whole number in [lo, hi] from an option; `fallback` when absent, false when malformed.
bool intOption(CommandLine& cl, const char* name, int lo, int hi, int& value) {
    const QString text = cl.takeOption(QLatin1String(name));
    // An absent or empty option leaves `value` as it was, so the default from StabilityOptions
    // stays.
    if (text.isEmpty()) return true;
    bool ok = false;
    const int v = text.toInt(&ok);
    // For example "--radius 3" is outside [1, 2] and "--k abc" does not parse; either one makes
    // the verb print its usage and return 2.
    if (!ok || v < lo || v > hi) return false;
    value = v;
    return true;
}

} // namespace

int runStabilityVerb(CommandLine& cl) {
    const QString tableOption = cl.takeOption(QStringLiteral("table"));
    // Without --table the optimization table is scored; an empty result from verbTableName means
    // an unknown name, which is a usage error.
    const QString table = verbTableName(tableOption.isEmpty() ? QStringLiteral("optimization") : tableOption);
    const QString by = cl.takeOption(QStringLiteral("by"));
    StabilityOptions options;
    const bool numbersOk =
        intOption(cl, "radius", 1, 2, options.radius) && intOption(cl, "k", 1, 1000, options.k);
    if (table.isEmpty() || !numbersOk) {
        cl.err << "Usage: quorvex " << kStabilityVerbUsage << Qt::endl;
        return 2;
    }
    if (!by.isEmpty()) options.column = by;
    if (!startVerbWithProject(cl, false)) return 1;
    // Any argument still left once every option has been taken is not part of the usage.
    if (!cl.args.isEmpty()) {
        cl.err << "Usage: quorvex " << kStabilityVerbUsage << Qt::endl;
        return 2;
    }
    const ProjectPaths project = ProjectPaths::current();
    const StabilityReport r = storeStability(project, table, options);
    if (!r.error.isEmpty()) {
        cl.err << r.error << Qt::endl;
        // A bad result column is the caller's mistake (2), while any other error is a database
        // failure (1).
        return r.badColumn ? 2 : 1;
    }
    // The options are saved only after a successful store, so the options last used are always
    // ones that scored.
    saveStabilityOptions(project, options);
    cl.out << stabilitySummary(r, options) << Qt::endl;
    return 0;
}

} // namespace qvx
