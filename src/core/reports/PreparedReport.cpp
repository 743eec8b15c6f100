/*
 * Readies report pages for the import. prepareReport checks the path, parses it and, for a report
 * page, reads its chart and its bytes when they are small. A file above the size limit is read
 * later, when the writer calls loadChart or loadPage. Each of those reads once, whatever the
 * outcome. ReportReadAhead runs prepareReport for each listed file on its own thread and hands the
 * results over in list order through a queue. A mutex and a condition variable guard the queue and
 * the stop flag.
 */
#include "core/reports/PreparedReport.h"

#include "core/reports/TradeFigures.h"
#include "core/reports/TradeTypeWords.h"

#include <QFile>
#include <QFileInfo>

namespace qvx {

namespace {

// Files up to this size are read ahead: two pages of this size held at once cost little, while a
// page of many megabytes is read only when its record is written, as its parse may take several
// times its size.
constexpr qint64 kReadAheadBytes = 8 * 1024 * 1024;

ReadFile readWholeFile(const QString& path) {
    ReadFile read;
    // Set before opening, so a failed open also counts as tried and is not repeated by loadChart
    // or loadPage.
    read.done = true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.error = file.errorString();
        return read;
    }
    read.bytes = file.readAll();
    read.ok = file.error() == QFileDevice::NoError;
    if (!read.ok) {
        read.error = file.errorString();
        // A failed read never leaves partial bytes beside ok == false.
        read.bytes.clear();
    }
    return read;
}

} // namespace

void PreparedReport::loadChart() {
    if (hasChart && !chart.done) chart = readWholeFile(chartPathFor(path));
}

void PreparedReport::loadPage(const TradeTypeWords& words) {
    if (page.done) return;
    page = readWholeFile(path);
    if (!page.ok) return;
    // Reached only on a good read; after a failed one, the trade list, figures, encoding and image
    // sources keep their defaults.
    trades = readTradeList(page.bytes, words);
    tradeFigures = tradeFigureValues(computeTradeFigures(trades.rows));
    pageEncoding = detectPageEncoding(page.bytes);
    imageSources = qvx::imageSources(page.bytes);
}

PreparedReport prepareReport(const QString& path, const ReportParser& parser, const TradeTypeWords& words) {
    PreparedReport prepared;
    prepared.path = path;
    // Only regular files are read: a pipe named *.htm would wait for a writer for ever. (A folder
    // goes on to fail as a file that cannot be read.)
    const QFileInfo info(path);
    if (!info.exists()) {
        // Only a dangling link (a loop or a missing target) stays listed with a reason; any other
        // vanished path is passed over silently.
        prepared.listed = info.isSymLink();
        prepared.notReadReason =
            info.isSymLink()
                ? QStringLiteral("a symbolic link that leads nowhere (a loop or a missing file): not read")
                : QStringLiteral("no longer there: not read");
        return prepared;
    }
    if (!info.isFile() && !info.isDir()) {
        prepared.notReadReason = QStringLiteral("not a regular file (a pipe, socket or device): not read");
        return prepared;
    }
    prepared.parsed = parser.parseFile(path);
    // Pages that are not reports return here, with neither chart nor page read.
    if (prepared.parsed.kind != ReportPageKind::Report) return prepared;
    const QFileInfo chartInfo(chartPathFor(path));
    prepared.hasChart = chartInfo.isFile();
    if (prepared.hasChart && chartInfo.size() <= kReadAheadBytes) prepared.loadChart();
    // With the limit at 8 MiB (8388608 bytes), a 5 MiB page is read now. A 20 MiB page keeps
    // page.done false until the writer calls loadPage.
    if (info.size() <= kReadAheadBytes) prepared.loadPage(words);
    return prepared;
}

ReportReadAhead::ReportReadAhead(const QStringList& files, const ReportParser& parser,
                                 const TradeTypeWords& words)
    : m_files(files)
    , m_parser(parser)
    , m_words(words)
    , m_thread([this] { run(); }) {}

ReportReadAhead::~ReportReadAhead() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    // m_stop is checked only before each file, so join waits for the file under way.
    m_thread.join();
}

void ReportReadAhead::run() {
    for (const QString& path : m_files) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // With kDepth 2, the worker pauses while two results wait, which keeps it at most two
            // files ahead of takeNext plus the one it is preparing.
            m_changed.wait(lock, [this] { return m_stop || m_ready.size() < kDepth; });
            if (m_stop) return;
        }
        Prepared prepared;
        try {
            prepared.report = prepareReport(path, m_parser, m_words);
        } catch (...) {
            // Kept so the exception is rethrown to the caller of takeNext, in its place in the
            // order.
            prepared.failure = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_ready.push_back(std::move(prepared));
        }
        m_changed.notify_all();
    }
}

PreparedReport ReportReadAhead::takeNext() {
    Prepared prepared;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_ready.empty(); });
        prepared = std::move(m_ready.front());
        m_ready.pop_front();
    }
    // Wakes run, which may be waiting for room in the queue.
    m_changed.notify_all();
    if (prepared.failure) std::rethrow_exception(prepared.failure);
    return std::move(prepared.report);
}

QString chartPathFor(const QString& reportPath) {
    const QFileInfo info(reportPath);
    // completeBaseName drops only the last suffix, so "/r/a.b.htm" gives "/r/a.b.gif".
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".gif");
}

} // namespace qvx
