#pragma once
// What the import of one report page needs before the database is touched: the page checked and
// parsed, its chart and its bytes read, its trade list read. ReportReadAhead does this for the next
// pages on a thread of its own while the current one is written, so the parse and the trade list
// cost the writes no time.

#include "core/reports/ReportPage.h"
#include "core/reports/ReportParser.h"
#include "core/reports/TradeList.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace qvx {

class TradeTypeWords;

// One file's bytes as read, or why they could not be.
struct ReadFile {
    bool done = false; // read (or tried); false: left for later
    bool ok = false;
    QByteArray bytes;
    QString error;
};

struct PreparedReport {
    QString path;
    bool listed = true;    // false: not there and no link either, passed over without a word
    QString notReadReason; // set when the path names no regular file: not parsed
    ParsedReport parsed;
    bool hasChart = false; // a file at the chart's path
    ReadFile chart;
    ReadFile page; // the whole page, for its copy and its trade list
    // Read from `page`: its trade list with the figures of the list, its encoding and where it
    // links its chart (what its copy points at the stored chart instead).
    TradeList trades;
    QList<QVariant> tradeFigures;
    QByteArray pageEncoding;
    QList<ByteSpan> imageSources;

    // Read now when not read ahead (a page too large to hold beside the one being written).
    void loadChart();
    void loadPage(const TradeTypeWords& words);
};

// Checks and parses `path`; a report's chart, page and trade list are read too when the files are
// small enough to be held ahead.
PreparedReport prepareReport(const QString& path, const ReportParser& parser, const TradeTypeWords& words);

// Prepares the files of an import ahead of the writer, in order, on a thread of its own, at most
// kDepth files ahead (so at most that many pages are held besides the one being written). The
// files, the parser and the words must outlive it; its destruction stops the thread after the
// file under way.
class ReportReadAhead {
public:
    ReportReadAhead(const QStringList& files, const ReportParser& parser, const TradeTypeWords& words);
    ~ReportReadAhead();
    ReportReadAhead(const ReportReadAhead&) = delete;
    ReportReadAhead& operator=(const ReportReadAhead&) = delete;

    // The preparation of the next file, in the order of the list (rethrows what preparing it threw).
    PreparedReport takeNext();

private:
    static constexpr size_t kDepth = 2;
    struct Prepared {
        PreparedReport report;
        std::exception_ptr failure;
    };
    void run();

    const QStringList& m_files;
    const ReportParser& m_parser;
    const TradeTypeWords& m_words;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Prepared> m_ready;
    bool m_stop = false;
    std::thread m_thread; // last: started once the members it uses exist
};

// The chart of a page: its path with the extension replaced by ".gif".
QString chartPathFor(const QString& reportPath);

} // namespace qvx
