#pragma once
// Stability scores stored with the passes: reads the passes of each run of a browser table (the run:
// expert, symbol, period, dates, model, deposit), scores them (Stability.h) and writes the columns
// StabNeighbours, StabMean, StabWorst and StabScore, so the grid shows, filters and sorts them.

#include "core/optimization/Stability.h"
#include "core/project/ProjectDb.h"

#include <QStringList>

namespace qvx {

struct StabilityReport {
    QString error;          // empty when the scores were stored
    bool badColumn = false; // the result column is not a numeric column of the table
    int runs = 0, passes = 0;
    int gridRuns = 0, nearestRuns = 0;
};

// The columns that decide a run, in the order a run's values are given.
const QStringList& stabilityRunColumns();
// The numeric result columns of `table` that can be scored.
QStringList stabilityResultColumns(const QString& dbFile, const QString& table);

// Scores every run of `table` ("dataopt" or "datarep"), or only the run whose values `onlyRun`
// holds; each run's columns are written in one transaction. Database failures are reported.
StabilityReport storeStability(const ProjectPaths& project, const QString& table,
                               const StabilityOptions& options, const QStringList& onlyRun = {});

// The english summary the command line prints: passes, runs and the neighbour rule of each.
QString stabilitySummary(const StabilityReport& report, const StabilityOptions& options);

// The options last used in the project ("Stability" section), and storing them.
StabilityOptions loadStabilityOptions(const ProjectPaths& project);
void saveStabilityOptions(const ProjectPaths& project, const StabilityOptions& options);

// After an import into `table`: scores the run again with the options last used, when the table has
// scores already.
void refreshStabilityAfterImport(const ProjectPaths& project, const QString& table, const QStringList& run);

} // namespace qvx
