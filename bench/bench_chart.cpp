// Chart figures on 100,000 optimization passes in view (a 50 x 40 grid of two inputs, a profit and
// a stability score): a scatter redrawn after a filter change (the view refresh, the chart data
// and the picture), the optimization map and the histogram over every row, a click's hit-test,
// the highlights of marked rows, and the memory of the chart data against the plotted values.

#include "core/chart/ChartData.h"
#include "core/db/Sqlite.h"
#include "core/table/RecordSet.h"
#include "core/table/RecordView.h"
#include "ui/chart/ChartPainter.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace qvx;

namespace {

// Fifty values of the first input times forty of the second make 2,000 grid cells, so each cell
// holds 50 of the 100,000 rows.
constexpr int kRows = 100000;
const QSize kPicture(1000, 700);

// Writes every row inside one transaction with the generator seeded at 7, so each run plots the
// same values. Row r sits at a = r % 50 and b = (r / 50) % 40. For example, r = 2051 gives a = 1
// and b = 41 % 40 = 1, so Var_a = 5.5 and Var_b = 11. Selected is "Y" only on every tenth row.
void build(const QString& file) {
    SqliteDb db(file, SqliteDb::Mode::ReadWriteCreate);
    db.exec(QStringLiteral("CREATE TABLE dataopt (id INTEGER PRIMARY KEY, Selected text, Var_a double, "
                           "Var_b double, TotalProfit double, StabScore double, Name text)"));
    Transaction tx(db);
    auto st = db.prepare(QStringLiteral("INSERT INTO dataopt VALUES (?,?,?,?,?,?,?)"));
    QRandomGenerator rng(7);
    for (int r = 0; r < kRows; ++r) {
        const int a = r % 50, b = (r / 50) % 40;
        st.reset();
        st.bindInt64(1, r + 1);
        st.bindText(2, r % 10 ? QStringLiteral("N") : QStringLiteral("Y"));
        st.bindDouble(3, 5 + a * 0.5);
        st.bindDouble(4, 10 + b);
        // The profit is a smooth sine-cosine surface over the grid plus noise in [-200, 200),
        // which gives the map a shape and the histogram a spread.
        st.bindDouble(5, 1000 * std::sin(a / 8.0) * std::cos(b / 9.0) + rng.bounded(400.0) - 200);
        st.bindDouble(6, rng.bounded(1000.0));
        st.bindText(7, QStringLiteral("pass"));
        st.run();
    }
    tx.commit();
}

// Median milliseconds of `runs` runs.
double median(int runs, const std::function<void()>& work) {
    // Sorts the run times and takes the element at size / 2. For 7 runs that is the 4th; with an
    // even count it is the upper of the two middle values.
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform must be set before QGuiApplication is built, so that images can be
    // painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.prj"));
    build(file);
    RecordSet records;
    if (!records.open({file, QStringLiteral("dataopt"), QStringLiteral("SELECT * FROM dataopt"), true, 2000}))
        return 1;
    RecordView view(&records);
    view.refresh();
    const ChartTexts texts;
    std::printf("rows in view: %d, picture %dx%d\n", view.count(), kPicture.width(), kPicture.height());

    QElapsedTimer t;
    t.start();
    // Timed once, because the figure stands for one call per reload and not per chart.
    const QStringList numeric = numericColumns(records);
    std::printf("numeric columns (once per reload): %.1f ms (%lld columns)\n", t.nsecsElapsed() / 1e6,
                qint64(numeric.size()));

    ChartRequest scatter;
    scatter.kind = ChartKind::Scatter;
    scatter.x = QStringLiteral("Var_a");
    scatter.y = QStringLiteral("TotalProfit");
    scatter.value = QStringLiteral("StabScore");
    int flip = 0;
    double viewMs = 0, dataMs = 0, drawMs = 0;
    ChartData d;
    const double total = median(7, [&] {
        QElapsedTimer step;
        step.start();
        // The two filter strings take turns so each run sees a change. Var_b ranges from 10 to 49,
        // so both ">=10" and ">0" keep all 100,000 rows, and every run plots the same count.
        view.setFilter(QStringLiteral("Var_b"), (++flip % 2) ? QStringLiteral(">=10") : QStringLiteral(">0"));
        view.refresh();
        // The step times are overwritten on each run, so the printed split belongs to the last run
        // and not to the median one.
        viewMs = step.nsecsElapsed() / 1e6;
        step.restart();
        d = buildChart(records, view.rows(), scatter);
        dataMs = step.nsecsElapsed() / 1e6;
        step.restart();
        const QImage image = chartImage(kPicture, d, texts);
        drawMs = step.nsecsElapsed() / 1e6;
    });
    std::printf(
        "scatter after a filter change: %.1f ms (median of 7; last: view refresh %.1f, chart data %.1f, "
        "picture %.1f) [target < 200 ms]\n",
        total, viewMs, dataMs, drawMs);
    // Three doubles per plotted point make up the floor that the chart data's memory is measured
    // against. For 100,000 points that is 2.4 MB.
    const qint64 plottedBytes = qint64(d.plotted) * 3 * sizeof(double);
    std::printf(
        "scatter memory: %.2f MB for %d points of 3 values (%.2f MB plotted values): %.2fx [target < 2x]\n",
        d.memoryBytes() / 1e6, d.plotted, plottedBytes / 1e6, double(d.memoryBytes()) / plottedBytes);

    // The lambda runs at once and draws on a throwaway image, keeping only the frame that maps
    // data to pixels for the hit-test and the highlights.
    const ChartFrame frame = [&] {
        QImage image(kPicture, QImage::Format_RGB32);
        return drawChart(image, d, texts);
    }();
    const double hit = median(7, [&] {
        scatterPointAt(d.scatter, frame.x, frame.y, frame.plot.center().x(), frame.plot.center().y(), 6);
    });
    std::printf("click hit-test over %d points: %.2f ms\n", d.plotted, hit);
    ChartHighlight h;
    const double marks = median(7, [&] {
        // Highlights are taken for the first record in the view, and only they are drawn over a
        // blank image.
        h = chartHighlight(d, records, view.recordAt(0));
        QImage image(kPicture, QImage::Format_RGB32);
        QPainter p(&image);
        drawHighlights(p, frame, d, h);
    });
    std::printf("highlights of %lld marked rows (marking redraws only these): %.1f ms\n",
                qint64(h.markedPoints.size()), marks);

    // An empty filter string removes the Var_b filter, so the map and the histogram run over every
    // row.
    view.setFilter(QStringLiteral("Var_b"), QString());
    view.refresh();
    ChartRequest map;
    map.kind = ChartKind::Map;
    map.x = QStringLiteral("Var_a");
    map.y = QStringLiteral("Var_b");
    map.value = QStringLiteral("TotalProfit");
    ChartData m;
    double mapData = 0;
    const double mapTotal = median(7, [&] {
        m = buildChart(records, view.rows(), map);
        chartImage(kPicture, m, texts);
    });
    // Timed again without the picture, so the difference from mapTotal is the drawing alone.
    mapData = median(7, [&] { m = buildChart(records, view.rows(), map); });
    std::printf(
        "optimization map over %d rows (%d x %d cells): %.1f ms (chart data %.1f) [target < 100 ms]\n",
        m.plotted, m.map.x.count(), m.map.y.count(), mapTotal, mapData);

    ChartRequest histogram;
    histogram.kind = ChartKind::Histogram;
    histogram.x = QStringLiteral("TotalProfit");
    // The histogram request needs only x and a bin count; y and value are left unset.
    histogram.bins = 50;
    ChartData hd;
    double histogramData = 0;
    const double histogramTotal = median(7, [&] {
        hd = buildChart(records, view.rows(), histogram);
        chartImage(kPicture, hd, texts);
    });
    histogramData = median(7, [&] { hd = buildChart(records, view.rows(), histogram); });
    std::printf("histogram over %d rows, 50 bins: %.1f ms (chart data %.1f) [target < 50 ms]\n", hd.plotted,
                histogramTotal, histogramData);
    return 0;
}
