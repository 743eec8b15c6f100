// Trade lists: the time to read the list of each real page (the 2.7 MB russian page among them),
// the processor time of each step the import takes on a list of N pages (read, store the rows,
// compute the figures), the time to fill the trades of N stored reports (default 1000) from their
// stored pages, and the time to draw a balance curve of 10,000 trades. Usage: bench_trades [N]
// (bench_import measures the import, which stores the trades, against its I/O floor.)

#include "core/app/Startup.h"
#include "core/base/AppState.h"
#include "core/base/DbErrors.h"
#include "core/db/Sqlite.h"
#include "core/project/ProjectDb.h"
#include "core/reports/ReportImport.h"
#include "core/reports/TradeFigures.h"
#include "core/reports/TradeList.h"
#include "core/reports/TradeStore.h"
#include "ui/reports/BalanceCurveView.h"
#include "ui/reports/TradeDetailsPanel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

using namespace qvx;

namespace {

// Processor time of this process in seconds: the figure that other work on the machine does not
// change much.
double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

template <typename F> double medianMs(int rounds, F&& f) {
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int total = argc > 1 ? qMax(1, atoi(argv[1])) : 1000;
    const QString fixtures = QStringLiteral(QUORVEX_SHARED_FIXTURES);
    QList<QPair<QString, QByteArray>> pages;
    for (const QString& sub :
         {QStringLiteral("reports-en"), QStringLiteral("reports-ru"), QStringLiteral("reports-other")})
        for (const QString& path : ListReportFiles(fixtures + QLatin1Char('/') + sub))
            pages.append({QFileInfo(path).fileName(), readAll(path)});
    if (pages.isEmpty()) {
        std::fprintf(stderr, "No fixtures in %s\n", qPrintable(fixtures));
        return 1;
    }

    // 1. Reading the lists.
    const TradeTypeWords words;
    std::printf("Trade list read per page (median of 30):\n");
    qint64 rowsPerCycle = 0;
    for (const auto& [name, bytes] : pages) {
        size_t rows = 0;
        const double ms = medianMs(30, [&] { rows = readTradeList(bytes, words).rows.size(); });
        rowsPerCycle += qint64(rows);
        std::printf("  %-55s %9lld B %6zu rows %8.2f ms\n", qPrintable(name), qlonglong(bytes.size()), rows,
                    ms);
    }

    // N stored reports, their pages in the Report blob (the fixtures in turn).
    QTemporaryDir home;
    int dbErrors = 0;
    setDbErrorHandler([&dbErrors](const QString& e) {
        if (++dbErrors < 5) std::fprintf(stderr, "%s\n", qPrintable(e));
    });
    if (!RunStartup({home.path()}).ok) return 1;
    const ProjectPaths project = ProjectPaths::forName(app().UserDir, QStringLiteral("Bench"));
    OpenProject(project);
    qint64 pageBytes = 0, expectedRows = 0;
    {
        SqliteDb db(project.file);
        Transaction tx(db);
        auto st = db.prepare(QStringLiteral("insert into datarep (Name, Report) values (?, ?)"));
        for (int i = 0; i < total; ++i) {
            const auto& page = pages[i % pages.size()];
            st.reset();
            st.bindText(1, page.first).bindBlob(2, page.second);
            st.run();
            pageBytes += page.second.size();
        }
        tx.commit();
        expectedRows = rowsPerCycle * (total / pages.size());
        for (int i = 0; i < total % int(pages.size()); ++i)
            expectedRows += qint64(readTradeList(pages[i].second, words).rows.size());
    }
    // 2. The import's steps on the list of each of the N pages, in transactions of 50 pages.
    {
        SqliteDb db(project.file);
        TradeStore store(db);
        double readCpu = 0, storeCpu = 0, figuresCpu = 0;
        qint64 rows = 0;
        QElapsedTimer storeTime;
        storeTime.start();
        for (int first = 0; first < total; first += 50) {
            Transaction tx(db);
            for (int i = first; i < std::min(total, first + 50); ++i) {
                const QByteArray& page = pages[i % pages.size()].second;
                const double t0 = cpuSeconds();
                const TradeList list = readTradeList(page, words);
                const double t1 = cpuSeconds();
                (void)store.storeRows(1'000'000 + i, page, words);
                const double t2 = cpuSeconds();
                (void)tradeFigureValues(computeTradeFigures(list.rows));
                const double t3 = cpuSeconds();
                readCpu += t1 - t0;
                storeCpu += (t2 - t1) - (t1 - t0); // storeRows reads the list again
                figuresCpu += t3 - t2;
                rows += qint64(list.rows.size());
            }
            tx.commit();
        }
        const double wallS = storeTime.nsecsElapsed() / 1e9;
        std::printf("\nImport steps on the lists of %d pages (%lld rows), processor time: read %.2f s, store "
                    "the rows %.2f s, figures %.3f s; %.0f ns a row in all; wall %.2f s\n",
                    total, qlonglong(rows), readCpu, storeCpu, figuresCpu,
                    (readCpu + storeCpu + figuresCpu) * 1e9 / double(std::max<qint64>(rows, 1)), wallS);
        db.exec(QStringLiteral("DELETE FROM trades"));
    }

    // 3. The fill.
    QElapsedTimer fillTime;
    fillTime.start();
    const TradeFillResult fill = fillStoredTrades(project, app().SettingsFile);
    const double fillS = fillTime.nsecsElapsed() / 1e9;
    qint64 stored = 0;
    {
        SqliteDb db(project.file);
        auto st = db.prepare(QStringLiteral("select count(*) from trades"));
        st.step();
        stored = st.int64(0);
    }
    std::printf("\nFill of %d stored reports (%.1f MB of pages): %.2f s, %.1f reports/s, %lld trade rows "
                "(expected %lld), %d with a list, %d failed, %d database errors\n",
                total, pageBytes / 1e6, fillS, total / fillS, qlonglong(stored), qlonglong(expectedRows),
                fill.withList, fill.failed, dbErrors);

    // 4. Drawing a curve of 10,000 trades (open and close rows, a random walk of profits).
    std::vector<TradeRow> rows;
    QRandomGenerator random(7);
    double balance = 10000;
    qint64 time = 1'600'000'000;
    for (int i = 0; i < 10000; ++i) {
        TradeRow open;
        open.seq = 2 * i + 1;
        open.time = time;
        open.kind = TradeKind::Buy;
        open.order = i + 1;
        open.size = open.price = open.sl = open.tp = 1;
        open.profit = open.balance = std::nan("");
        TradeRow close = open;
        close.seq = open.seq + 1;
        close.time = time += 3600 + random.bounded(7200);
        close.kind = TradeKind::Close;
        close.profit = random.bounded(200.0) - 95.0;
        close.balance = balance += close.profit;
        rows.push_back(open);
        rows.push_back(close);
    }
    std::printf("\nDrawing a curve of 10,000 trades (median of 20):\n");
    for (const QSize size : {QSize(820, 300), QSize(1600, 600)}) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        const double buildMs = medianMs(20, [&] { (void)recordCurvePlot(rows); });
        const CurvePlot plot = recordCurvePlot(rows);
        const double whole = medianMs(20, [&] {
            QPainter p(&image);
            paintCurvePlot(p, image.rect(), plot, 0, 0);
        });
        const double span = plot.series[0].points.back().x() - plot.series[0].points.front().x();
        const double zoomed = medianMs(20, [&] {
            QPainter p(&image);
            const double x0 = plot.series[0].points.front().x() + span * 0.4;
            paintCurvePlot(p, image.rect(), plot, x0, x0 + span * 0.1);
        });
        std::printf(
            "  %4dx%-4d curve from the rows %6.2f ms, whole range %6.2f ms, a tenth zoomed %6.2f ms\n",
            size.width(), size.height(), buildMs, whole, zoomed);
    }
    return fill.failed == 0 && stored == expectedRows ? 0 : 1;
}
