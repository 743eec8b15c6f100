#pragma once
// The bytes of a Strategy Tester page as far as the parser needs them, their encoding, and the
// stored copy of a page with its chart reference pointed at the copied chart.

#include <QByteArray>
#include <QList>
#include <QString>

namespace qvx {

struct ReportPageText {
    QByteArray bytes;      // the page from its start to the end of the chart line (or the whole file)
    QByteArray encoding;   // the name the page is decoded with ("UTF-8", "windows-1251", ...)
    QString text;          // `bytes` decoded
    bool wholeFile = true; // false when the reading stopped at the chart line
    // No byte-order mark, no declared charset and not UTF-8: the encoding is the first of
    // fallbackPageEncodings(), and the parser may try the others.
    bool encodingGuessed = false;
};

// Reads `path` from its start through the first line at or after the "<body" line that holds the
// chart picture ("img src=" or an "<img" tag, any letter case); the lines after it are never read.
// Returns false with `error` set when the file cannot be opened or read.
bool readReportPage(const QString& path, ReportPageText& page, QString& error);

// The encoding of a page: its byte-order mark, else the charset of a meta tag of its head, else
// UTF-8 when the bytes are valid UTF-8, else windows-1251 (the Russian terminal's code page).
QByteArray detectPageEncoding(const QByteArray& bytes, bool* guessed = nullptr);
// The code pages of the known terminal languages, tried in this order on a page whose encoding is
// guessed: windows-1251 first, as always.
const QList<QByteArray>& fallbackPageEncodings();
QString decodePage(const QByteArray& bytes, const QByteArray& encoding);

// Position of `needle` (lower-case ASCII) in `haystack` ignoring ASCII letter case; -1 when absent.
qsizetype indexOfAsciiCaseless(const QByteArray& haystack, const char* needle, qsizetype from = 0);

// The page with the source of every <img> tag replaced by `chartName`, written in the page's own
// encoding; every other byte stays as it was.
QByteArray pointChartTo(const QByteArray& page, const QByteArray& encoding, const QString& chartName);

// A run of bytes of a page: [start, end).
struct ByteSpan {
    qsizetype start = 0;
    qsizetype end = 0;
};
// The value of every <img> tag's source, in page order: what pointChartTo replaces.
QList<ByteSpan> imageSources(const QByteArray& page);
// pointChartTo with the sources found before (the import finds them while the page before is
// written).
QByteArray pointChartTo(const QByteArray& page, const QList<ByteSpan>& sources, const QByteArray& encoding,
                        const QString& chartName);

// True when `bytes` start like a GIF picture.
bool looksLikeGif(const QByteArray& bytes);

} // namespace qvx
