#include "core/reports/TradeStore.h"

#include "core/base/DbErrors.h"
#include "core/db/SqlQuote.h"
#include "core/db/Sqlite.h"
#include "core/project/ProjectPaths.h"
#include "core/reports/TradeFigures.h"
#include "core/settings/ProjectSettings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cmath>

namespace qvx {

namespace {

void bindOptional(SqliteStatement& st, int index, double value) {
    if (std::isnan(value))
        st.bindNull(index);
    else
        st.bindDouble(index, value);
}

// The figure columns of datarep where missing; added with the first stored list, so a project
// that never held one keeps its fixed layout.
void ensureFigureColumns(SqliteDb& db) {
    QSet<QString> columns;
    auto info = db.prepare(QStringLiteral("PRAGMA table_info(datarep)"));
    while (info.step())
        columns.insert(info.text(1).toLower());
    for (const TradeFigureColumn& c : tradeFigureColumns())
        if (!columns.contains(QString::fromLatin1(c.name).toLower()))
            db.exec(QStringLiteral("ALTER TABLE datarep ADD ") + quoteIdent(QLatin1String(c.name)) +
                    QLatin1Char(' ') + QLatin1String(c.type));
}

void storeFigures(SqliteDb& db, qint64 reportId, const TradeList& list) {
    QStringList sets;
    for (const TradeFigureColumn& c : tradeFigureColumns())
        sets.append(quoteIdent(QLatin1String(c.name)) + QStringLiteral("=?"));
    auto st = db.prepare(QStringLiteral("update datarep set ") + sets.join(QStringLiteral(", ")) +
                         QStringLiteral(" where id=?"));
    const QList<QVariant> values = tradeFigureValues(computeTradeFigures(list.rows));
    int i = 1;
    for (const QVariant& v : values)
        st.bindVariant(i++, v);
    st.bindInt64(i, reportId);
    st.run();
}

} // namespace

TradeList storeRecordTrades(SqliteDb& db, qint64 reportId, const QByteArray& page,
                            const TradeTypeWords& words) {
    ensureTradeSchema(db);
    ensureFigureColumns(db);
    TradeList list = readTradeList(page, words);
    auto clear = db.prepare(QStringLiteral("DELETE FROM trades WHERE ReportId=?"));
    clear.bindInt64(1, reportId);
    clear.run();
    auto insert = db.prepare(
        QStringLiteral("INSERT INTO trades (ReportId, Seq, Time, Type, OrderNo, Size, Price, SL, TP, Profit, "
                       "Balance) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const TradeRow& r : list.rows) {
        insert.reset();
        insert.bindInt64(1, reportId).bindInt64(2, r.seq).bindText(3, tradeTimeText(r.time));
        insert.bindText(4, r.type);
        if (r.order != 0)
            insert.bindInt64(5, r.order);
        else
            insert.bindNull(5);
        bindOptional(insert, 6, r.size);
        bindOptional(insert, 7, r.price);
        bindOptional(insert, 8, r.sl);
        bindOptional(insert, 9, r.tp);
        bindOptional(insert, 10, r.profit);
        bindOptional(insert, 11, r.balance);
        insert.run();
    }
    storeFigures(db, reportId, list);
    return list;
}

void storeImportedTrades(SqliteDb& db, qint64 reportId, const QByteArray& page, const TradeTypeWords& words,
                         QStringList& notes) {
    const TradeList list = storeRecordTrades(db, reportId, page, words);
    if (!list.found) notes.append(QStringLiteral("no trade list: no balance curve or trade figures"));
    notes += list.problems();
}

std::vector<TradeRow> loadTrades(const QString& dbFile, qint64 reportId) {
    std::vector<TradeRow> rows;
    if (!QFileInfo(dbFile).isFile()) return rows;
    try {
        SqliteDb db(dbFile, SqliteDb::Mode::ReadOnly);
        if (!db.tableExists(QStringLiteral("trades"))) return rows;
        auto st =
            db.prepare(QStringLiteral("SELECT Seq, Time, Type, OrderNo, Size, Price, SL, TP, Profit, Balance "
                                      "FROM trades WHERE ReportId=? ORDER BY Seq, id"));
        st.bindInt64(1, reportId);
        const TradeTypeWords words;
        const double nan = std::nan("");
        auto number = [&st, nan](int c) { return st.isNull(c) ? nan : st.real(c); };
        while (st.step()) {
            TradeRow r;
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
            auto st = db.prepare(QStringLiteral(
                "SELECT id FROM datarep WHERE NOT EXISTS (SELECT 1 FROM trades WHERE ReportId = datarep.id) "
                "ORDER BY id"));
            while (st.step())
                ids.push_back(st.int64(0));
        }
        auto read = db.prepare(QStringLiteral(
            "SELECT Report, Name, Symbol, Period, Model, DateFrom, DateTo FROM datarep WHERE id=?"));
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
            for (; next < ids.size() && batchTime.elapsed() < 250; ++next) {
                const qint64 id = ids[next];
                ++result.records;
                read.reset();
                read.bindInt64(1, id);
                if (!read.step()) continue;
                QByteArray page = read.blob(0);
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
                    const TradeList list = storeRecordTrades(db, id, page, words);
                    db.exec(QStringLiteral("RELEASE fill_record"));
                    result.withList += list.found;
                    for (const QString& problem : list.problems())
                        result.notes.append(QStringLiteral("%1: %2").arg(id).arg(problem));
                } catch (const SqlError& e) {
                    db.exec(QStringLiteral("ROLLBACK TO fill_record"));
                    db.exec(QStringLiteral("RELEASE fill_record"));
                    ++result.failed;
                    result.notes.append(QStringLiteral("%1: %2").arg(id).arg(e.message()));
                    reportDbError(QStringLiteral("%1: %2").arg(project.file, e.message()));
                }
            }
            tx.commit();
            if (callbacks.progress) callbacks.progress(int(next * 100 / ids.size()));
        }
    } catch (const SqlError& e) {
        reportDbError(QStringLiteral("%1: %2").arg(project.file, e.message()));
        result.cancelled = true; // not marked: the next opening tries again
        return result;
    }
    if (!result.cancelled && result.failed == 0) ProjectSettings(project.file).setTradesFilled();
    return result;
}

} // namespace qvx
