#include "core/optimization/OptimizationImport.h"

#include "core/app/DbErrors.h"
#include "core/app/SettingsStore.h"
#include "core/db/SqlQuote.h"
#include "core/db/Sqlite.h"
#include "core/db/TableColumns.h"
#include "core/optimization/StabilityTable.h"
#include "core/project/ProjectPaths.h"
#include "core/table/SetFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <optional>

namespace qvx {

namespace {

const QString kSection = QStringLiteral("Optimization");
const QString kFieldList =
    QStringLiteral("Name,Symbol,Period,DateFrom,DateTo,Model,Deposit,Iteration,TotalProfit,Trades,"
                   "ProfitFactor,ExpectedPayoff,MaxDrawdown,MaxDrawdownPerc,Comment,Settings");

QString isoDate(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}
QString compactDate(const QDate& d) {
    return d.toString(QStringLiteral("ddMMyyyy"));
}

void finishCell(QString& cell, int& count, OptimizationLine& out) {
    cell = cell.trimmed();
    cell.remove(QLatin1Char('%'));
    if (count <= 6)
        out.results[count] = cell;
    else if (cell.contains(QLatin1Char('=')))
        out.inputs.append(cell);
    cell.clear();
    ++count;
}

bool writeCopy(const QString& path, const QStringList& lines) {
    return writeFileWhole(path, textFileBytes(lines.join(QLatin1Char('\n'))));
}

} // namespace

const QStringList& optimizationPeriods() {
    static const QStringList periods = {
        QStringLiteral("M1"),    QStringLiteral("M5"),     QStringLiteral("M15"),
        QStringLiteral("M30"),   QStringLiteral("H1"),     QStringLiteral("H4"),
        QStringLiteral("Daily"), QStringLiteral("Weekly"), QStringLiteral("Monthly")};
    return periods;
}

const QStringList& optimizationModels() {
    static const QStringList models = {QStringLiteral("Every tick"), QStringLiteral("Control points"),
                                       QStringLiteral("Open prices only")};
    return models;
}

QString OptimizationRunInfo::period() const {
    return optimizationPeriods().value(periodIndex, optimizationPeriods()[0]);
}
QString OptimizationRunInfo::model() const {
    return optimizationModels().value(modelIndex, optimizationModels()[0]);
}

OptimizationRunInfo OptimizationRunInfo::load(const ProjectPaths& project) {
    const QString& f = project.file;
    OptimizationRunInfo run;
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    run.symbol = ReadIniString(f, kSection, QStringLiteral("Symbol"), QStringLiteral("EURUSD"));
    run.name = ReadIniString(f, kSection, QStringLiteral("Name"), project.name);
    run.comment = ReadIniString(f, kSection, QStringLiteral("Comment"), project.name);
    run.deposit = ReadIniString(f, kSection, QStringLiteral("Deposit"), QStringLiteral("10000"));
    run.periodIndex = ReadIniInteger(f, kSection, QStringLiteral("Period"), 0);
    run.modelIndex = ReadIniInteger(f, kSection, QStringLiteral("Model"), 0);
    run.dateFrom = ReadIniDateTime(f, kSection, QStringLiteral("DateFrom"), today).date();
    run.dateTo = ReadIniDateTime(f, kSection, QStringLiteral("DateTo"), today).date();
    return run;
}

void OptimizationRunInfo::save(const ProjectPaths& project) const {
    const QString& f = project.file;
    WriteIniString(f, kSection, QStringLiteral("Symbol"), symbol);
    WriteIniString(f, kSection, QStringLiteral("Deposit"), deposit);
    WriteIniString(f, kSection, QStringLiteral("Name"), name);
    WriteIniString(f, kSection, QStringLiteral("Comment"), comment);
    WriteIniInteger(f, kSection, QStringLiteral("Period"), periodIndex);
    WriteIniInteger(f, kSection, QStringLiteral("Model"), modelIndex);
    WriteIniDateTime(f, kSection, QStringLiteral("DateFrom"), QDateTime(dateFrom, QTime(0, 0)));
    WriteIniDateTime(f, kSection, QStringLiteral("DateTo"), QDateTime(dateTo, QTime(0, 0)));
}

OptimizationLine parseOptimizationLine(const QString& rawLine, const OptimizationLine* previous) {
    OptimizationLine out;
    if (previous)
        for (int i = 0; i < 7; ++i)
            out.results[i] = previous->results[i];
    QString line = rawLine;
    line.remove(QLatin1Char(' '));
    line.remove(QLatin1Char('\r'));
    QString cell;
    int count = 0;
    for (QChar c : line) {
        if (c == QLatin1Char('\t'))
            finishCell(cell, count, out);
        else
            cell += c;
    }
    finishCell(cell, count, out);
    return out;
}

QStringList pastedLines(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
    if (t.isEmpty()) return {};
    return t.split(QLatin1Char('\n'));
}

QString optimizationCopyName(qint64 nextId, const OptimizationRunInfo& run, const QString& stamp) {
    return safeFileName(QStringLiteral("Opt_") + QString::number(nextId) + QLatin1Char('_') + run.name +
                        QLatin1Char('_') + run.symbol + QLatin1Char('_') + run.period() + QLatin1Char('_') +
                        compactDate(run.dateFrom) + QLatin1Char('-') + compactDate(run.dateTo) +
                        QLatin1Char('_') + run.comment + QLatin1Char('_') + stamp + QStringLiteral(".txt"));
}

QString OptimizationImportResult::columnNote() const {
    if (withoutColumn.isEmpty()) return QString();
    return QStringLiteral("%1 inputs got no column of their own (the table has reached SQLite's limit of "
                          "columns); their values are kept in Settings: %2")
        .arg(withoutColumn.size())
        .arg(withoutColumn.join(QStringLiteral(", ")));
}

OptimizationImportResult GetData(const ProjectPaths& project, const OptimizationRunInfo& run,
                                 const QString& pasted, qint64 lastGridId,
                                 const OptimizationImportCallbacks& callbacks) {
    const QStringList lines = pastedLines(pasted);
    if (lines.isEmpty() || !lines.first().contains(QLatin1Char('\t'))) {
        OptimizationImportResult result;
        result.dataIncorrect = true;
        return result;
    }
    const QString reports = project.folder + toNativeRelative(QStringLiteral("\\Reports\\"));
    QDir().mkpath(reports);
    const QString copyPath = reports + optimizationCopyName(lastGridId + 1, run, GetDataFileName());

    // A pasted line leaves out the result cells that repeat those of the line before it.
    qsizetype k = 0;
    OptimizationLine previous;
    OptimizationPassSource source;
    source.next = [&](OptimizationLine& line) {
        if (k >= lines.size()) return false;
        line = parseOptimizationLine(lines[k], k == 0 ? nullptr : &previous);
        previous = line;
        ++k;
        return true;
    };
    source.percent = [&] { return lines.size() == 1 ? 100 : int(qint64(k - 1) * 100 / (lines.size() - 1)); };
    OptimizationImportResult result = storeOptimizationPasses(project, run, source, callbacks);
    if (result.cancelled || result.halted) return result;

    if (writeCopy(copyPath, lines)) {
        result.copyFile = copyPath;
        SaveFileToBase(project, copyPath);
    } else {
        result.errors.append(
            QStringLiteral("%1 could not be written.").arg(QDir::toNativeSeparators(copyPath)));
    }
    return result;
}

OptimizationImportResult storeOptimizationPasses(const ProjectPaths& project, const OptimizationRunInfo& run,
                                                 const OptimizationPassSource& source,
                                                 const OptimizationImportCallbacks& callbacks) {
    OptimizationImportResult result;
    auto fail = [&](const SqlError& e) {
        const QString detail = QStringLiteral("%1: %2").arg(project.file, e.message());
        result.errors.append(detail);
        reportDbError(detail);
    };

    try {
        SqliteDb db(project.file);
        if (db.isReadOnly()) {
            // One message for the whole import instead of one failure per pass.
            const QString detail =
                QStringLiteral("%1: attempt to write a readonly database").arg(project.file);
            result.errors.append(detail);
            reportDbError(detail);
            result.halted = true;
            return result;
        }
        const QStringList runValues = {
            run.name,    run.symbol, run.period(), isoDate(run.dateFrom), isoDate(run.dateTo),
            run.model(), run.deposit};
        // The inputs texts stored for this run: a pass is a duplicate only when the same run holds
        // the same inputs (passes of the same grid on another symbol are new). They are read inside
        // each batch's write transaction, so a pass another process stored meanwhile is seen before
        // this one decides to store it; only rows past those already read are read again.
        QSet<QString> knownInputs;
        qint64 readUpTo = 0;
        auto readKnownInputs = [&] {
            auto last = db.prepare(QStringLiteral("select max(id) from dataopt"));
            const qint64 upTo = last.step() ? last.int64(0) : 0;
            if (upTo <= readUpTo) return;
            auto st = db.prepare(QStringLiteral(
                "select Settings from dataopt where id > ? and id <= ? and Name=? and Symbol=? "
                "and Period=? and DateFrom=? and DateTo=? and Model=? and Deposit=?"));
            st.bindInt64(1, readUpTo).bindInt64(2, upTo);
            int i = 2;
            for (const QString& v : runValues)
                st.bindText(++i, v);
            while (st.step())
                knownInputs.insert(st.text(0));
            readUpTo = upTo;
        };
        TableColumns columns(db, QStringLiteral("dataopt"));
        const int columnLimit = TableColumns::limit(db);
        QSet<QString> withoutColumn; // inputs left without a column at the limit, said once

        // Passes are written in batches of about a quarter second, each pass inside its own
        // savepoint: one sync per batch instead of one per pass, and a pass is still stored whole
        // or not at all.
        std::optional<Transaction> batch;
        QElapsedTimer batchAge;
        QSet<QString> pendingInputs;
        auto commitBatch = [&] {
            if (!batch) return;
            try {
                batch->commit();
                for (const QString& inputs : std::as_const(pendingInputs))
                    knownInputs.insert(inputs);
                result.stored += int(pendingInputs.size());
            } catch (const SqlError& e) {
                fail(e);
            }
            batch.reset();
            pendingInputs.clear();
            columns.reload(db, QStringLiteral("dataopt"));
        };
        QString insertSql;
        std::optional<SqliteStatement> insert;

        OptimizationLine line;
        while (source.next(line)) {
            ++result.lines;
            QString inputsText;
            for (const QString& input : line.inputs)
                inputsText += input + QStringLiteral("\r\n");

            if (!batch) {
                try {
                    batch.emplace(db);
                    readKnownInputs();
                } catch (const SqlError& e) {
                    // The database cannot be written at all (locked, read-only): stop here
                    // rather than fail every pass in turn; nothing of this pass was written.
                    fail(e);
                    result.halted = true;
                    return result;
                }
                batchAge.start();
            }
            if (knownInputs.contains(inputsText) || pendingInputs.contains(inputsText)) {
                ++result.duplicates;
            } else {
                try {
                    db.exec(QStringLiteral("SAVEPOINT pass"));
                    try {
                        // One column per input, named as the table spells it (case ignored, as
                        // SQLite does); a name given twice keeps its last value.
                        QStringList names;
                        QHash<QString, QString> valueByKey;
                        for (const QString& input : line.inputs) {
                            const int eq = input.indexOf(QLatin1Char('='));
                            const QString column = SafeFieldName(QStringLiteral("Var_") + input.left(eq));
                            const QString key = TableColumns::key(column);
                            if (!columns.contains(column)) {
                                if (withoutColumn.contains(key)) continue;
                                if (columns.size() >= columnLimit) {
                                    withoutColumn.insert(key);
                                    result.withoutColumn.append(input.left(eq));
                                    continue;
                                }
                                QString error;
                                if (!columns.ensure(db, column, QStringLiteral("double"), &error))
                                    throw SqlError(error, 1);
                            }
                            if (!valueByKey.contains(key)) names.append(columns.spelling(column));
                            valueByKey.insert(key, input.mid(eq + 1));
                        }
                        QString sql = QStringLiteral("insert into dataopt (") + kFieldList;
                        for (const QString& name : std::as_const(names))
                            sql += QLatin1Char(',') + quoteIdent(name);
                        sql += QStringLiteral(") VALUES (?") +
                               QStringLiteral(",?").repeated(16 + names.size() - 1) + QLatin1Char(')');
                        if (!insert || sql != insertSql) {
                            insert.reset();
                            insert.emplace(db, sql);
                            insertSql = sql;
                        }
                        insert->reset();
                        int i = 0;
                        for (const QString& v : runValues)
                            insert->bindText(++i, v);
                        for (const QString& r : line.results)
                            insert->bindText(++i, r);
                        insert->bindText(++i, run.comment);
                        insert->bindText(++i, inputsText);
                        for (const QString& name : std::as_const(names))
                            insert->bindText(++i, valueByKey.value(TableColumns::key(name)));
                        insert->run();
                        // A trigger may drop the row without an error: then nothing was stored.
                        if (db.changes() != 1)
                            throw SqlError(
                                QStringLiteral("the pass was not stored (the database ignored it)"), 1);
                        db.exec(QStringLiteral("RELEASE pass"));
                        pendingInputs.insert(inputsText);
                    } catch (const SqlError& e) {
                        fail(e);
                        insert.reset();
                        db.exec(QStringLiteral("ROLLBACK TO pass"));
                        db.exec(QStringLiteral("RELEASE pass"));
                        columns.reload(db, QStringLiteral("dataopt"));
                    }
                } catch (const SqlError& e) {
                    // The batch itself is gone (SQLite rolled it back, or it could not begin).
                    fail(e);
                    batch.reset();
                    pendingInputs.clear();
                    columns.reload(db, QStringLiteral("dataopt"));
                }
            }
            if (batch && batchAge.elapsed() > 250) commitBatch();
            if (callbacks.cancelled && callbacks.cancelled()) {
                commitBatch();
                result.cancelled = true;
                return result;
            }
            if (callbacks.progress) callbacks.progress(source.percent());
        }
        commitBatch();
    } catch (const SqlError& e) {
        fail(e);
    }

    if (result.stored > 0)
        refreshStabilityAfterImport(project, QStringLiteral("dataopt"),
                                    {run.name, run.symbol, run.period(), isoDate(run.dateFrom),
                                     isoDate(run.dateTo), run.model(), run.deposit});
    return result;
}

} // namespace qvx
