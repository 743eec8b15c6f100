/*
 * Reads a Strategy Tester page in chunks only as far as the end of the line that holds the chart
 * picture after "<body", works out its encoding and decodes it. It also rewrites the page's image
 * sources to a new chart name. readReportPage searches the growing buffer with
 * indexOfAsciiCaseless and findChartMarker, then calls detectPageEncoding and decodePage on the
 * bytes it kept. detectPageEncoding tries a byte-order mark, then metaCharset, then isValidUtf8,
 * then the first fallback code page. imageSources finds the spans that pointChartTo replaces, so
 * the two must see the same bytes.
 */
#include "core/reports/ReportPage.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cctype>
#include <cstring>

namespace qvx {

namespace {

// Bytes read per step; reading stops at the first chunk whose bytes complete the chart line, so a
// large page is seldom read whole.
constexpr qint64 kChunk = 64 * 1024;

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// First chart line marker at or after `from`: "img src=" or an "<img" tag.
qsizetype findChartMarker(const QByteArray& bytes, qsizetype from) {
    // Either marker may come first, so the earlier of the two is taken; -1 only when neither
    // occurs.
    const qsizetype a = indexOfAsciiCaseless(bytes, "img src=", from);
    const qsizetype b = indexOfAsciiCaseless(bytes, "<img", from);
    if (a < 0) return b;
    if (b < 0) return a;
    return qMin(a, b);
}

// lastIndexOf looks backward from `at`: for "ab\n<body" and at = 3 the newline is at 2, so the
// line starts at 3; with no newline before it the line starts at 0.
qsizetype lineStart(const QByteArray& bytes, qsizetype at) {
    const qsizetype nl = bytes.lastIndexOf('\n', at);
    return nl < 0 ? 0 : nl + 1;
}

QByteArray metaCharset(const QByteArray& bytes) {
    // Only the head declares a charset; look no further than the body.
    qsizetype end = indexOfAsciiCaseless(bytes, "<body");
    // A page without "<body" is searched for a charset only in its first 16 KiB.
    if (end < 0) end = qMin<qsizetype>(bytes.size(), 16 * 1024);
    const QByteArray head = bytes.left(end);
    qsizetype at = indexOfAsciiCaseless(head, "charset=");
    while (at >= 0) {
        // Skips the 8 bytes of "charset=" and any quotes or white space, so
        // `charset="windows-1251"` yields windows-1251.
        qsizetype i = at + 8;
        while (i < head.size() && (head[i] == '"' || head[i] == '\'' || isSpace(head[i])))
            ++i;
        qsizetype j = i;
        while (j < head.size() && (std::isalnum(uchar(head[j])) || std::strchr("-_.:", head[j]) != nullptr))
            ++j;
        const QByteArray name = head.mid(i, j - i);
        // A name the decoder does not know is passed over and the next "charset=" is tried.
        if (!name.isEmpty() && QStringDecoder(name.constData()).isValid()) return name;
        at = indexOfAsciiCaseless(head, "charset=", at + 8);
    }
    return QByteArray();
}

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF), checked without
// decoding: pages run to megabytes.
bool isValidUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        unsigned char lo = 0x80, hi = 0xBF;
        // Lead bytes C0 and C1 would only start overlong forms, and F5 or more would exceed
        // U+10FFFF, so they fall to the rejecting branch.
        if (c >= 0xC2 && c <= 0xDF)
            extra = 1;
        else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            // E0 needs a second byte of at least A0 to avoid overlong forms, and ED one of at most
            // 9F to exclude surrogates; F0 and F4 narrow it the same way.
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else
            return false;
        // The last continuation byte would be at i + extra; e.g. n = 2, i = 0, extra = 2 runs past
        // the end.
        if (i + extra >= n) return false; // cut short
        if (p[i + 1] < lo || p[i + 1] > hi) return false;
        for (int k = 2; k <= extra; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

// Percent-encodes the two characters that would end a file name inside an URL.
QString urlSafe(const QString& name) {
    QString out = name;
    // '%' is escaped first so that the '%' of "%23" is not escaped again.
    out.replace(QLatin1Char('%'), QStringLiteral("%25"));
    out.replace(QLatin1Char('#'), QStringLiteral("%23"));
    return out;
}

} // namespace

qsizetype indexOfAsciiCaseless(const QByteArray& haystack, const char* needle, qsizetype from) {
    const qsizetype n = qsizetype(std::strlen(needle));
    const qsizetype size = haystack.size();
    // An empty needle or a negative start finds nothing.
    if (n == 0 || from < 0) return -1;
    const char* data = haystack.constData();
    const char first = needle[0];
    const char firstUpper = (first >= 'a' && first <= 'z') ? char(first - 'a' + 'A') : first;
    for (qsizetype i = from; i + n <= size; ++i) {
        if (first == firstUpper) {
            // Not a letter ("<img", "<body"): memchr skips to the next candidate.
            const void* hit = std::memchr(data + i, first, size_t(size - n + 1 - i));
            if (!hit) return -1;
            i = static_cast<const char*>(hit) - data;
        } else if (data[i] != first && data[i] != firstUpper) {
            continue;
        }
        qsizetype k = 1;
        // Only the haystack is lowered, so the needle must already be lower case.
        while (k < n && lowerAscii(data[i + k]) == needle[k])
            ++k;
        if (k == n) return i;
    }
    return -1;
}

bool readReportPage(const QString& path, ReportPageText& page, QString& error) {
    page = ReportPageText{};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    QByteArray& bytes = page.bytes;
    qsizetype bodyAt = -1, markerAt = -1;
    qsizetype bodyFrom = 0, markerFrom = 0; // where the next search starts
    while (true) {
        const QByteArray chunk = file.read(kChunk);
        // An empty chunk without an error is the end of the file, not a failure.
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError) {
            error = file.errorString();
            return false;
        }
        bytes += chunk;
        const bool atEnd = chunk.isEmpty() || file.atEnd();
        // A tag may straddle two chunks: the next search starts a few bytes back.
        const qsizetype overlap = qMax<qsizetype>(0, bytes.size() - 8);
        if (bodyAt < 0) {
            bodyAt = indexOfAsciiCaseless(bytes, "<body", bodyFrom);
            if (bodyAt < 0)
                bodyFrom = overlap;
            else
                markerFrom = lineStart(bytes, bodyAt); // the chart may share the body's line
        }
        if (bodyAt >= 0 && markerAt < 0) {
            markerAt = findChartMarker(bytes, markerFrom);
            // qMax keeps the search start from moving back before the body line.
            if (markerAt < 0) markerFrom = qMax(markerFrom, overlap);
        }
        if (markerAt >= 0) {
            // The chart line ends only at its newline; until that arrives reading goes on, and a
            // file ending without one is kept whole with wholeFile still true.
            const qsizetype nl = bytes.indexOf('\n', markerAt);
            if (nl >= 0) {
                bytes.truncate(nl + 1);
                page.wholeFile = false;
                break;
            }
        }
        if (atEnd) break;
    }
    // The encoding is judged only on the bytes kept, not on the unread rest of the file.
    page.encoding = detectPageEncoding(bytes, &page.encodingGuessed);
    page.text = decodePage(bytes, page.encoding);
    return true;
}

QByteArray detectPageEncoding(const QByteArray& bytes, bool* guessed) {
    if (guessed) *guessed = false;
    if (bytes.startsWith("\xEF\xBB\xBF")) return QByteArrayLiteral("UTF-8");
    if (bytes.startsWith("\xFF\xFE")) return QByteArrayLiteral("UTF-16LE");
    if (bytes.startsWith("\xFE\xFF")) return QByteArrayLiteral("UTF-16BE");
    if (const QByteArray meta = metaCharset(bytes); !meta.isEmpty()) return meta;
    if (isValidUtf8(bytes)) return QByteArrayLiteral("UTF-8");
    if (guessed) *guessed = true;
    // Only this last case marks the encoding as guessed.
    return fallbackPageEncodings().front();
}

const QList<QByteArray>& fallbackPageEncodings() {
    static const QList<QByteArray> encodings = {"windows-1251", "windows-1252", "windows-1250",
                                                "windows-1254", "Shift_JIS",    "GBK"};
    return encodings;
}

QString decodePage(const QByteArray& bytes, const QByteArray& encoding) {
    QStringDecoder decoder(encoding.constData());
    // An unknown encoding name decodes as windows-1251.
    if (!decoder.isValid()) decoder = QStringDecoder("windows-1251");
    // A byte-order mark is not part of the text.
    QString text = decoder.decode(bytes);
    // A byte-order mark can survive decoding as U+FEFF, which is stripped here.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

QList<ByteSpan> imageSources(const QByteArray& page) {
    QList<ByteSpan> sources;
    qsizetype tag = indexOfAsciiCaseless(page, "<img");
    while (tag >= 0) {
        qsizetype end = page.indexOf('>', tag);
        // A tag with no closing ">" runs to the end of the page.
        if (end < 0) end = page.size();
        // The src attribute inside this tag: after a space, "src", optional spaces, "=".
        qsizetype src = indexOfAsciiCaseless(page, "src", tag + 4);
        // "src" counts only after white space, so an attribute such as "data-src" is skipped.
        while (src >= 0 && src < end && !isSpace(page[src - 1]))
            src = indexOfAsciiCaseless(page, "src", src + 3);
        if (src >= 0 && src < end) {
            qsizetype i = src + 3;
            while (i < end && isSpace(page[i]))
                ++i;
            if (i < end && page[i] == '=') {
                ++i;
                while (i < end && isSpace(page[i]))
                    ++i;
                qsizetype valueStart = i, valueEnd = i;
                if (i < end && (page[i] == '"' || page[i] == '\'')) {
                    const char quote = page[i];
                    valueStart = i + 1;
                    valueEnd = page.indexOf(quote, valueStart);
                    // Setting the end before the start makes the check below drop this value.
                    if (valueEnd < 0 || valueEnd > end) valueEnd = valueStart - 1; // unbalanced: leave it
                } else {
                    while (valueEnd < end && !isSpace(page[valueEnd]))
                        ++valueEnd;
                }
                // An empty quoted value gives an empty span, which is still replaced.
                if (valueEnd >= valueStart) sources.append({valueStart, valueEnd});
            }
        }
        // The next tag is searched after this one's ">", so a tag's own text is never looked at
        // twice.
        tag = indexOfAsciiCaseless(page, "<img", end);
    }
    return sources;
}

QByteArray pointChartTo(const QByteArray& page, const QList<ByteSpan>& sources, const QByteArray& encoding,
                        const QString& chartName) {
    QStringEncoder encoder(encoding.constData());
    // An encoding the encoder does not know writes the name as UTF-8.
    if (!encoder.isValid()) encoder = QStringEncoder(QStringEncoder::Utf8);
    const QByteArray name = encoder.encode(urlSafe(chartName));
    QByteArray out;
    out.reserve(page.size() + 256);
    qsizetype copied = 0;
    for (const ByteSpan& source : sources) {
        // `copied` only moves forward, so the spans must be in page order and must not overlap, as
        // imageSources returns them.
        out.append(page.constData() + copied, source.start - copied);
        out.append(name);
        copied = source.end;
    }
    // Copies the bytes after the last replaced source unchanged.
    out.append(page.constData() + copied, page.size() - copied);
    return out;
}

QByteArray pointChartTo(const QByteArray& page, const QByteArray& encoding, const QString& chartName) {
    return pointChartTo(page, imageSources(page), encoding, chartName);
}

bool looksLikeGif(const QByteArray& bytes) {
    // Both GIF signatures are six bytes; anything shorter or different is not counted as a GIF.
    return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
}

} // namespace qvx
