/*
 * Stores the trade list of a report page in the SQLite `trades` table, writes the figures computed
 * from its rows into the report's `datarep` record, and reads stored rows back as TradeRow values.
 * A TradeStore prepares its delete and insert statements once and reuses them. Its store call
 * reads the page, replaces the report's rows, then updates the figure columns, which it adds to
 * `datarep` on first use. fillStoredTrades runs that store over every record still without trades,
 * in timed transactions with a savepoint per record, and drops and rebuilds the store after any
 * failed record.
 */
#include "core/reports/TradeStore.h"

#include "core/base/DbErrors.h"
#include "core/db/SqlQuote.h"
#include "core/db/Sqlite.h"
#include "core/db/TableColumns.h"
#include "core/project/ProjectPaths.h"
#include "core/reports/TradeFigures.h"
#include "core/settings/ProjectSettings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cmath>
#include <string_view>

namespace qvx {

namespace {

// "INSERT INTO trades ... VALUES (...), (...)" for `rows` rows.
QString insertStatement(int rows) {
    // One parenthesised group of eleven markers per row, matching the eleven listed columns, so
    // two rows give 22 parameters in row order.
    QStringList groups;
    for (int i = 0; i < rows; ++i)
        groups.append(QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    return QStringLiteral(
               "INSERT INTO trades (ReportId, Seq, Time, Type, OrderNo, Size, Price, SL, TP, Profit, "
               "Balance) VALUES ") +
           groups.join(QStringLiteral(", "));
}

} // namespace

// The comma expression runs ensureTradeSchema while m_db is being initialised, so the trades
// schema is made as the store takes the database.
TradeStore::TradeStore(SqliteDb& db)
    : m_db((ensureTradeSchema(db), db))
    , m_clear(db, QStringLiteral("DELETE FROM trades WHERE ReportId=?"))
    , m_insert(db, insertStatement(1))
    , m_insertGroup(db, insertStatement(kRowsPerInsert)) {}

// Binds row `r` into parameter group `slot`, whose first parameter is slot * kTradeColumns + 1;
// slot 0 starts at 1. Text is bound with SQLITE_STATIC, so SQLite does not copy it. The time and
// page-word buffers are therefore kept per slot and must stay unchanged until the statement has
// run; each row of a group keeps its own text. Results are combined with &= rather than &&, so
// every bind is attempted even after one fails.
bool TradeStore::bindRow(sqlite3_stmt* st, int slot, qint64 reportId, const TradeRow& r) {
    const int first = slot * kTradeColumns;
    // A kind's word is a text of the program; a row of no known kind keeps the page's word.
    std::string_view type = tradeKindUtf8(r.kind);
    if (r.kind == TradeKind::Unknown) {
        // Held in the member so the bytes outlive this call; a local QByteArray would be freed
        // before the statement runs.
        m_pageTypes[slot] = r.type.toUtf8();
        type = std::string_view(m_pageTypes[slot].constData(), size_t(m_pageTypes[slot].size()));
    }
    char* time = m_times[slot];
    bool ok = sqlite3_bind_int64(st, first + 1, reportId) == SQLITE_OK;
    ok &= sqlite3_bind_int64(st, first + 2, r.seq) == SQLITE_OK;
    // writeTradeTime returns the text length, so the buffer needs no terminating zero.
    ok &= sqlite3_bind_text(st, first + 3, time, writeTradeTime(r.time, time), SQLITE_STATIC) == SQLITE_OK;
    // A row without a type cell stores an empty text, never NULL.
    ok &= sqlite3_bind_text(st, first + 4, type.empty() ? "" : type.data(), int(type.size()),
                            SQLITE_STATIC) == SQLITE_OK;
    // An order number of 0 is stored as NULL, and loadTrades turns NULL back into 0.
    ok &= (r.order != 0 ? sqlite3_bind_int64(st, first + 5, r.order) : sqlite3_bind_null(st, first + 5)) ==
          SQLITE_OK;
    const double numbers[] = {r.size, r.price, r.sl, r.tp, r.profit, r.balance};
    // NaN values are stored as NULL, and loadTrades reads NULL back as NaN.
    for (int i = 0; i < 6; ++i)
        ok &= (std::isnan(numbers[i]) ? sqlite3_bind_null(st, first + 6 + i)
                                      : sqlite3_bind_double(st, first + 6 + i, numbers[i])) == SQLITE_OK;
    return ok;
}

void TradeStore::runInsert(SqliteStatement& st, bool bound) {
    // A failed bind is reported through the connection's last error message and code.
    if (!bound)
        throw SqlError(QString::fromUtf8(sqlite3_errmsg(m_db.handle())), sqlite3_errcode(m_db.handle()));
    st.run();
}

TradeList TradeStore::store(qint64 reportId, const QByteArray& page, const TradeTypeWords& words,
                            TableColumns& columns) {
    TradeList list = storeRows(reportId, page, words);
    storeFigures(reportId, list, columns);
    return list;
}

TradeList TradeStore::storeRows(qint64 reportId, const QByteArray& page, const TradeTypeWords& words) {
    TradeList list = readTradeList(page, words);
    storeRows(reportId, list);
    return list;
}

void TradeStore::storeRows(qint64 reportId, const TradeList& list) {
    // The report's earlier rows are deleted first, so storing a report again replaces its rows
    // instead of adding duplicates.
    m_clear.reset();
    m_clear.bindInt64(1, reportId);
    m_clear.run();
    // Rows go in kRowsPerInsert at a time: one statement run per group instead of per row.
    const std::vector<TradeRow>& rows = list.rows;
    size_t next = 0;
    // Every value is bound again, so a reset clears none.
    for (; next + kRowsPerInsert <= rows.size(); next += kRowsPerInsert) {
        // A statement that has run must be reset before it is bound and run again.
        sqlite3_reset(m_insertGroup.handle());
        bool bound = true;
        for (int k = 0; k < kRowsPerInsert; ++k)
            bound &= bindRow(m_insertGroup.handle(), k, reportId, rows[next + k]);
        runInsert(m_insertGroup, bound);
    }
    // The rows left over after the last full group go in one at a time. For example, 2 *
    // kRowsPerInsert + 3 rows give two group runs, then three single runs.
    for (; next < rows.size(); ++next) {
        sqlite3_reset(m_insert.handle());
        runInsert(m_insert, bindRow(m_insert.handle(), 0, reportId, rows[next]));
    }
}

const QStringList& TradeStore::figureAssignments(TableColumns& columns) {
    // Built once per store. The first call may add the figure columns to `datarep`, and a failure
    // to add one throws SqlError with code 1.
    if (m_figureAssignments.isEmpty()) {
        QStringList sets;
        for (const TradeFigureColumn& c : tradeFigureColumns()) {
            QString error;
            if (!columns.ensure(m_db, QLatin1String(c.name), QLatin1String(c.type), &error))
                throw SqlError(error, 1);
            sets.append(quoteIdent(columns.spelling(QLatin1String(c.name))) + QStringLiteral("=?"));
        }
        m_figureAssignments = sets;
    }
    return m_figureAssignments;
}

void TradeStore::storeFigures(qint64 reportId, const TradeList& list, TableColumns& columns) {
    // Prepared on first use, because the column spellings are known only after figureAssignments
    // has ensured the columns.
    if (!m_figures)
        m_figures.emplace(m_db, QStringLiteral("update datarep set ") +
                                    figureAssignments(columns).join(QStringLiteral(", ")) +
                                    QStringLiteral(" where id=?"));
    m_figures->reset();
    const QList<QVariant> values = tradeFigureValues(computeTradeFigures(list.rows));
    // Values are bound in the order of the SET list, and the record id takes the parameter after
    // the last value.
    int i = 1;
    for (const QVariant& v : values)
        m_figures->bindVariant(i++, v);
    m_figures->bindInt64(i, reportId);
    m_figures->run();
}

// Builds a fresh column set and store on each call, so repeated calls prepare their statements
// again.
TradeList storeRecordTrades(SqliteDb& db, qint64 reportId, const QByteArray& page,
                            const TradeTypeWords& words) {
    TableColumns columns(db, QStringLiteral("datarep"));
    return TradeStore(db).store(reportId, page, words, columns);
}

void addTradeListNotes(const TradeList& list, QStringList& notes) {
    if (!list.found) notes.append(QStringLiteral("no trade list: no balance curve or trade figures"));
    notes += list.problems();
}

std::vector<TradeRow> loadTrades(const QString& dbFile, qint64 reportId) {
    // Returns an empty list when the file or table is absent, and also after any SqlError.
    // Ordering by Seq and then id keeps rows with equal numbers in the order they were inserted.
    std::vector<TradeRow> rows;
    if (!QFileInfo(dbFile).isFile()) return rows;
    try {
        SqliteDb db(dbFile, SqliteDb::Mode::ReadOnly);
        if (!db.tableExists(QStringLiteral("trades"))) return rows;
        auto st =
            db.prepare(QStringLiteral("SELECT Seq, Time, Type, OrderNo, Size, Price, SL, TP, Profit, Balance "
                                      "FROM trades WHERE ReportId=? ORDER BY Seq, id"));
        st.bindInt64(1, reportId);
        // The kind is looked up again from the stored word, using default type words rather than
        // the settings file.
        const TradeTypeWords words;
        const double nan = std::nan("");
        auto number = [&st, nan](int c) { return st.isNull(c) ? nan : st.real(c); };
        while (st.step()) {
            TradeRow r;
            // Stored times have the form "YYYY-MM-DD HH:MM", which parseTradeTime accepts with "-"
            // separators. A row whose time does not parse is skipped.
            const QByteArray time = st.text(1).toLatin1();
            if (!parseTradeTime(time.constData(), time.constData() + time.size(), r.time)) continue;
            r.seq = int(st.int64(0));
            r.type = st.text(2);
            r.kind = words.kindOf(r.type);
            r.order = st.isNull(3) ? 0 : st.int64(3);
            r.size = number(4);
            r.price = number(5);
            r.sl = number(6);
            r.tp = number(7);
            r.profit = number(8);
            r.balance = number(9);
            rows.push_back(std::move(r));
        }
    } catch (const SqlError& e) {
        reportDbError(QStringLiteral("%1: %2").arg(dbFile, e.message()));
        rows.clear();
    }
    return rows;
}

bool tradesFilled(const QString& dbFile) {
    return ProjectSettings(dbFile).tradesFilled();
}

QString TradeFillResult::summary() const {
    QString text =
        QStringLiteral("Trade lists filled from stored pages: %1 records, %2 with a list, %3 without a "
                       "stored page, %4 failed.")
            .arg(records)
            .arg(withList)
            .arg(withoutPage)
            .arg(failed);
    // Only the records not yet handled stay without trades, so the next run continues with them.
    if (cancelled) text += QStringLiteral(" Cancelled: the rest is filled next time.");
    for (const QString& note : notes)
        text += QLatin1Char('\n') + note;
    return text;
}

TradeFillResult fillStoredTrades(const ProjectPaths& project, const QString& settingsFile,
                                 const TradeFillCallbacks& callbacks) {
    TradeFillResult result;
    const TradeTypeWords words = TradeTypeWords::fromSettings(settingsFile);
    const QString reportsFolder = project.folder + toNativeRelative(QStringLiteral("\\Reports\\"));
    try {
        SqliteDb db(project.file);
        {
            Transaction tx(db);
            ensureTradeSchema(db);
            tx.commit();
        }
        // The records still without trades; a record whose page has no list stays among them until
        // the whole fill has ended once.
        std::vector<qint64> ids;
        {
            // Only records with no trade rows at all are selected, in id order.
            auto st = db.prepare(QStringLiteral(
                "SELECT id FROM datarep WHERE NOT EXISTS (SELECT 1 FROM trades WHERE ReportId = datarep.id) "
                "ORDER BY id"));
            while (st.step())
                ids.push_back(st.int64(0));
        }
        auto read = db.prepare(QStringLiteral(
            "SELECT Report, Name, Symbol, Period, Model, DateFrom, DateTo FROM datarep WHERE id=?"));
        TableColumns columns(db, QStringLiteral("datarep"));
        std::optional<TradeStore> store; // made again after a record is rolled back
        // Batches of about a quarter second: few syncs, and a cancel is answered quickly.
        size_t next = 0;
        while (next < ids.size()) {
            if (callbacks.cancelled && callbacks.cancelled()) {
                result.cancelled = true;
                break;
            }
            QElapsedTimer batchTime;
            batchTime.start();
            Transaction tx(db);
            // The 250 ms check runs before each record, so every batch handles at least one record
            // and can run over by one record's time.
            for (; next < ids.size() && batchTime.elapsed() < 250; ++next) {
                const qint64 id = ids[next];
                ++result.records;
                read.reset();
                read.bindInt64(1, id);
                // A record deleted since the id list was read counts in `records` only.
                if (!read.step()) continue;
                QByteArray page = read.blob(0);
                // Without a stored page, the page is read from the .htm file in the Reports folder
                // named after the record's fields.
                if (page.isEmpty()) {
                    const QString path =
                        reportsFolder +
                        ReportBaseName(QString::number(id), read.text(1), read.text(2), read.text(3),
                                       read.text(4), read.text(5), read.text(6)) +
                        QStringLiteral(".htm");
                    QFile file(path);
                    if (file.open(QIODevice::ReadOnly)) page = file.readAll();
                }
                if (page.isEmpty()) {
                    ++result.withoutPage;
                    continue;
                }
                // A savepoint per record: one that fails leaves the others of its batch stored.
                db.exec(QStringLiteral("SAVEPOINT fill_record"));
                try {
                    if (!store) store.emplace(db);
                    const TradeList list = store->store(id, page, words, columns);
                    db.exec(QStringLiteral("RELEASE fill_record"));
                    // A bool adds 1 when the page held a list and 0 when it did not.
                    result.withList += list.found;
                    for (const QString& problem : list.problems())
                        result.notes.append(QStringLiteral("%1: %2").arg(id).arg(problem));
                } catch (const SqlError& e) {
                    // ROLLBACK TO leaves the savepoint open, so RELEASE is needed to remove it.
                    // The store is dropped because its cached statements and column assignments
                    // may no longer match. The columns are reloaded because any added in this
                    // record were rolled back.
                    db.exec(QStringLiteral("ROLLBACK TO fill_record"));
                    db.exec(QStringLiteral("RELEASE fill_record"));
                    store.reset();
                    columns.reload(db, QStringLiteral("datarep"));
                    ++result.failed;
                    result.notes.append(QStringLiteral("%1: %2").arg(id).arg(e.message()));
                    reportDbError(QStringLiteral("%1: %2").arg(project.file, e.message()));
                }
            }
            // One commit per batch. The progress is the share of ids handled, so 30 of 120 gives
            // 25; ids is not empty whenever this loop runs.
            tx.commit();
            if (callbacks.progress) callbacks.progress(int(next * 100 / ids.size()));
        }
    } catch (const SqlError& e) {
        reportDbError(QStringLiteral("%1: %2").arg(project.file, e.message()));
        result.cancelled = true; // not marked: the next opening tries again
        return result;
    }
    // The filled flag is set only after a run that was neither cancelled nor had a failed record.
    if (!result.cancelled && result.failed == 0) ProjectSettings(project.file).setTradesFilled();
    return result;
}

} // namespace qvx
