#pragma once
// Import of optimization passes pasted from the terminal: one tab-separated line per pass (pass,
// profit, trades, profit factor, expected payoff, drawdown, drawdown %, then name=value inputs).

#include "core/project/ProjectDb.h"
#include "core/table/ExportNames.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <functional>

namespace qvx {

// The run's fixed values, entered on the import panel and remembered per project.
struct OptimizationRunInfo {
    QString symbol = QStringLiteral("EURUSD");
    int periodIndex = 0; // into optimizationPeriods()
    QDate dateFrom = QDate::currentDate();
    QDate dateTo = QDate::currentDate();
    int modelIndex = 0; // into optimizationModels()
    QString deposit = QStringLiteral("10000");
    QString name;    // default: the project name
    QString comment; // default: the project name

    QString period() const;
    QString model() const;
    // Name, Symbol, Period, DateFrom, DateTo, Model, Deposit as the optimization table stores them.
    QStringList storedValues() const;
    // Reads the "Optimization" keys of the project settings, with their defaults.
    static OptimizationRunInfo load(const ProjectPaths& project);
    void save(const ProjectPaths& project) const;
};

const QStringList& optimizationPeriods(); // "M1" ... "Daily"
const QStringList& optimizationModels();  // "Every tick", "Control points", "Open prices only"

// One pasted line split into its seven result cells and its inputs ("name=value").
struct OptimizationLine {
    QString results[7];
    QStringList inputs;
};
// `previous` supplies result cells the line does not give.
OptimizationLine parseOptimizationLine(const QString& line, const OptimizationLine* previous);
// The pasted text as the lines of a memo (a final line break adds no empty line).
QStringList pastedLines(const QString& text);

// Opt_<id>_<name>_<symbol>_<period>_<DDMMYYYY>-<DDMMYYYY>_<comment>_<stamp>.txt, safe as a file name.
QString optimizationCopyName(qint64 nextId, const OptimizationRunInfo& run, const QString& stamp);

struct OptimizationImportResult {
    bool dataIncorrect = false; // no text, or no TAB in the first line: nothing was done
    bool cancelled = false;
    bool halted = false; // the database could not be written at all: stopped before any pass
    int lines = 0;
    int stored = 0;
    int duplicates = 0;
    QString copyFile; // the stored copy of the pasted text, empty when none was written
    QStringList errors;
    // Inputs that got no column because the table is at SQLite's column limit (kept in Settings).
    QStringList withoutColumn;
    QString columnNote() const; // empty when every input has its column
};

// What a summary says of inputs left without a column at the limit; empty when there are none.
QString columnLimitNote(const QStringList& withoutColumn);

struct OptimizationImportCallbacks {
    std::function<void(int percent)> progress;
    std::function<bool()> cancelled; // checked after each line
};

// Where the passes of an import come from, one at a time: `next` fills the next pass and returns
// true, false when there is none left; `percent` says how far the source has come.
struct OptimizationPassSource {
    std::function<bool(OptimizationLine&)> next;
    std::function<int()> percent;
};

// Stores every pass of `source` not yet in `dataopt` for this run (the inputs text decides), in
// batches of savepoints, adding a double column per new input; each pass whole or not at all.
OptimizationImportResult storeOptimizationPasses(const ProjectPaths& project, const OptimizationRunInfo& run,
                                                 const OptimizationPassSource& source,
                                                 const OptimizationImportCallbacks& callbacks = {});

// Stores every pasted pass not yet in `dataopt` (the inputs text decides), adding a double column per
// new input. Each pass is stored whole or not at all. `lastGridId` names the stored copy.
OptimizationImportResult GetData(const ProjectPaths& project, const OptimizationRunInfo& run,
                                 const QString& pasted, qint64 lastGridId,
                                 const OptimizationImportCallbacks& callbacks = {});

} // namespace qvx
