/*
 * Turns pasted terminal text, or any other OptimizationPassSource, into stored optimization passes
 * of one run. GetData splits the text into lines, rejects it when the first line has no tab, and
 * feeds the lines to storeOptimizationPasses. Its parser carries forward the result cells of the
 * line before. Afterwards GetData writes the text as a copy in the project's Reports folder and
 * records that file. storeOptimizationPasses writes each pass through an OptimizationPassWriter in
 * batches, reports progress and honours cancellation, then refreshes the stability table when
 * anything was stored.
 */
#include "core/optimization/OptimizationImport.h"
#include "core/optimization/OptimizationRunSettings.h"

#include "core/base/DbErrors.h"
#include "core/db/Sqlite.h"
#include "core/optimization/OptimizationPassWriter.h"
#include "core/optimization/StabilityTable.h"
#include "core/project/ProjectPaths.h"
#include "core/table/SetFiles.h"

#include <QDir>

namespace qvx {

namespace {

QString isoDate(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}
QString compactDate(const QDate& d) {
    return d.toString(QStringLiteral("ddMMyyyy"));
}

// Cells 0 to 6 are the seven results, in order. From the eighth cell on, a cell counts as an input
// only when it holds '=', so empty or stray cells are dropped. Every '%' is removed first, so a
// drawdown of '12.5%' becomes '12.5'.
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

void failStoring(OptimizationImportResult& result, const ProjectPaths& project, const SqlError& e) {
    const QString detail = QStringLiteral("%1: %2").arg(project.file, e.message());
    result.errors.append(detail);
    reportDbError(detail);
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
    // An index outside the list falls back to the first entry: M1 for the period, Every tick for
    // the model.
    return optimizationPeriods().value(periodIndex, optimizationPeriods()[0]);
}
QString OptimizationRunInfo::model() const {
    return optimizationModels().value(modelIndex, optimizationModels()[0]);
}

OptimizationRunInfo OptimizationRunInfo::load(const ProjectPaths& project) {
    const OptimizationRunSettings settings(project.file);
    OptimizationRunInfo run;
    const QDate today = QDate::currentDate();
    run.symbol = settings.symbol();
    run.name = settings.name(project.name);
    run.comment = settings.comment(project.name);
    run.deposit = settings.deposit();
    run.periodIndex = settings.periodIndex();
    run.modelIndex = settings.modelIndex();
    run.dateFrom = settings.dateFrom(today);
    run.dateTo = settings.dateTo(today);
    return run;
}

void OptimizationRunInfo::save(const ProjectPaths& project) const {
    const OptimizationRunSettings settings(project.file);
    settings.setSymbol(symbol);
    settings.setDeposit(deposit);
    settings.setName(name);
    settings.setComment(comment);
    settings.setPeriodIndex(periodIndex);
    settings.setModelIndex(modelIndex);
    settings.setDateFrom(dateFrom);
    settings.setDateTo(dateTo);
}

OptimizationLine parseOptimizationLine(const QString& rawLine, const OptimizationLine* previous) {
    OptimizationLine out;
    // Cells a line leaves out keep the previous line's results. A line of only three cells
    // overwrites results 0 to 2 and keeps 3 to 6 from before.
    if (previous)
        for (int i = 0; i < 7; ++i)
            out.results[i] = previous->results[i];
    QString line = rawLine;
    // Every space is removed, including spaces inside input values, so '1 000.50' becomes
    // '1000.50'.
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
    // Only one final line break is dropped: 'a\nb\n' gives two lines, while 'a\n\n' still gives
    // 'a' and an empty line.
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

QStringList OptimizationRunInfo::storedValues() const {
    return {name, symbol, period(), isoDate(dateFrom), isoDate(dateTo), model(), deposit};
}

QString columnLimitNote(const QStringList& withoutColumn) {
    if (withoutColumn.isEmpty()) return QString();
    return QStringLiteral("%1 inputs got no column of their own (the table has reached SQLite's limit of "
                          "columns); their values are kept in Settings: %2")
        .arg(withoutColumn.size())
        .arg(withoutColumn.join(QStringLiteral(", ")));
}

QString OptimizationImportResult::columnNote() const {
    return columnLimitNote(withoutColumn);
}

OptimizationImportResult GetData(const ProjectPaths& project, const OptimizationRunInfo& run,
                                 const QString& pasted, qint64 lastGridId,
                                 const OptimizationImportCallbacks& callbacks) {
    const QStringList lines = pastedLines(pasted);
    // Text whose first line has no tab is not taken as passes. Nothing is stored, and no copy is
    // written.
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
        // The first line inherits nothing. Each later line inherits from the parsed line before
        // it, which already holds whatever that line inherited in turn.
        line = parseOptimizationLine(lines[k], k == 0 ? nullptr : &previous);
        previous = line;
        ++k;
        return true;
    };
    // Progress counts the lines already handed out: after the k-th of n lines it is
    // (k-1)*100/(n-1). For example, the 51st of 101 lines gives 50; a single line reports 100.
    source.percent = [&] { return lines.size() == 1 ? 100 : int(qint64(k - 1) * 100 / (lines.size() - 1)); };
    OptimizationImportResult result = storeOptimizationPasses(project, run, source, callbacks);
    // A cancelled or halted import leaves no copy of the pasted text.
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
        OptimizationPassWriter writer(db, run, result);
        OptimizationLine line;
        while (source.next(line)) {
            ++result.lines;
            // A batch is begun before the first pass and again before the first pass after each
            // commit.
            if (!writer.inBatch()) {
                try {
                    writer.beginBatch();
                } catch (const SqlError& e) {
                    // The database cannot be written at all (locked, read-only): stop here
                    // rather than fail every pass in turn; nothing of this pass was written.
                    failStoring(result, project, e);
                    result.halted = true;
                    return result;
                }
            }
            writer.writePass(line);
            // Committing whenever the writer says a batch is due spreads a long import over
            // several transactions.
            if (writer.batchDue()) writer.commit();
            if (callbacks.cancelled && callbacks.cancelled()) {
                // On cancel, the passes written so far are committed rather than discarded, and
                // the stability refresh at the end is skipped.
                writer.commit();
                result.cancelled = true;
                return result;
            }
            if (callbacks.progress) callbacks.progress(source.percent());
        }
        writer.commit();
    } catch (const SqlError& e) {
        failStoring(result, project, e);
    }

    if (result.stored > 0)
        refreshStabilityAfterImport(project, QStringLiteral("dataopt"), run.storedValues());
    return result;
}

} // namespace qvx
