#include "core/optimization/OptimizationImport.h"

#include "core/app/DbErrors.h"
#include "core/app/SettingsStore.h"
#include "core/db/SqlQuote.h"
#include "core/db/Sqlite.h"
#include "core/optimization/StabilityTable.h"
#include "core/project/ProjectPaths.h"
#include "core/table/SetFiles.h"

#include <QDir>
#include <QElapsedTimer>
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

QSet<QString> tableColumns(SqliteDb& db) {
    QSet<QString> columns;
    auto st = db.prepare(QStringLiteral("PRAGMA table_info(dataopt)"));
    while (st.step())
        columns.insert(st.text(1));
    return columns;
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
    const bool reportColumnErrors =
        !ReadIniBool(project.file, QStringLiteral("Main"), QStringLiteral("DisableFieldsOpt"), false);

    auto fail = [&](const SqlError& e) {
        const QString detail = QStringLiteral("%1: %2").arg(project.file, e.message());
        result.errors.append(detail);
        reportDbError(detail);
    };

    try {
        SqliteDb db(project.file);
        // The inputs texts already stored for this run, read once: a pass is a duplicate only when
        // the same run holds the same inputs (passes of the same grid on another symbol are new).
        QSet<QString> knownInputs;
        {
            auto st =
                db.prepare(QStringLiteral("select Settings from dataopt where Name=? and Symbol=? and "
                                          "Period=? and DateFrom=? and DateTo=? and Model=? and Deposit=?"));
            int i = 0;
            for (const QString& v : {run.name, run.symbol, run.period(), isoDate(run.dateFrom),
                                     isoDate(run.dateTo), run.model(), run.deposit})
                st.bindText(++i, v);
            while (st.step())
                knownInputs.insert(st.text(0));
        }
        QSet<QString> columns = tableColumns(db);
        QSet<QString> failedColumns; // reported once per import
        QString fixed;
        for (const QString& v : {run.name, run.symbol, run.period(), isoDate(run.dateFrom),
                                 isoDate(run.dateTo), run.model(), run.deposit})
            fixed += quoteLiteral(v) + QLatin1Char(',');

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
                columns = tableColumns(db);
            }
            batch.reset();
            pendingInputs.clear();
        };

        OptimizationLine line;
        while (source.next(line)) {
            ++result.lines;
            QString inputsText;
            for (const QString& input : line.inputs)
                inputsText += input + QStringLiteral("\r\n");

            if (knownInputs.contains(inputsText) || pendingInputs.contains(inputsText)) {
                ++result.duplicates;
            } else {
                if (!batch) {
                    try {
                        batch.emplace(db);
                    } catch (const SqlError& e) {
                        // The database cannot be written at all (locked, read-only): stop here
                        // rather than fail every pass in turn; nothing of this pass was written.
                        fail(e);
                        result.halted = true;
                        return result;
                    }
                    batchAge.start();
                }
                try {
                    db.exec(QStringLiteral("SAVEPOINT pass"));
                    QSet<QString> added;
                    try {
                        QString values = fixed;
                        for (const QString& r : line.results)
                            values += quoteLiteral(r) + QLatin1Char(',');
                        values += quoteLiteral(run.comment) + QLatin1Char(',') + quoteLiteral(inputsText);
                        db.exec(QStringLiteral("insert into dataopt (") + kFieldList +
                                QStringLiteral(") VALUES (") + values + QLatin1Char(')'));
                        const qint64 id = db.lastInsertId();
                        for (const QString& input : line.inputs) {
                            const int eq = input.indexOf(QLatin1Char('='));
                            const QString column = SafeFieldName(QStringLiteral("Var_") + input.left(eq));
                            if (failedColumns.contains(column)) continue;
                            if (!columns.contains(column) && !added.contains(column)) {
                                try {
                                    db.exec(QStringLiteral("ALTER TABLE dataopt ADD ") + quoteIdent(column) +
                                            QStringLiteral(" double"));
                                    added.insert(column);
                                } catch (const SqlError& e) {
                                    failedColumns.insert(column);
                                    if (reportColumnErrors) fail(e);
                                    continue;
                                }
                            }
                            auto update = db.prepare(QStringLiteral("update dataopt set ") +
                                                     quoteIdent(column) + QStringLiteral(" = ? where id=?"));
                            update.bindText(1, input.mid(eq + 1)).bindInt64(2, id);
                            update.run();
                        }
                        db.exec(QStringLiteral("RELEASE pass"));
                        columns += added;
                        pendingInputs.insert(inputsText);
                    } catch (const SqlError& e) {
                        fail(e);
                        db.exec(QStringLiteral("ROLLBACK TO pass"));
                        db.exec(QStringLiteral("RELEASE pass"));
                    }
                } catch (const SqlError& e) {
                    // The batch itself is gone (SQLite rolled it back, or it could not begin).
                    fail(e);
                    batch.reset();
                    pendingInputs.clear();
                    columns = tableColumns(db);
                }
                if (batch && batchAge.elapsed() > 250) commitBatch();
            }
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
