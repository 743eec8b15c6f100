#pragma once
// Imports Strategy Tester pages into the report table of a project: one record per report (unless
// an identical one exists), a column per new expert input, a copy of the page and its chart in the
// project's "\Reports\" folder, and both stored as blobs of the record. Shared by the reports window
// and the command line.

#include "core/project/ProjectDb.h"
#include "core/reports/OptimizationPageHandoff.h"
#include "core/reports/PreparedReport.h"
#include "core/reports/ReportParser.h"
#include "core/reports/TradeTypeWords.h"

#include <QElapsedTimer>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace qvx {

class SqliteDb;
class StatementCache;
class TableColumns;
class TradeStore;
class Transaction;

enum class ReportFileStatus {
    Imported,
    Duplicate,          // an identical record exists: nothing stored, nothing copied
    NotReport,          // passed over
    OptimizationReport, // an optimization report page: its passes went to the optimization table
    Failed,             // see detail
};

struct ReportFileOutcome {
    QString file; // full path of the page
    ReportFileStatus status = ReportFileStatus::NotReport;
    QString detail;    // why a page was passed over or failed
    QStringList notes; // remarks on a stored page (chart not stored, no chart line, ...)
    qint64 recordId = 0;
    int labelsTotal = 0;
    int labelsMissing = 0;
    bool mostLabelsMissing = false;
    QString language;                 // the terminal language the page was read in ("French", ...)
    int optimizationPassesStored = 0; // of an optimization report page
};

struct ReportImportResult {
    int filesListed = 0;            // files the import was given
    QList<ReportFileOutcome> files; // one per file looked at, in order
    bool cancelled = false;         // stopped by the cancel flag between two files
    bool stopped = false;           // ended at a file that could not be read or written

    int filesSeen() const { return int(files.size()); }
    int count(ReportFileStatus status) const;
    int imported() const { return count(ReportFileStatus::Imported); }
    int duplicates() const { return count(ReportFileStatus::Duplicate); }
    int notReports() const { return count(ReportFileStatus::NotReport); }
    int optimizationPages() const { return count(ReportFileStatus::OptimizationReport); }
    int optimizationPassesStored() const;
    int failures() const { return count(ReportFileStatus::Failed); }
    bool anyFailed() const { return failures() > 0; }
    QList<ReportFileOutcome> withMostLabelsMissing() const;
    // A few lines for the user: counts, then the pages passed over, failed or needing labels.
    QString summary() const;
};

struct ReportImportCallbacks {
    // After each file: the whole part of (files done) * 100 / (files listed).
    std::function<void(int percent)> progress;
    // Before each file; true stops the import there (the window lets its events run inside).
    std::function<bool()> cancelled;
};

// The files of `folder` whose name contains ".htm" (so ".html" too), not descending, in name order.
QStringList ListReportFiles(const QString& folder);

// One import run into one project: reads the keyword table and the import settings once, keeps
// one connection to the project database for the run.
class ReportImporter {
public:
    ReportImporter(const ProjectPaths& project, const QString& settingsFile);
    ~ReportImporter();
    ReportImporter(const ReportImporter&) = delete;
    ReportImporter& operator=(const ReportImporter&) = delete;

    // Imports the files in order. A file that cannot be read or written ends the run there.
    ReportImportResult importFiles(const QStringList& files, const ReportImportCallbacks& callbacks = {});
    // Imports one page (chart: the page's path with ".gif" for its extension).
    ReportFileOutcome importFile(const QString& reportPath);

    // Stores one parsed report in the open batch (beginning one when none is open); fills
    // outcome.status/recordId/detail/notes. The record counts as stored once its batch commits.
    // Returns false when the run must end (a file could not be read or written, the database
    // cannot be written).
    // Moves the parse's lists and the page out of `prepared`, so that an input of many megabytes
    // is let go as soon as it has been turned into what is bound.
    bool SaveReportToBase(PreparedReport& prepared, ReportFileOutcome& outcome);

    const ReportParser& parser() const { return m_parser; }

private:
    // `result` holds the outcomes so far: a batch still open is committed into it when the page
    // is handed to another import.
    ReportFileOutcome importOne(PreparedReport& prepared, bool& stop, ReportImportResult& result);
    // Hands an optimization report page to the optimization import.
    void importOptimizationPage(const QString& path, ReportFileOutcome& outcome);
    bool ensureOpen(QString& error);
    bool beginBatch(QString& error);
    // Commits the open batch; when the commit fails, every report of the batch is marked failed
    // and its copies are removed. Returns false when the batch could not be committed.
    bool finishBatch(ReportImportResult& result);
    // After a report's outcome is added to `result`: keeps its copies until its batch commits, or
    // fails the whole batch when SQLite has rolled it back.
    void settleOutcome(ReportImportResult& result);
    void failPending(ReportImportResult& result, const QString& reason);
    // A column of the record with its value as bound: UTF-8, held once for the check and the insert.
    struct RecordColumn {
        QString field;
        QString type; // the column's type, should the table lack it
        QByteArray value;
    };
    bool isDuplicate(const QList<RecordColumn>& record, const QByteArray& settingsText);
    // The texts of the duplicate check and the insert of a record, kept by its field names as the
    // columns stood when made (their revision): the pages of one expert share them.
    struct RecordSql {
        quint64 revision = 0;
        QString text;
        QList<int> bound; // the record's value bound to each parameter, or kSettingsValue
    };
    static constexpr int kSettingsValue = -1;
    static constexpr qsizetype kKeptLayouts = 32;
    static QString fieldSignature(const QList<RecordColumn>& record);
    static RecordSql& keptSql(QHash<QString, RecordSql>& kept, const QList<RecordColumn>& record);
    const RecordSql& duplicateSql(const QList<RecordColumn>& record);
    const RecordSql& insertSql(const QList<RecordColumn>& record);
    QHash<QString, RecordSql> m_duplicateSql;
    QHash<QString, RecordSql> m_insertSql;
    // Forgets what was prepared on a schema a rollback may have undone.
    void forgetPrepared();

    ProjectPaths m_project;
    QString m_reportsFolder; // native, with a trailing separator
    ReportParser m_parser;
    TradeTypeWords m_tradeWords;
    int m_maxFileSizeKiB = 1024;
    bool m_allReports = false;
    std::unique_ptr<SqliteDb> m_db;
    std::unique_ptr<TableColumns> m_columns; // the columns of datarep, read again in every batch
    // Declared after m_db, so they go before the connection does.
    std::unique_ptr<StatementCache> m_statements; // duplicate checks, inserts, page updates
    std::unique_ptr<TradeStore> m_trades;         // made in each batch at its first trade list
    std::unique_ptr<Transaction> m_batch;         // the open write transaction, if any
    QElapsedTimer m_batchAge;
    int m_batchMs = 250; // work per commit: one sync for many reports
    // Reports stored in the open batch, by their index in the result, with the copies they wrote.
    struct PendingReport {
        qsizetype index;
        QStringList files;
    };
    QList<PendingReport> m_pending;
    QStringList m_lastCreated; // copies written by the report just stored
    QString m_batchLost;       // set when SQLite rolled the open batch back on its own
    // Made at the first optimization page.
    OptimizationPageHandoff m_optimizationPages;
};

} // namespace qvx
