// Grid core figures on 100,000 report records with 40 input columns and a small chart blob each:
// load with fetch-all (the best of three rounds against SQLite reading the same statement into
// nothing, each round printed), memory, one column filter, a two-column sort and the CSV export;
// then the XLSX export of 100,000 rows x 90 columns against the CSV export of the same rows.
// `bench_grid load` stops after the load figures.

#include "core/db/Sqlite.h"
#include "core/project/ProjectDb.h"
#include "core/table/BrowserStatement.h"
#include "core/table/RecordSet.h"
#include "core/table/RecordView.h"
#include "core/table/TableExport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>

using namespace qvx;

namespace {

// The row count and the input count are used both by build and by the printed figures.
constexpr int kRows = 100000;
constexpr int kInputs = 40;

// Returns the first number after `key` in /proc/self/status, which the kernel gives in kB. For
// example, "VmRSS:   123456 kB" gives 123456. Returns 0 if the file cannot be opened or the key is
// absent, which makes the memory figures read as zero.
qint64 statusKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong();
    return 0;
}

// CPU time of this process in ms: on a machine shared with other work it shows the cost that the
// wall time hides behind waiting for a core.
double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Starts from the report table and adds one text column per input. The insert names the 22 fixed
// columns and then the 40 inputs, so the placeholders run from 1 to 62 in that order, and each
// bind below must keep the same order.
void build(const QString& file) {
    SqliteDb db(file, SqliteDb::Mode::ReadWriteCreate);
    db.exec(createTableStatement(QStringLiteral("datarep")));
    QString insert =
        QStringLiteral("INSERT INTO datarep (Selected,Copied,Marked,Name,Server,Symbol,Period,DateFrom,"
                       "DateTo,Model,Note,Bars,Ticks,Quality,TotalProfit,GrossProfit,GrossLoss,"
                       "ProfitFactor,MaxDrawdown,Trades,Settings,Screen");
    for (int i = 0; i < kInputs; ++i) {
        db.exec(QStringLiteral("ALTER TABLE datarep ADD COLUMN Var_Input%1 varchar(255)").arg(i));
        insert += QStringLiteral(",Var_Input%1").arg(i);
    }
    // 22 is the count of fixed column names listed above; if one is added or removed there, this
    // count must change with it.
    insert += QStringLiteral(") VALUES (") + QStringList(22 + kInputs, QStringLiteral("?")).join(',') + ')';
    Transaction tx(db);
    auto st = db.prepare(insert);
    QRandomGenerator rng(42);
    // A 600-byte blob stands in each row's Screen column; the floor fetches such blobs but does
    // not count them as data.
    const QByteArray screen(600, 'G');
    const char* symbols[] = {"EURUSD", "GBPUSD", "USDJPY", "AUDUSD"};
    for (int r = 0; r < kRows; ++r) {
        st.reset();
        int p = 1;
        st.bindText(p++, r % 3 ? QStringLiteral("N") : QStringLiteral("Y"));
        st.bindText(p++, QStringLiteral("N"));
        st.bindText(p++, QStringLiteral("N"));
        st.bindText(p++, QStringLiteral("Expert %1").arg(r % 50));
        st.bindText(p++, QStringLiteral("Broker-Demo"));
        st.bindText(p++, QString::fromLatin1(symbols[r % 4]));
        st.bindText(p++, QStringLiteral("H1"));
        st.bindText(p++, QStringLiteral("2014-01-01"));
        st.bindText(p++, QStringLiteral("2014-12-31"));
        st.bindText(p++, QStringLiteral("Every tick"));
        st.bindText(p++, QString());
        st.bindInt64(p++, 6000 + r % 1000);
        st.bindInt64(p++, 1000000 + r);
        st.bindDouble(p++, 90.0);
        // Profit lies in [-5000, 15000). Gross profit is profit + 3000 and gross loss is -3000, so
        // the two add up to the profit.
        const double profit = rng.bounded(20000.0) - 5000.0;
        st.bindDouble(p++, profit);
        st.bindDouble(p++, profit + 3000);
        st.bindDouble(p++, -3000);
        st.bindDouble(p++, rng.bounded(3.0));
        st.bindDouble(p++, rng.bounded(2000.0));
        st.bindInt64(p++, rng.bounded(500));
        QString settings;
        QStringList values;
        for (int i = 0; i < kInputs; ++i) {
            // Input values are multiples of 0.5 from 0 to 9.5, stored as text. Settings repeats
            // them as "InputN=value" lines.
            values.append(QString::number(rng.bounded(20) * 0.5));
            settings += QStringLiteral("Input%1=%2\n").arg(i).arg(values.back());
        }
        st.bindText(p++, settings);
        st.bindBlob(p++, screen);
        // The inputs are bound last, in the same order as the Var_Input columns appended to the
        // insert.
        for (const QString& v : values)
            st.bindText(p++, v);
        st.run();
    }
    tx.commit();
}

// Both fields start at infinity so the first keepBest takes the other's values. They are minimized
// separately, so the best wall time and the best CPU time may come from different rounds.
struct Timing {
    double ms = std::numeric_limits<double>::infinity();
    double cpuMs = std::numeric_limits<double>::infinity();
    void keepBest(const Timing& other) {
        ms = std::min(ms, other.ms);
        cpuMs = std::min(cpuMs, other.cpuMs);
    }
};

// The floor: SQLite stepping the statement and touching every value; counts the non-blob bytes.
Timing readFloor(const QString& file, const QString& sql, qint64* dataBytes) {
    SqliteDb db(file, SqliteDb::Mode::ReadOnly);
    sqlite3_stmt* st = nullptr;
    const QByteArray s = sql.toUtf8();
    // The statement is prepared before the clocks start, so only stepping and reading the values
    // is timed.
    sqlite3_prepare_v2(db.handle(), s.constData(), -1, &st, nullptr);
    const int n = sqlite3_column_count(st);
    qint64 bytes = 0;
    QElapsedTimer t;
    t.start();
    const double cpuStart = cpuMs();
    // Text columns count their byte length and numbers count 8 bytes. Blobs are fetched but not
    // counted, and nulls add nothing, so dataBytes is the non-blob data the load is held against.
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            const int type = sqlite3_column_type(st, i);
            if (type == SQLITE_TEXT)
                bytes += sqlite3_column_bytes(st, i);
            else if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
                bytes += 8;
            else if (type == SQLITE_BLOB)
                (void)sqlite3_column_blob(st, i);
        }
    }
    const Timing timing{t.nsecsElapsed() / 1e6, cpuMs() - cpuStart};
    sqlite3_finalize(st);
    // Only the caller that passes a pointer gets the count; the rounds after the first pass null.
    if (dataBytes) *dataBytes = bytes;
    return timing;
}

// `timing` is written only when the open succeeds. On failure it keeps what it held and false is
// returned.
bool timeLoad(RecordSet& records, const RecordSet::Source& source, Timing& timing) {
    QElapsedTimer t;
    t.start();
    const double cpuStart = cpuMs();
    if (!records.open(source)) return false;
    timing = {t.nsecsElapsed() / 1e6, cpuMs() - cpuStart};
    return true;
}

// A grid of 100,000 rows x 90 columns as the export sees it: numbers in most columns, names and
// inputs as text.
class WideGrid : public ExportTable {
public:
    int rowCount() const override { return 100000; }
    int columnCount() const override { return 90; }
    QString title(int c) const override { return QStringLiteral("Var_Input%1").arg(c); }
    QString text(int r, int c) const override {
        double v;
        // Text columns read, for example, "Expert 6 run 23" for c = 6 and r = 1000, since 1000 %
        // 977 = 23.
        return number(r, c, v) ? QString::number(v) : QStringLiteral("Expert %1 run %2").arg(c).arg(r % 977);
    }
    bool number(int r, int c, double& v) const override {
        // Every sixth column (0, 6, ..., 84), 15 of the 90, has no number and is exported as text.
        if (c % 6 == 0) return false;
        // For example, r = 1234 and c = 7 give 234 * 1.25 + 7 = 299.5.
        v = (r % 1000) * 1.25 + c;
        return true;
    }
};

// XLSX against CSV on the same rows; the XLSX writer keeps constant memory, so peak RSS hardly grows.
void benchXlsxAgainstCsv(const QTemporaryDir& dir) {
    WideGrid grid;
    double csvMs = 0;
    // CSV runs first, so csvMs is set before the XLSX line divides by it.
    for (ExportFormat f : {ExportFormat::Csv, ExportFormat::Xlsx}) {
        const QString out = dir.filePath(QStringLiteral("wide") + exportExtension(f));
        // Writing "5" to clear_refs resets the peak RSS, so VmHWM afterwards is this export's peak.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        // If clear_refs cannot be opened, VmHWM may still hold an earlier peak, and the printed
        // growth then overstates this export.
        if (clear.open(QIODevice::WriteOnly)) clear.write("5");
        clear.close();
        // The current resident size after the reset is the base that the peak after the export is
        // compared with.
        const qint64 peakBefore = statusKb("VmRSS:");
        QElapsedTimer t;
        t.start();
        QString error;
        const bool ok = exportToFile(f, grid, out, &error);
        const double ms = t.nsecsElapsed() / 1e6;
        if (f == ExportFormat::Csv) csvMs = ms;
        std::printf("export 100000 x 90 %s: %.0f ms, %.1f MB, peak RSS +%.1f MB%s%s\n",
                    qPrintable(exportExtension(f)), ms, QFileInfo(out).size() / 1048576.0,
                    (statusKb("VmHWM:") - peakBefore) / 1024.0,
                    f == ExportFormat::Xlsx
                        ? qPrintable(QStringLiteral("; %1 x the CSV").arg(ms / csvMs, 0, 'f', 2))
                        : "",
                    ok ? "" : qPrintable(QStringLiteral(" FAILED: ") + error));
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.prj"));
    QElapsedTimer t;
    t.start();
    build(file);
    std::printf("built %d records x %d inputs in %.1f s\n", kRows, kInputs, t.elapsed() / 1000.0);

    QStringList names, types;
    // The field names read from the built table feed one statement, which both the floor and the
    // load run, so the two read the same columns.
    GetTableFields(file, QStringLiteral("datarep"), names, types);
    const QString sql = browserStatement(QStringLiteral("datarep"), names, false);

    // Each side several times, taking turns, so that a burst of other work on a shared machine
    // does not decide the ratio; the best of each is compared. The first load's growth of the
    // resident set is the memory figure, and its record set serves the figures after it.
    constexpr int kRounds = 3;
    qint64 dataBytes = 0;
    Timing bestFloor, bestLoad;
    RecordSet rs;
    double heldMb = 0, peakMb = 0;
    for (int round = 1; round <= kRounds; ++round) {
        // The data byte count is taken once, in the first round, since the rows do not change
        // between rounds.
        const Timing floor = readFloor(file, sql, round == 1 ? &dataBytes : nullptr);
        RecordSet again;
        // The first round loads into rs, which outlives the loop and serves every later figure.
        // The other rounds load into `again`, which is freed at the end of the round.
        RecordSet& records = round == 1 ? rs : again;
        const qint64 rssBefore = statusKb("VmRSS:");
        Timing load;
        if (!timeLoad(records, {file, QStringLiteral("datarep"), sql, true}, load)) return 1;
        if (round == 1) {
            // Held memory is the growth of the resident set across the first load. The peak is the
            // absolute high-water mark of the process at that point.
            heldMb = (statusKb("VmRSS:") - rssBefore) / 1024.0;
            peakMb = statusKb("VmHWM:") / 1024.0;
        }
        std::printf("round %d: load %.0f ms (%.0f ms CPU); sqlite floor %.0f ms (%.0f ms CPU); ratio %.2f "
                    "(%.2f CPU)\n",
                    round, load.ms, load.cpuMs, floor.ms, floor.cpuMs, load.ms / floor.ms,
                    load.cpuMs / floor.cpuMs);
        bestFloor.keepBest(floor);
        bestLoad.keepBest(load);
    }
    std::printf(
        "load (fetch-all), best of %d: %.0f ms for %d rows x %d columns; sqlite floor %.0f ms; ratio %.2f\n",
        kRounds, bestLoad.ms, rs.rowCount(), rs.columnCount(), bestFloor.ms, bestLoad.ms / bestFloor.ms);
    std::printf("load CPU time, best of %d: %.0f ms; sqlite floor %.0f ms; ratio %.2f\n", kRounds,
                bestLoad.cpuMs, bestFloor.cpuMs, bestLoad.cpuMs / bestFloor.cpuMs);
    const double dataMb = dataBytes / 1048576.0;
    std::printf(
        "memory: record set %.1f MB by its own count, RSS grew %.1f MB (peak RSS %.1f MB); non-blob data "
        "%.1f MB; ratio %.2f\n",
        rs.memoryBytes() / 1048576.0, heldMb, peakMb, dataMb, heldMb / dataMb);
    // With the argument "load", the program ends here, after the load and memory figures.
    if (argc > 1 && qstrcmp(argv[1], "load") == 0) return 0;

    RecordView view(&rs);
    view.refresh();
    t.restart();
    // Filter strings are passed to the view as they stand; each refresh applies the filters set so
    // far.
    view.setFilter(QStringLiteral("TotalProfit"), QStringLiteral(">5000"));
    view.refresh();
    std::printf("filter TotalProfit >5000: %.1f ms, %d rows in view\n", t.nsecsElapsed() / 1e6, view.count());
    t.restart();
    view.setFilter(QStringLiteral("Var_Input3"), QStringLiteral("='1.5'|=2"));
    view.refresh();
    std::printf("second filter Var_Input3 ='1.5'|=2: %.1f ms, %d rows in view\n", t.nsecsElapsed() / 1e6,
                view.count());
    // The filters are cleared before the clock restarts, so only the refresh that follows is
    // timed.
    view.clearFilters();
    t.restart();
    view.refresh();
    std::printf("clear filters: %.1f ms\n", t.nsecsElapsed() / 1e6);
    t.restart();
    view.setSearchText(QStringLiteral("Expert 4"));
    view.refresh();
    std::printf("search \"Expert 4\": %.1f ms, %d rows\n", t.nsecsElapsed() / 1e6, view.count());
    // The search is cleared before the sort, so the sort's refresh runs without it.
    view.setSearchText(QString());
    t.restart();
    // Symbol ascends and ProfitFactor, flagged true, is the one the printed label calls
    // descending.
    view.setSortKeys({{QStringLiteral("Symbol"), false}, {QStringLiteral("ProfitFactor"), true}});
    view.refresh();
    std::printf("two-column sort (Symbol, ProfitFactor desc): %.1f ms\n", t.nsecsElapsed() / 1e6);

    // Blob columns are left out, so the export carries no chart bytes.
    std::vector<int> columns;
    for (int c = 0; c < rs.columnCount(); ++c)
        if (!rs.column(c).isBlob) columns.push_back(c);
    // The export follows view.rows(), so its rows come in the sorted order just set.
    RecordSetExportTable table(rs, view.rows(), columns);
    for (ExportFormat f : {ExportFormat::Csv, ExportFormat::Xls}) {
        const QString out = dir.filePath(QStringLiteral("out") + exportExtension(f));
        t.restart();
        QString error;
        const bool ok = exportToFile(f, table, out, &error);
        std::printf("export %s: %.0f ms, %.1f MB%s\n", qPrintable(exportExtension(f)), t.nsecsElapsed() / 1e6,
                    QFileInfo(out).size() / 1048576.0,
                    ok ? "" : qPrintable(QStringLiteral(" FAILED: ") + error));
        // When QUORVEX_BENCH_KEEP is set, each output is copied to its value followed by the
        // format's extension.
        if (qEnvironmentVariableIsSet("QUORVEX_BENCH_KEEP"))
            QFile::copy(out, qEnvironmentVariable("QUORVEX_BENCH_KEEP") + exportExtension(f));
    }
    // Runs last, on its own generated grid, so its peak-memory reset does not touch the record set
    // figures above.
    benchXlsxAgainstCsv(dir);
    return 0;
}
