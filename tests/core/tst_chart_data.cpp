// The chart data computed from a record set: which columns are numeric, scatter points, map cells
// and their filters, histogram bins, colours, hit-testing, and the empty state for bad input.

#include "core/chart/ChartData.h"
#include "core/db/Sqlite.h"
#include "core/table/RecordView.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <numeric>

using namespace qvx;

// Lets ChartKind be a column of the data-driven emptyState test.
Q_DECLARE_METATYPE(ChartKind)

namespace {

// A table of eight passes on a 4 x 2 input grid, with the troubles a real table has: a text
// column, a column of numbers kept as text, a mostly-text column, an empty one, a NaN-like text
// and a missing result.
class Table {
public:
    // Profit is bound as a variant, so record 5 holds NULL and record 7 holds the text "nan".
    // NumText is empty in record 6, Mixed is numeric only in record 4, Empty is always NULL and
    // One is always 42.
    Table() {
        m_file = m_dir.filePath(QStringLiteral("t.db"));
        SqliteDb db(m_file, SqliteDb::Mode::ReadWriteCreate);
        db.exec(
            QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, Var_A double, Var_B double, "
                           "Profit double, Name text, NumText text, Mixed text, Empty double, One double)"));
        auto st = db.prepare(QStringLiteral("INSERT INTO t VALUES (?,?,?,?,?,?,?,?,?)"));
        const struct {
            double a, b;
            QVariant profit;
            const char* numText;
            const char* mixed;
        } rows[] = {
            {1, 10, 100.0, "1.5", "x"}, {2, 10, 200.0, "2.5", "y"},
            {3, 10, 300.0, "3", "z"},   {4, 10, -50.0, "4", "w"},
            {1, 20, 150.0, "5", "7"},   {2, 20, QVariant(), "6", "v"},
            {3, 20, 50.0, "", "u"},     {3, 20, QStringLiteral("nan"), "7", "t"},
        };
        int id = 0;
        for (const auto& r : rows) {
            st.reset();
            st.bindInt64(1, ++id);
            st.bindDouble(2, r.a);
            st.bindDouble(3, r.b);
            st.bindVariant(4, r.profit);
            st.bindText(5, QStringLiteral("pass %1").arg(id));
            st.bindText(6, QString::fromLatin1(r.numText));
            st.bindText(7, QString::fromLatin1(r.mixed));
            st.bindNull(8);
            st.bindDouble(9, 42);
            st.run();
        }
        db.close();
        QVERIFY(records.open({m_file, QStringLiteral("t"), QStringLiteral("SELECT * FROM t"), true, 2000}));
        view.refresh();
    }
    // Zero-based record indices of every row, since the view has no filter or sort here.
    std::vector<int> all() const { return view.rows(); }

    RecordSet records;
    // Declared after records, so it gets a pointer to an already constructed RecordSet.
    RecordView view{&records};

private:
    QTemporaryDir m_dir;
    QString m_file;
};

// Only the kind and column names are set; bins, aggregate and the rest keep their defaults.
ChartRequest request(ChartKind kind, const QString& x, const QString& y = {}, const QString& value = {}) {
    ChartRequest r;
    r.kind = kind;
    r.x = x;
    r.y = y;
    r.value = value;
    return r;
}

} // namespace

class TestChartData : public QObject {
    Q_OBJECT
private slots:
    void numericColumnChoice() {
        Table t;
        // Name, Mixed (one number among eight texts) and Empty (no values) are left out, while
        // Profit stays despite its NULL and "nan". inputColumnsFirst moves the Var_ columns ahead,
        // each group keeping its order.
        QCOMPARE(numericColumns(t.records), (QStringList{"Var_A", "Var_B", "Profit", "NumText", "One"}));
        QCOMPARE(inputColumnsFirst({"Profit", "Var_B", "One", "Var_A"}),
                 (QStringList{"Var_B", "Var_A", "Profit", "One"}));
    }

    void scatterLeavesOutRowsWithoutNumbers() {
        Table t;
        ChartRequest r = request(ChartKind::Scatter, "Var_A", "Profit", "NumText");
        const ChartData d = buildChart(t.records, t.all(), r);
        QVERIFY(!d.empty);
        QCOMPARE(d.rowsInView, 8);
        // Scatter indices are not record indices: index 5 is record 6. The colour range ends at 5
        // because record 7's NumText 7 is dropped along with its point.
        QCOMPARE(d.plotted, 6); // the missing profit and the "nan" text are left out
        QCOMPARE(d.scatter.records, (std::vector<int>{0, 1, 2, 3, 4, 6}));
        QCOMPARE(d.scatter.yRange.lo, -50.0);
        QCOMPARE(d.scatter.yRange.hi, 300.0);
        QVERIFY(std::isnan(d.scatter.value[5])); // the empty text has no colour value
        QCOMPARE(d.scatter.valueRange.hi, 5.0);

        // Hit-testing: the nearest point within the radius; the later one on a tie.
        const AxisMap xm{0, 5, 0, 500}, ym{-100, 300, 400, 0};
        // xm puts x=2 at pixel 200, and ym puts y=200 at pixel 100; the point (2, 200) is record
        // 1, 3 and 2 pixels away, inside radius 6.
        QCOMPARE(scatterPointAt(d.scatter, xm, ym, xm.toPixel(2) + 3, ym.toPixel(200) - 2, 6), 1);
        QCOMPARE(scatterPointAt(d.scatter, xm, ym, xm.toPixel(2) + 30, ym.toPixel(200), 6), -1);
        ChartData twice = d;
        // Point 4 is moved onto point 0, so both are equally near and index 4 is returned.
        twice.scatter.x[4] = twice.scatter.x[0];
        twice.scatter.y[4] = twice.scatter.y[0];
        QCOMPARE(scatterPointAt(twice.scatter, xm, ym, xm.toPixel(1), ym.toPixel(100), 6), 4);
        QCOMPARE(d.scatter.records[scatterIndexOf(d.scatter, 6)], 6);
        // Record 5 has no profit and so no scatter index.
        QCOMPARE(scatterIndexOf(d.scatter, 5), -1);
    }

    // Follows the view: filtered rows are not drawn, in view order.
    void scatterFollowsTheView() {
        Table t;
        t.view.setFilter("Var_B", "=20");
        t.view.setSortKeys({{"Var_A", true}});
        t.view.refresh();
        const ChartData d =
            buildChart(t.records, t.view.rows(), request(ChartKind::Scatter, "Var_A", "Var_B"));
        // The scatter keeps the view's order, here Var_A from 3 down to 1. Record 5 is drawn
        // because y is Var_B, not its missing profit.
        QCOMPARE(d.scatter.records, (std::vector<int>{6, 7, 5, 4}));
    }

    void mapAggregatesPerCell() {
        Table t;
        ChartRequest r = request(ChartKind::Map, "Var_A", "Var_B", "Profit");
        const ChartData max = buildChart(t.records, t.all(), r);
        QVERIFY(!max.empty);
        QVERIFY(max.map.x.distinct);
        QCOMPARE(max.map.x.count(), 4);
        QCOMPARE(max.map.y.count(), 2);
        // Every row counts for the map, even rows without a value, so all 8 are plotted.
        QCOMPARE(max.plotted, 8);
        // (3, 20) holds 50 and a "nan" text: two rows, one value.
        const MapCell& c = max.map.at(2, 1);
        QCOMPARE(c.count, 2);
        QCOMPARE(c.valued, 1);
        QCOMPARE(c.figure(CellAggregate::Max), 50.0);
        // (2, 20) has a row but no value: shown for count only.
        QVERIFY(std::isnan(max.map.at(1, 1).figure(CellAggregate::Mean)));
        QCOMPARE(max.map.at(1, 1).figure(CellAggregate::Count), 1.0);
        // (4, 20) has no row at all.
        QVERIFY(std::isnan(max.map.at(3, 1).figure(CellAggregate::Count)));
        // The range spans the per-cell maxima: -50 at (4, 10) and 300 at (3, 10).
        QCOMPARE(max.map.figureRange.lo, -50.0);
        QCOMPARE(max.map.figureRange.hi, 300.0);

        // Count needs no value column.
        r.value.clear();
        r.aggregate = CellAggregate::Count;
        const ChartData count = buildChart(t.records, t.all(), r);
        QVERIFY(!count.empty);
        // The fullest cell, (3, 20), holds two rows.
        QCOMPARE(count.map.figureRange.hi, 2.0);
        r.aggregate = CellAggregate::Max;
        // Max without a value column has nothing to aggregate, so the chart is empty.
        QVERIFY(buildChart(t.records, t.all(), r).empty);

        // Clicking a cell filters the grid to it: the filter texts keep exactly its rows.
        t.view.setFilter("Var_A", max.map.x.filterText(2));
        t.view.setFilter("Var_B", max.map.y.filterText(1));
        t.view.refresh();
        QCOMPARE(t.view.rows(), (std::vector<int>{6, 7}));

        // Pixels to cells: the axis maps run over cell positions.
        const AxisMap xm{0, 4, 0, 400}, ym{0, 2, 200, 0};
        int cx = -1, cy = -1;
        QVERIFY(mapCellAt(max.map, xm, ym, 250, 50, &cx, &cy));
        QCOMPARE(cx, 2);
        QCOMPARE(cy, 1);
        QVERIFY(!mapCellAt(max.map, xm, ym, 401, 50, &cx, &cy));
        QVERIFY(!mapCellAt(max.map, xm, ym, -1, 50, &cx, &cy));
    }

    // Past the distinct limit an axis is binned; every value lands in one bin and the bin's
    // filter keeps it.
    void mapBinsManyValues() {
        std::vector<double> values(1000);
        for (int i = 0; i < 1000; ++i)
            values[i] = i * 0.37 - 20;
        MapAxis axis;
        axis.distinct = false;
        axis.values.resize(kMapBins + 1);
        for (int i = 0; i <= kMapBins; ++i)
            axis.values[i] = -20 + (999 * 0.37) * i / kMapBins;
        // Pins the last edge to the largest value itself, so that rounding in the division cannot
        // leave it outside.
        axis.values.back() = 999 * 0.37 - 20;
        for (double v : values) {
            const int c = axis.cellOf(v);
            QVERIFY(c >= 0 && c < kMapBins);
            QVERIFY(v >= axis.low(c) && v <= axis.high(c));
            const FilterExpression f = FilterExpression::parse(axis.filterText(c));
            QVERIFY(f.isValid());
            QVERIFY(f.matches(QString::number(v), v));
        }
        // The top edge belongs to the last bin; values below the first edge or infinite get -1.
        QCOMPARE(axis.cellOf(axis.values.back()), kMapBins - 1);
        QCOMPARE(axis.cellOf(-20.5), -1);
        QCOMPARE(axis.cellOf(std::numeric_limits<double>::infinity()), -1);
    }

    void histogramBins() {
        Table t;
        ChartRequest r = request(ChartKind::Histogram, "Profit");
        r.bins = 7;
        const ChartData d = buildChart(t.records, t.all(), r);
        QVERIFY(!d.empty);
        QCOMPARE(int(d.histogram.counts.size()), 7);
        // Only the 6 valued profits are counted: 100, 200, 300, -50, 150 and 50.
        QCOMPARE(std::accumulate(d.histogram.counts.begin(), d.histogram.counts.end(), 0), 6);
        QCOMPARE(d.histogram.binOf(-50), 0);
        QCOMPARE(d.histogram.binOf(300), 6); // the highest value belongs to the last bin
        QCOMPARE(d.histogram.binOf(301), -1);
        // Width 50 from -50: 50 opens the third bin, 300 closes the last.
        QCOMPARE(d.histogram.counts, (std::vector<int>{1, 0, 1, 1, 1, 1, 1}));
        r.bins = 0;
        // Zero bins are raised to one, and a million are capped at kMaxBins.
        QCOMPARE(int(buildChart(t.records, t.all(), r).histogram.counts.size()), 1);
        r.bins = 1000000;
        QCOMPARE(int(buildChart(t.records, t.all(), r).histogram.counts.size()), kMaxBins);
    }

    // Each row should leave no chart: "=99" keeps no row, "=4" keeps only record 3, One has the
    // single value 42, and Mixed is mostly text. An empty filter keeps every row.
    void emptyState_data() {
        QTest::addColumn<ChartKind>("kind");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QString>("filter"); // on Var_A
        QTest::newRow("scatter, all filtered out") << ChartKind::Scatter << "Var_A"
                                                   << "Profit"
                                                   << "=99";
        QTest::newRow("scatter, one row") << ChartKind::Scatter << "Var_A"
                                          << "Profit"
                                          << "=4";
        QTest::newRow("scatter, text column") << ChartKind::Scatter << "Name"
                                              << "Profit"
                                              << "";
        QTest::newRow("scatter, empty column") << ChartKind::Scatter << "Empty"
                                               << "Profit"
                                               << "";
        QTest::newRow("scatter, one distinct point") << ChartKind::Scatter << "One"
                                                     << "One"
                                                     << "";
        QTest::newRow("scatter, unknown column") << ChartKind::Scatter << "Nope"
                                                 << "Profit"
                                                 << "";
        QTest::newRow("map, text column") << ChartKind::Map << "Name"
                                          << "Var_B"
                                          << "";
        QTest::newRow("map, all filtered out") << ChartKind::Map << "Var_A"
                                               << "Var_B"
                                               << "=99";
        QTest::newRow("histogram, single value") << ChartKind::Histogram << "One"
                                                 << ""
                                                 << "";
        QTest::newRow("histogram, texts") << ChartKind::Histogram << "Mixed"
                                          << ""
                                          << "";
        QTest::newRow("histogram, one row") << ChartKind::Histogram << "Profit"
                                            << ""
                                            << "=4";
    }
    void emptyState() {
        QFETCH(ChartKind, kind);
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QString, filter);
        Table t;
        t.view.setFilter("Var_A", filter);
        t.view.refresh();
        ChartRequest r = request(kind, x, y, "Profit");
        // Count needs no value, so a map case can be empty only because of its axes.
        r.aggregate = CellAggregate::Count;
        QVERIFY(buildChart(t.records, t.view.rows(), r).empty);
    }

    void colours() {
        // The ends of the scale are fixed ARGB values; inputs outside 0..1 are clamped to them,
        // and NaN gets its own grey.
        QCOMPARE(scaleColour(0), 0xff440154u);
        QCOMPARE(scaleColour(1), 0xfffde725u);
        QCOMPARE(scaleColour(-5), scaleColour(0));
        QCOMPARE(scaleColour(7), scaleColour(1));
        QCOMPARE(scaleColour(std::nan("")), 0xffb0b0b0u);
        QCOMPARE(scalePosition(5, {0, 10}), 0.5);
        // A range of zero width puts every value in the middle, at 0.5.
        QCOMPARE(scalePosition(5, {5, 5}), 0.5);
        QVERIFY(std::isnan(scalePosition(std::nan(""), {0, 1})));
    }

    void names() {
        ChartKind kind = ChartKind::Scatter;
        // Parsing accepts the capitalised "Histogram", while names come back in lower case; an
        // unknown name such as "pie" returns false.
        QVERIFY(chartKindFromName("Histogram", &kind));
        QCOMPARE(kind, ChartKind::Histogram);
        QCOMPARE(chartKindName(ChartKind::Map), QStringLiteral("map"));
        QVERIFY(!chartKindFromName("pie", &kind));
        CellAggregate agg = CellAggregate::Max;
        QVERIFY(aggregateFromName("mean", &agg));
        QCOMPARE(agg, CellAggregate::Mean);
        QCOMPARE(aggregateName(CellAggregate::Count), QStringLiteral("count"));
    }
};

// Needs no QApplication, since the tests only read a database file and compute data.
QTEST_GUILESS_MAIN(TestChartData)
#include "tst_chart_data.moc"
