#pragma once
// The `trades` table of a project: one row per trade-list row of each report record, filled at
// import in the record's transaction, removed with its record (a trigger, so every way of deleting
// a record takes its trades along), and filled once from the stored page copies of a project
// whose records were imported before the table existed. The trade figures go into columns of
// datarep at the same time.

#include "core/db/Sqlite.h"
#include "core/project/ProjectDb.h"
#include "core/project/ProjectSchema.h"
#include "core/reports/TradeList.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace qvx {

class TableColumns;

// Stores the trade lists of records through statements prepared once. Valid while the schema it
// was made on stands: its owner makes a new one after a rollback that may have undone the trades
// table or a figure column.
class TradeStore {
public:
    // Ensures the trades schema. Throws SqlError.
    explicit TradeStore(SqliteDb& db);

    // Reads the trade list of `page` and stores it for record `reportId` (replacing rows it had)
    // with its figures, adding the figure columns to datarep (`columns`, read by the caller) where
    // missing; the caller's transaction makes it part of the record. Throws SqlError.
    TradeList store(qint64 reportId, const QByteArray& page, const TradeTypeWords& words,
                    TableColumns& columns);
    // The rows alone: the import writes the figures with the record's page, in one update of the
    // row instead of two (each rewrites the page). Throws SqlError.
    TradeList storeRows(qint64 reportId, const QByteArray& page, const TradeTypeWords& words);
    // The rows of a list already read (the import reads it ahead of the writes).
    void storeRows(qint64 reportId, const TradeList& list);
    // "Column=?" for each figure column of datarep, as the table spells it, the columns added where
    // missing (with the first stored list, so a project that never held one keeps its fixed
    // layout). Throws SqlError.
    const QStringList& figureAssignments(TableColumns& columns);

private:
    static constexpr int kTradeColumns = 11; // values of one row
    static constexpr int kRowsPerInsert = 32;

    // Binds the values of the row that goes `slot`-th into an insert statement straight through
    // SQLite (the import binds eleven values for each of a million and more rows), its texts
    // without a copy; false when SQLite refused one.
    bool bindRow(sqlite3_stmt* st, int slot, qint64 reportId, const TradeRow& row);
    // Runs an insert whose rows bindRow bound. Throws SqlError.
    void runInsert(SqliteStatement& st, bool bound);
    void storeFigures(qint64 reportId, const TradeList& list, TableColumns& columns);

    SqliteDb& m_db;
    // The texts bound to the rows of one insert: they stay as they are until it has run.
    char m_times[kRowsPerInsert][kTradeTimeBufferSize];
    QByteArray m_pageTypes[kRowsPerInsert]; // the page's own word, for a row of no known kind
    SqliteStatement m_clear;
    SqliteStatement m_insert;                 // one row
    SqliteStatement m_insertGroup;            // kRowsPerInsert rows
    QStringList m_figureAssignments;          // filled at the first list
    std::optional<SqliteStatement> m_figures; // prepared once the figure columns exist
};

// One record's list through a TradeStore of its own. Throws SqlError.
TradeList storeRecordTrades(SqliteDb& db, qint64 reportId, const QByteArray& page,
                            const TradeTypeWords& words);

// The import's notes on a stored list: one per problem, and one when the page has none.
void addTradeListNotes(const TradeList& list, QStringList& notes);

// The stored rows of a record in list order; empty when it has none or they cannot be read.
std::vector<TradeRow> loadTrades(const QString& dbFile, qint64 reportId);

// True when the project's trades were filled from its stored pages (or it never needed it).
bool tradesFilled(const QString& dbFile);

struct TradeFillResult {
    int records = 0;     // records looked at
    int withList = 0;    // of them, those whose page holds a trade list
    int withoutPage = 0; // no stored page copy in the record or the project folder
    int failed = 0;      // could not be stored (reported)
    bool cancelled = false;
    QStringList notes; // "<id>: problem" lines
    QString summary() const;
};

struct TradeFillCallbacks {
    std::function<void(int percent)> progress;
    std::function<bool()> cancelled;
};

// Fills the trades of every record that has none, from its stored page (the Report blob, else the
// page copy in the project's "\Reports\" folder), in batches of records per transaction; marks the
// project as filled unless cancelled.
TradeFillResult fillStoredTrades(const ProjectPaths& project, const QString& settingsFile,
                                 const TradeFillCallbacks& callbacks = {});

} // namespace qvx
