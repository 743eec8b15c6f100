#pragma once
// The `trades` table of a project: one row per trade-list row of each report record, filled at
// import in the record's transaction, removed with its record (a trigger, so every way of deleting
// a record takes its trades along), and filled once from the stored page copies of a project
// whose records were imported before the table existed. The trade figures go into columns of
// datarep at the same time.

#include "core/project/ProjectDb.h"
#include "core/project/ProjectSchema.h"
#include "core/reports/TradeList.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace qvx {

class SqliteDb;

// Reads the trade list of `page` and stores it for record `reportId` (replacing rows it had) with
// its figures; the caller's transaction makes it part of the record. Throws SqlError.
TradeList storeRecordTrades(SqliteDb& db, qint64 reportId, const QByteArray& page,
                            const TradeTypeWords& words);

// The import's hook: stores as above and adds a note per problem of the list to `notes`.
void storeImportedTrades(SqliteDb& db, qint64 reportId, const QByteArray& page, const TradeTypeWords& words,
                         QStringList& notes);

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
