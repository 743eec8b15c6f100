/*
 * Computes the stability score of every pass in an optimization table and writes it to four
 * columns. storeStability reads id, the seven run columns, Settings and the chosen result column
 * in id order, groups rows into runs by those seven values, and feeds each pass to a RunData that
 * turns its Settings lines into per-input vectors. Each run then goes through computeRunStability
 * and is written back by writeRun in a transaction of its own. Options are read and saved through
 * StabilitySettings; refreshStabilityAfterImport reruns the computation only where the table
 * already has StabScore.
 */
#include "core/optimization/StabilityTable.h"
#include "core/optimization/OptimizationRunSettings.h"

#include "core/base/DbErrors.h"
#include "core/db/SqlQuote.h"
#include "core/db/Sqlite.h"
#include "core/db/TableColumns.h"
#include "core/table/RecordSet.h"
#include "core/table/SetFiles.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace qvx {

namespace {

// stabilityResultColumns leaves these out, so a score is never offered as the result it scores.
// The first is added as integer, the others as double.
const QStringList kScoreColumns = {QStringLiteral("StabNeighbours"), QStringLiteral("StabMean"),
                                   QStringLiteral("StabWorst"), QStringLiteral("StabScore")};
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The inputs of one run as they are read, one pass at a time. An input stays numeric while every
// value it holds reads as a number; at its first other value it becomes a text input.
struct RunData {
    std::vector<qint64> ids;
    std::vector<double> results;
    // Input name to index j; inputs and texts are pushed together, so j is valid in both.
    QHash<QString, int> inputIndex;
    std::vector<StabilityInput> inputs;
    std::vector<QHash<QString, int32_t>> texts;

    // Codes run from 0 in order of first sight within one input: "A", "B", "A" gives 0, 1, 0. -1
    // never comes from here, so it keeps meaning that the pass lacks the input.
    int32_t textCode(int j, const QString& value) {
        auto& pool = texts[size_t(j)];
        auto it = pool.constFind(value);
        if (it == pool.cend()) it = pool.insert(value, int32_t(pool.size()));
        return *it;
    }
    // Earlier numbers become codes of their text with 17 significant digits; NaN entries (passes
    // lacking the input) stay -1. numbers is emptied, so the input holds codes only from here on.
    void makeText(int j) {
        StabilityInput& in = inputs[size_t(j)];
        in.numeric = false;
        in.codes.assign(in.numbers.size(), -1);
        for (size_t p = 0; p < in.numbers.size(); ++p)
            if (!std::isnan(in.numbers[p]))
                in.codes[p] = textCode(j, QString::number(in.numbers[p], 'g', 17));
        in.numbers = {};
    }
    // Every existing input first gets a "missing" entry for pass p, so each input keeps exactly
    // one entry per pass even when this pass's Settings leave it out.
    void addPass(qint64 id, double result, const QString& settings) {
        const size_t p = ids.size();
        ids.push_back(id);
        results.push_back(result);
        for (StabilityInput& in : inputs) {
            if (in.numeric)
                in.numbers.push_back(kNaN);
            else
                in.codes.push_back(-1);
        }
        for (const QString& line : settingsLines(settings)) {
            const auto [name, value] = splitSettingLine(line);
            auto it = inputIndex.constFind(name);
            if (it == inputIndex.cend()) {
                it = inputIndex.insert(name, int(inputs.size()));
                // A new input starts numeric, with NaN for the p earlier passes that lacked it and
                // for this one until it is set below.
                inputs.push_back(StabilityInput{true, std::vector<double>(p + 1, kNaN), {}});
                texts.emplace_back();
            }
            const int j = *it;
            StabilityInput& in = inputs[size_t(j)];
            const QString trimmed = value.trimmed();
            if (in.numeric) {
                const double x = parseNumber(trimmed);
                // An empty value counts as text even when parseNumber reads it as a number. Values
                // "10", "20", "abc" give codes 0, 1 for the first two once "abc" turns the input
                // to text, and 2 for "abc".
                if (!std::isnan(x) && !trimmed.isEmpty()) {
                    in.numbers[p] = x;
                    continue;
                }
                makeText(j);
            }
            // Reached by text inputs and by an input that has just been made text.
            in.codes[p] = textCode(j, trimmed);
        }
    }
};

double resultOf(const SqliteStatement& st, int column) {
    if (st.isNull(column)) return kNaN;
    const QVariant v = st.value(column);
    if (v.typeId() == QMetaType::QString) return parseNumber(v.toString());
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : kNaN;
}

// A column that cannot be added becomes an SqlError, so storeStability's catch reports it like any
// database failure.
void ensureScoreColumns(SqliteDb& db, const QString& table) {
    TableColumns columns(db, table);
    for (const QString& column : kScoreColumns) {
        QString error;
        if (!columns.ensure(db, column,
                            column == kScoreColumns[0] ? QStringLiteral("integer") : QStringLiteral("double"),
                            &error))
            throw SqlError(error, 1);
    }
}

// One statement per run, reset before each pass. Binds 1 to 4 follow the set clause, 5 is the id.
// A pass without a result (neighbours -1) gets NULL in all four, which also clears any score it
// held before.
void writeRun(SqliteDb& db, const QString& table, const RunData& run, const RunStability& s) {
    auto update =
        db.prepare(QStringLiteral("update ") + quoteIdent(table) +
                   QStringLiteral(" set StabNeighbours=?, StabMean=?, StabWorst=?, StabScore=? where id=?"));
    for (size_t p = 0; p < run.ids.size(); ++p) {
        update.reset();
        if (s.neighbours[p] < 0) {
            for (int i = 1; i <= 4; ++i)
                update.bindNull(i);
        } else {
            update.bindInt64(1, s.neighbours[p]).bindDouble(2, s.mean[p]).bindDouble(3, s.worst[p]);
            update.bindDouble(4, s.score[p]);
        }
        update.bindInt64(5, run.ids[p]);
        update.run();
    }
}

} // namespace

const QStringList& stabilityRunColumns() {
    static const QStringList columns = {QStringLiteral("Name"),   QStringLiteral("Symbol"),
                                        QStringLiteral("Period"), QStringLiteral("DateFrom"),
                                        QStringLiteral("DateTo"), QStringLiteral("Model"),
                                        QStringLiteral("Deposit")};
    return columns;
}

// Candidates are columns whose declared type contains "double" or "int" (which also matches
// "integer" and "bigint"), leaving out id, Var_ columns, the run columns and the score columns.
QStringList stabilityResultColumns(const QString& dbFile, const QString& table) {
    QStringList names, types, out;
    GetTableFields(dbFile, table, names, types);
    for (int i = 0; i < names.size(); ++i) {
        const QString type = types.value(i).toLower();
        const bool numeric = type.contains(QLatin1String("double")) || type.contains(QLatin1String("int"));
        if (!numeric || names[i] == QLatin1String("id") || names[i].startsWith(QLatin1String("Var_")) ||
            stabilityRunColumns().contains(names[i]) || kScoreColumns.contains(names[i]))
            continue;
        out.append(names[i]);
    }
    return out;
}

StabilityReport storeStability(const ProjectPaths& project, const QString& table,
                               const StabilityOptions& options, const QStringList& onlyRun) {
    StabilityReport report;
    // Checked before the database is opened; badColumn tells the caller that the column choice,
    // not the database, is at fault.
    if (!stabilityResultColumns(project.file, table).contains(options.column)) {
        report.error = QStringLiteral("%1 is not a numeric result column of the table.").arg(options.column);
        report.badColumn = true;
        return report;
    }
    try {
        SqliteDb db(project.file);
        // Row layout: 0 is id, 1 to 7 the run columns, 8 Settings (keyColumns + 1), 9 the result
        // (keyColumns + 2).
        QString sql = QStringLiteral("select id, ") + stabilityRunColumns().join(QLatin1Char(',')) +
                      QStringLiteral(", Settings, ") + quoteIdent(options.column) + QStringLiteral(" from ") +
                      quoteIdent(table);
        if (!onlyRun.isEmpty())
            sql += QStringLiteral(" where ") + stabilityRunColumns().join(QStringLiteral("=? and ")) +
                   QStringLiteral("=?");
        // Id order puts each run's passes in insertion order; ids[p] stays aligned with entry p of
        // every input.
        sql += QStringLiteral(" order by id");
        auto st = db.prepare(sql);
        for (int i = 0; i < onlyRun.size() && i < stabilityRunColumns().size(); ++i)
            st.bindText(i + 1, onlyRun[i]);
        QHash<QString, int> runIndex;
        std::vector<RunData> runs;
        const int keyColumns = int(stabilityRunColumns().size());
        while (st.step()) {
            QString key;
            // The 0x1f separator keeps ("AB", "C") and ("A", "BC") apart as run keys.
            for (int c = 1; c <= keyColumns; ++c)
                key += st.text(c) + QChar(0x1f);
            auto it = runIndex.constFind(key);
            if (it == runIndex.cend()) {
                it = runIndex.insert(key, int(runs.size()));
                runs.emplace_back();
            }
            runs[size_t(*it)].addPass(st.int64(0), resultOf(st, keyColumns + 2), st.text(keyColumns + 1));
        }
        // Columns are added after all rows are read and before any update uses them.
        ensureScoreColumns(db, table);
        for (const RunData& run : runs) {
            const RunStability s = computeRunStability(run.inputs, run.results, options);
            // A transaction per run: when a later run fails, earlier runs stay committed and
            // counted, and the failed run is not counted.
            Transaction tx(db);
            writeRun(db, table, run, s);
            tx.commit();
            ++report.runs;
            report.passes += int(run.ids.size());
            (s.rule == NeighbourRule::Grid ? report.gridRuns : report.nearestRuns) += 1;
        }
    } catch (const SqlError& e) {
        report.error = QStringLiteral("%1: %2").arg(project.file, e.message());
        reportDbError(report.error);
    }
    return report;
}

QString stabilitySummary(const StabilityReport& r, const StabilityOptions& options) {
    return QStringLiteral(
               "Stability of %1 stored: %2 passes, %3 runs; runs with grid neighbours (radius %4): %5, "
               "runs with the %6 nearest passes: %7.")
        .arg(options.column)
        .arg(r.passes)
        .arg(r.runs)
        .arg(options.radius)
        .arg(r.gridRuns)
        .arg(options.k)
        .arg(r.nearestRuns);
}

// Stored values are clamped to what computeRunStability uses: a stored radius of 5 loads as 2, and
// a k of 0 loads as 1.
StabilityOptions loadStabilityOptions(const ProjectPaths& project) {
    StabilityOptions o;
    const StabilitySettings settings(project.file);
    o.column = settings.column(o.column);
    o.radius = std::clamp(settings.radius(o.radius), 1, 2);
    o.k = std::max(1, settings.neighbours(o.k));
    return o;
}

void saveStabilityOptions(const ProjectPaths& project, const StabilityOptions& options) {
    const StabilitySettings settings(project.file);
    settings.setColumn(options.column);
    settings.setRadius(options.radius);
    settings.setNeighbours(options.k);
}

// Only a table that already has StabScore is refreshed; `run` limits the work to the run just
// imported.
void refreshStabilityAfterImport(const ProjectPaths& project, const QString& table, const QStringList& run) {
    if (!TableHasField(project.file, QStringLiteral("StabScore"), table)) return;
    storeStability(project, table, loadStabilityOptions(project), run);
}

} // namespace qvx
