#pragma once
// Imports the terminal's saved optimization report pages into a project's optimization table: the
// run from each page's head, its passes through the same store as pasted passes (same duplicate
// rule, batches, progress and cancel), a copy of the page and its graph picture in the project's
// files. Shared by the optimization window, the reports import and the command line.

#include "core/optimization/OptimizationImport.h"
#include "core/optimization/OptimizationPage.h"
#include "core/reports/ReportParser.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qvx {

// Run fields the user gave (command-line options): they win over what a page says.
struct OptimizationRunOverrides {
    std::optional<QString> symbol;
    std::optional<int> periodIndex;
    std::optional<QDate> dateFrom;
    std::optional<QDate> dateTo;
    std::optional<int> modelIndex;
    std::optional<QString> deposit;
    std::optional<QString> name;
    std::optional<QString> comment;
    void applyTo(OptimizationRunInfo& run) const;
};

enum class OptimizationPageStatus {
    Imported, // read; its passes stored or found stored already
    NotPage,  // not an optimization report page: passed over
    Failed,   // could not be read, or its passes could not be stored
};

struct OptimizationPageOutcome {
    QString file;
    OptimizationPageStatus status = OptimizationPageStatus::NotPage;
    QString detail; // why the page was passed over or failed
    int passes = 0; // pass rows read whole
    int stored = 0; // of them, stored now
    int duplicates = 0;
    bool incomplete = false; // the page ends inside its table: the passes before the cut were read
    QStringList rowProblems; // rows left out, a few of them
    int rowProblemCount = 0;
    QStringList errors; // storage errors
    QStringList notes;  // remarks: copy not stored as a blob, graph not found ...
    // Inputs kept in Settings only, because the table is at SQLite's column limit.
    QStringList withoutColumn;
    OptimizationRunInfo run;
    bool cancelled = false;
};

struct OptimizationPagesResult {
    QList<OptimizationPageOutcome> pages;
    bool cancelled = false;

    int count(OptimizationPageStatus status) const;
    int passesStored() const;
    int duplicates() const;
    bool anyFailed() const;
    // The counts ("Optimization pages: N, passes stored: M"), then a line per page worth a word.
    QString summary() const;
};

// A run's fields from a page, over the project's last run and under the overrides. A period the
// list does not hold keeps the last one and adds a note.
OptimizationRunInfo optimizationRunFromPage(const OptimizationPageRun& page, const OptimizationRunInfo& base,
                                            const OptimizationRunOverrides& overrides, QStringList* notes);

class OptimizationPageImporter {
public:
    OptimizationPageImporter(const ProjectPaths& project, const QString& settingsFile,
                             OptimizationRunOverrides overrides = {});
    OptimizationPageImporter(const ProjectPaths& project, ReportParser parser);

    // One page; its status says whether it was read (NotPage, Failed: nothing stored).
    OptimizationPageOutcome importPage(const QString& path,
                                       const OptimizationImportCallbacks& callbacks = {});
    // The pages in order; folders give their ".htm" files. Progress spans all pages.
    OptimizationPagesResult importPages(const QStringList& paths,
                                        const OptimizationImportCallbacks& callbacks = {});

    const ReportParser& parser() const { return m_parser; }

private:
    void keepCopies(const QString& path, const QString& stem, const OptimizationPageRun& page,
                    OptimizationPageOutcome& outcome);

    ProjectPaths m_project;
    ReportParser m_parser;
    OptimizationRunOverrides m_overrides;
};

// The files `paths` name: files as they are, folders by their ".htm" files in name order.
QStringList expandOptimizationPagePaths(const QStringList& paths);

// The highest id of the optimization table (0 when it is empty or cannot be read): the import
// stores passes after it.
qint64 lastOptimizationId(const QString& projectFile);

} // namespace qvx
