// Imports N report pages (default 1000) made from the real fixtures, each varied so that none is a
// duplicate, into a new project, and prints reports per second, peak memory, the I/O floor of the
// same pages (read page and chart, write the page copy, store both as blobs, one transaction per
// report, no parsing), the same I/O committed in batches as the import commits, the processor time
// of each, the same batched I/O with the trade rows the import stores, the parse time per page, and
// whether the cost per report grows with the table. Then the
// cost of new pages in a large project: 200 small generated pages of one expert (same profit,
// other inputs, pages that spill past a database page) into an empty project, the same expert's G
// other pages (default 10,000), and 200 new pages into that project.
// Usage: bench_import [N] [G]

#include "core/app/Startup.h"
#include "core/base/AppState.h"
#include "core/base/DbErrors.h"
#include "core/db/Sqlite.h"
#include "core/project/ProjectDb.h"
#include "core/reports/ReportImport.h"
#include "core/reports/ReportPage.h"
#include "core/reports/ReportParser.h"
#include "core/reports/TradeStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

using namespace qvx;

namespace {

struct Source {
    QString name;
    QByteArray page;
    QByteArray chart; // empty when the tester left none
};

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

// Changes the total net profit of the page so that page i is a record of its own.
QByteArray varied(const QByteArray& page, int i) {
    static const QList<QByteArray> labels = {
        "Total net profit", QStringEncoder("windows-1251").encode(QStringLiteral("Чистая прибыль"))};
    for (const QByteArray& label : labels) {
        qsizetype q = page.indexOf(label);
        if (q < 0) continue;
        q += label.size();
        while (q >= 0 && q + 1 < page.size()) {
            const qsizetype gt = page.indexOf('>', q);
            if (gt < 0) return page;
            const char c = page[gt + 1];
            if (c == '-' || (c >= '0' && c <= '9')) {
                qsizetype end = gt + 1;
                while (end < page.size() &&
                       (page[end] == '-' || page[end] == '.' || (page[end] >= '0' && page[end] <= '9')))
                    ++end;
                const double value = page.mid(gt + 1, end - gt - 1).toDouble();
                QByteArray out = page;
                out.replace(gt + 1, end - gt - 1, QByteArray::number(value + i * 0.01, 'f', 2));
                return out;
            }
            q = gt + 1;
        }
    }
    return page;
}

// CPU time of this process in ns: on a machine shared with other work it shows the cost that the
// wall time hides behind waiting for a core or for the disk.
qint64 cpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

long peakMemoryKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The floor: what any import of these pages must do, without parsing or checking anything.
void storeWithoutParsing(SqliteDb& db, const QString& folder, const QString& page, int n) {
    const QByteArray bytes = readAll(page);
    const QString chartPath = chartPathFor(page);
    const QByteArray chart = QFileInfo(chartPath).isFile() ? readAll(chartPath) : QByteArray();
    const QString copy = folder + QStringLiteral("floor_%1.htm").arg(n);
    writeAll(copy, bytes);
    Transaction tx(db);
    auto st = db.prepare(
        QStringLiteral("insert into datarep (Name, Screen, Report) values (:Name, :Screen, :Report)"));
    st.bindText(":Name", QString::number(n));
    if (chart.isEmpty())
        st.bindNull(st.parameterIndex(":Screen"));
    else
        st.bindBlob(":Screen", chart);
    if (bytes.size() <= 1024 * 1024)
        st.bindBlob(":Report", bytes);
    else
        st.bindNull(st.parameterIndex(":Report"));
    st.run();
    tx.commit();
}

// The same I/O committed in batches of about a quarter second, as the import commits: copies
// written without a sync of their own, one flush of the file system and one commit per batch.
// With `trades`, each page's trade rows are stored too, from a list read before the clock runs:
// what storing the rows the import must keep costs on top of the I/O.
struct BatchedFloor {
    SqliteDb& db;
    QString folder;
    std::optional<Transaction> tx;
    QElapsedTimer age;
    std::optional<TradeStore> tradeStore;

    void store(const QString& page, int n, const TradeList* trades = nullptr) {
        const QByteArray bytes = readAll(page);
        const QString chartPath = chartPathFor(page);
        const QByteArray chart = QFileInfo(chartPath).isFile() ? readAll(chartPath) : QByteArray();
        const QString copy = folder + QStringLiteral("floor_%1.htm").arg(n);
        QFile part(copy + QStringLiteral(".part"));
        if (part.open(QIODevice::WriteOnly)) part.write(bytes);
        part.close();
        std::rename(QFile::encodeName(copy + QStringLiteral(".part")).constData(),
                    QFile::encodeName(copy).constData());
        if (!tx) {
            tx.emplace(db);
            age.start();
        }
        auto st = db.prepare(QStringLiteral("insert into datarep (Name, Screen, Report) values (?, ?, ?)"));
        st.bindText(1, QString::number(n));
        if (chart.isEmpty())
            st.bindNull(2);
        else
            st.bindBlob(2, chart);
        if (bytes.size() <= 1024 * 1024)
            st.bindBlob(3, bytes);
        else
            st.bindNull(3);
        st.run();
        if (trades) {
            if (!tradeStore) tradeStore.emplace(db);
            tradeStore->storeRows(db.lastInsertId(), *trades);
        }
        if (age.elapsed() >= 250) finish();
    }
    void finish() {
        if (!tx) return;
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        if (fd >= 0) {
            ::syncfs(fd);
            ::close(fd);
        }
        tx->commit();
        tx.reset();
    }
};

// A small page of one expert: the hand-made page with its own inputs and about 24 KB of trade
// rows, so the stored page runs past a database page as real pages do.
QByteArray smallPage(int seed) {
    static const QByteArray base = [] {
        QByteArray page = readAll(QStringLiteral(QUORVEX_TEST_FIXTURES "/reports/en_super_model.htm"));
        QByteArray rows;
        for (int i = 0; rows.size() < 24 * 1024; ++i)
            rows += "<tr align=right><td>" + QByteArray::number(i) +
                    "</td><td class=msdate>2013.01.02 10:00</td><td>buy</td><td>1</td><td class=mspt>0.10"
                    "</td><td>1.30000</td></tr>\r\n";
        page.replace("</body>", rows + "</body>");
        return page;
    }();
    QByteArray page = base;
    const qsizetype at = page.indexOf("Parameters</td><td colspan=4>") + 29;
    const qsizetype end = page.indexOf("</td>", at);
    page.replace(at, end - at,
                 "Lots=0.1; TakeProfit=" + QByteArray::number(50 + seed % 100) + "; StopLoss=" +
                     QByteArray::number(seed / 100) + "; Seed=" + QByteArray::number(seed) + "; ");
    return page;
}

// Imports pages seeds [from, to) in runs of 200; returns the seconds taken.
double importSmallPages(ReportImporter& importer, int from, int to, ReportImportResult& all) {
    QTemporaryDir corpus;
    double seconds = 0;
    for (int start = from; start < to; start += 200) {
        QStringList files;
        for (int i = start; i < qMin(to, start + 200); ++i) {
            const QString path = corpus.filePath(QStringLiteral("s%1.htm").arg(i));
            writeAll(path, smallPage(i));
            files.append(path);
        }
        QElapsedTimer t;
        t.start();
        const ReportImportResult r = importer.importFiles(files);
        seconds += t.nsecsElapsed() / 1e9;
        all.files += r.files;
        for (const QString& f : files)
            QFile::remove(f);
    }
    return seconds;
}

// New pages into an empty project and into one of `grown` reports of the same expert.
void growthCase(int grown) {
    const ProjectPaths empty = ProjectPaths::forName(app().UserDir, QStringLiteral("GrowthEmpty"));
    const ProjectPaths big = ProjectPaths::forName(app().UserDir, QStringLiteral("GrowthBig"));
    OpenProject(empty);
    OpenProject(big);
    const int fresh = 200;
    ReportImportResult all;
    ReportImporter intoEmpty(empty, app().SettingsFile);
    const double emptyS = importSmallPages(intoEmpty, grown, grown + fresh, all);
    ReportImporter intoBig(big, app().SettingsFile);
    QElapsedTimer fill;
    fill.start();
    importSmallPages(intoBig, 0, grown, all);
    const double fillS = fill.nsecsElapsed() / 1e9;
    const double bigS = importSmallPages(intoBig, grown, grown + fresh, all);
    // The same pages again: all duplicates, found through the index.
    ReportImportResult again;
    const double againS = importSmallPages(intoBig, grown, grown + fresh, again);
    std::printf("\nNew pages into a large project (%d B pages of one expert, same profit):\n",
                int(smallPage(0).size()));
    std::printf("  %d reports stored in %.1f s (%.2f ms a report)\n", grown, fillS, fillS * 1000 / grown);
    std::printf("  %d new pages into an empty project: %.2f s (%.2f ms a page)\n", fresh, emptyS,
                emptyS * 1000 / fresh);
    std::printf("  the same %d pages into the %d-report project: %.2f s (%.2f ms a page), ratio %.2f\n",
                fresh, grown, bigS, bigS * 1000 / fresh, bigS / emptyS);
    std::printf("  the same %d pages again (all duplicates): %.2f s, %d duplicates\n", fresh, againS,
                again.duplicates());
    std::printf("  imported %d, failed %d\n", all.imported(), all.failures());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int total = argc > 1 ? qMax(1, atoi(argv[1])) : 1000;
    const int grown = argc > 2 ? qMax(0, atoi(argv[2])) : 10000;
    const QString fixtures = QStringLiteral(QUORVEX_SHARED_FIXTURES);
    QList<Source> sources;
    for (const QString& sub : {QStringLiteral("reports-en"), QStringLiteral("reports-ru")}) {
        for (const QString& path : ListReportFiles(fixtures + QLatin1Char('/') + sub)) {
            const QString chart = chartPathFor(path);
            sources.append({QFileInfo(path).fileName(), readAll(path),
                            QFileInfo(chart).isFile() ? readAll(chart) : QByteArray()});
        }
    }
    if (sources.isEmpty()) {
        std::fprintf(stderr, "No fixtures in %s\n", qPrintable(fixtures));
        return 1;
    }

    QTemporaryDir home;
    int dbErrors = 0;
    setDbErrorHandler([&dbErrors](const QString&) { ++dbErrors; });
    if (!RunStartup({home.path()}).ok) return 1;
    const ProjectPaths project = ProjectPaths::forName(app().UserDir, QStringLiteral("Bench"));
    const ProjectPaths floorProject = ProjectPaths::forName(app().UserDir, QStringLiteral("Floor"));
    const ProjectPaths batchedProject = ProjectPaths::forName(app().UserDir, QStringLiteral("FloorBatched"));
    const ProjectPaths tradesProject = ProjectPaths::forName(app().UserDir, QStringLiteral("FloorTrades"));
    OpenProject(project);
    OpenProject(floorProject);
    OpenProject(batchedProject);
    OpenProject(tradesProject);
    std::vector<TradeList> sourceTrades;
    const TradeTypeWords words = TradeTypeWords::fromSettings(app().SettingsFile);
    for (const Source& s : sources)
        sourceTrades.push_back(readTradeList(s.page, words));
    app().setProject(project.name, project.file);

    // Parse cost per page, pages as they are.
    const ReportParser parser = ReportParser::fromSettings(app().SettingsFile);
    std::printf("Parse time per page (file read up to the chart line, decode, all fields):\n");
    QTemporaryDir parseDir;
    QList<double> parseTimes;
    for (const Source& s : sources) {
        const QString path = parseDir.filePath(s.name);
        writeAll(path, s.page);
        QElapsedTimer t;
        t.start();
        const int rounds = 200;
        qsizetype read = 0;
        for (int r = 0; r < rounds; ++r) {
            ReportPageText text;
            QString error;
            readReportPage(path, text, error);
            read = text.bytes.size();
            parser.parsePage(text);
        }
        const double us = t.nsecsElapsed() / 1000.0 / rounds;
        parseTimes.append(us);
        std::printf("  %-55s %9lld B page, %6lld B read, %7.1f us\n", qPrintable(s.name),
                    qlonglong(s.page.size()), qlonglong(read), us);
    }
    std::sort(parseTimes.begin(), parseTimes.end());
    std::printf("  median %.1f us, slowest %.1f us\n\n", parseTimes[parseTimes.size() / 2],
                parseTimes.back());

    // The import and the floor over the same pages, in batches so the corpus never fills the disk.
    ReportImporter importer(project, app().SettingsFile);
    SqliteDb floorDb(floorProject.file);
    const QString floorFolder = floorProject.folder + QStringLiteral("/Reports/");
    const int batch = 100;
    SqliteDb batchedDb(batchedProject.file);
    BatchedFloor batched{batchedDb, batchedProject.folder + QStringLiteral("/Reports/"), {}, {}, {}};
    SqliteDb tradesDb(tradesProject.file);
    BatchedFloor withTrades{tradesDb, tradesProject.folder + QStringLiteral("/Reports/"), {}, {}, {}};
    qint64 importNs = 0, floorNs = 0, batchedNs = 0, tradesNs = 0, bytesIn = 0;
    qint64 importCpuNs = 0, floorCpuNs = 0, batchedCpuNs = 0, tradesCpuNs = 0, tradeRowsStored = 0;
    QList<double> perBatchMs;
    ReportImportResult all;
    QTemporaryDir corpus;
    for (int start = 0; start < total; start += batch) {
        QStringList files;
        for (int i = start; i < qMin(total, start + batch); ++i) {
            const Source& s = sources[i % sources.size()];
            const QString path = corpus.filePath(QStringLiteral("r%1.htm").arg(i));
            const QByteArray page = varied(s.page, i / int(sources.size()) + 1);
            writeAll(path, page);
            bytesIn += page.size();
            if (!s.chart.isEmpty()) writeAll(chartPathFor(path), s.chart);
            files.append(path);
        }
        QElapsedTimer t;
        const bool floorFirst = (start / batch) % 2 == 0;
        auto runFloor = [&] {
            t.start();
            const qint64 cpu = cpuNs();
            for (int k = 0; k < files.size(); ++k)
                storeWithoutParsing(floorDb, floorFolder, files[k], start + k);
            floorNs += t.nsecsElapsed();
            floorCpuNs += cpuNs() - cpu;
        };
        auto runBatched = [&] {
            t.start();
            const qint64 cpu = cpuNs();
            for (int k = 0; k < files.size(); ++k)
                batched.store(files[k], start + k);
            batched.finish();
            batchedNs += t.nsecsElapsed();
            batchedCpuNs += cpuNs() - cpu;
        };
        auto runWithTrades = [&] {
            t.start();
            const qint64 cpu = cpuNs();
            for (int k = 0; k < files.size(); ++k) {
                const TradeList& list = sourceTrades[size_t((start + k) % sources.size())];
                withTrades.store(files[k], start + k, &list);
                tradeRowsStored += qint64(list.rows.size());
            }
            withTrades.finish();
            tradesNs += t.nsecsElapsed();
            tradesCpuNs += cpuNs() - cpu;
        };
        if (floorFirst) runFloor();
        if (floorFirst) runBatched();
        if (floorFirst) runWithTrades();
        t.start();
        const qint64 cpu = cpuNs();
        const ReportImportResult r = importer.importFiles(files);
        const qint64 ns = t.nsecsElapsed();
        importNs += ns;
        importCpuNs += cpuNs() - cpu;
        perBatchMs.append(ns / 1e6 / files.size());
        all.files += r.files;
        if (!floorFirst) runWithTrades();
        if (!floorFirst) runBatched();
        if (!floorFirst) runFloor();
        for (const QString& f : files) {
            QFile::remove(f);
            QFile::remove(chartPathFor(f));
        }
    }

    const double importS = importNs / 1e9, floorS = floorNs / 1e9;
    std::printf("Imported %d of %d pages (%d duplicates, %d failed, %d database errors), %.1f MB of pages\n",
                all.imported(), total, all.duplicates(), all.failures(), dbErrors, bytesIn / 1e6);
    std::printf("Import:    %8.2f s  %8.1f reports/s\n", importS, total / importS);
    std::printf(
        "I/O floor: %8.2f s  %8.1f reports/s  (read page and chart, write the page copy, both blobs,\n"
        "                                 one transaction per report, no parsing)\n",
        floorS, total / floorS);
    const double batchedS = batchedNs / 1e9;
    std::printf("Batched floor: %8.2f s  %8.1f reports/s  (the same I/O, one flush and commit per batch of\n"
                "                                 about 250 ms, as the import commits)\n",
                batchedS, total / batchedS);
    const double tradesS = tradesNs / 1e9;
    std::printf(
        "Batched floor with trade rows: %8.2f s  (the same, plus the %lld trade rows the import stores,\n"
        "                                 read before the clock runs)\n",
        tradesS, qlonglong(tradeRowsStored));
    std::printf(
        "Import / floor: %.2f   Import / batched floor: %.2f   Import / batched floor with trade rows: "
        "%.2f\n",
        importS / floorS, importS / batchedS, importS / tradesS);
    std::printf(
        "CPU time: import %.2f s, floor %.2f s, batched floor %.2f s, with trade rows %.2f s; import / "
        "floor %.2f, import / batched floor %.2f, import / batched floor with trade rows %.2f\n",
        importCpuNs / 1e9, floorCpuNs / 1e9, batchedCpuNs / 1e9, tradesCpuNs / 1e9,
        double(importCpuNs) / floorCpuNs, double(importCpuNs) / batchedCpuNs,
        double(importCpuNs) / tradesCpuNs);
    const int tenth = qMax(1, int(perBatchMs.size()) / 10);
    double first = 0, last = 0;
    for (int k = 0; k < tenth; ++k) {
        first += perBatchMs[k];
        last += perBatchMs[perBatchMs.size() - 1 - k];
    }
    std::printf("Per report: first %d batches %.2f ms, last %d batches %.2f ms (table of %d records)\n",
                tenth, first / tenth, tenth, last / tenth, all.imported());
    std::printf("Peak memory (VmHWM): %.1f MB\n", peakMemoryKiB() / 1024.0);
    if (grown > 0) growthCase(grown);
    return all.failures() == 0 ? 0 : 1;
}
