/*
 * Reads the passes of a tester optimization report page, from a file or from bytes in memory, one
 * OptimizationLine at a time. open or openBytes parses the page head, up to the line holding the
 * graph picture, to check the page kind, take the run's fields and the picture's source, and
 * choose a decoder. The rest is then decoded in 64 KiB chunks into a text buffer. next() cuts each
 * <tr>...</tr> out of that buffer, and takePass turns a row whose first cell has a title into
 * seven results plus the title's inputs, noting problems for rows it rejects.
 */
#include "core/optimization/OptimizationPage.h"

#include "core/reports/ReportPage.h"
#include "core/reports/ReportParser.h"

namespace qvx {

namespace {

constexpr qint64 kChunk = 64 * 1024;
// A table row longer than this is no row of the tester's (a pass with thousands of inputs is far
// shorter): the reading stops rather than hold the rest of a broken file in memory.
constexpr qsizetype kLongestRow = 4 * 1024 * 1024;
constexpr int kRowProblemsKept = 20;

// Position of `needle` (lower-case ASCII) in `text` ignoring ASCII letter case, or -1.
qsizetype findCaseless(QStringView text, QLatin1StringView needle, qsizetype from) {
    const qsizetype n = needle.size();
    // Only A to Z are folded, so the needle must already be lower-case ASCII; a negative `from`
    // starts at 0.
    for (qsizetype i = qMax<qsizetype>(0, from); i + n <= text.size(); ++i) {
        qsizetype k = 0;
        for (; k < n; ++k) {
            char16_t c = text[i + k].unicode();
            if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
            if (c != char16_t(needle[k].unicode())) break;
        }
        if (k == n) return i;
    }
    return -1;
}

// A tag start: "<td" followed by white space or ">" (not "<tdx").
qsizetype findTag(QStringView text, QLatin1StringView tag, qsizetype from) {
    qsizetype at = findCaseless(text, tag, from);
    while (at >= 0) {
        const qsizetype after = at + tag.size();
        // A match that ends the text is accepted as a tag start. Longer names such as '<tdx' are
        // skipped, and the search resumes after the name.
        if (after >= text.size() || text[after] == u'>' || text[after].isSpace()) return at;
        at = findCaseless(text, tag, after);
    }
    return -1;
}

QString decodeEntities(QString text) {
    if (!text.contains(QLatin1Char('&'))) return text;
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&#39;"), QLatin1String("'"));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

// The text of a cell without the tags inside it ("<font><strong>..."), entities decoded.
QString cellText(QStringView inner) {
    QString out;
    out.reserve(inner.size());
    // Everything from '<' to '>' is dropped, so '<font>1.5</font>' yields '1.5'. Entities are
    // decoded only afterwards, so a decoded '<' cannot start a tag.
    bool inTag = false;
    for (QChar c : inner) {
        if (c == u'<')
            inTag = true;
        else if (c == u'>')
            inTag = false;
        else if (!inTag)
            out += c;
    }
    return decodeEntities(out).trimmed();
}

// Accepts ASCII digits only: '12' passes, while '-1', '1.0' and '' do not. This is what tells pass
// rows from the header row.
bool isWholeNumber(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

struct RowCells {
    QStringList texts;
    bool hasTitle = false;
    QString title;
};

// The cells of one row. The first cell's title holds the inputs, whose string values may hold
// quotes, "<" and ">" unescaped: its value runs to the last quote before the cell's end.
RowCells splitRow(QStringView row) {
    RowCells cells;
    qsizetype td = findTag(row, QLatin1String("<td"), 0);
    while (td >= 0) {
        // cellEnd is this cell's '</td' and nextTd is the start of the next cell.
        qsizetype cellEnd = findCaseless(row, QLatin1String("</td"), td + 3);
        const qsizetype nextTd = findTag(row, QLatin1String("<td"), td + 3);
        qsizetype tagEnd = row.indexOf(u'>', td);
        // Only the first cell is searched for a title, and only for a 'title=' inside its opening
        // tag, before the first '>'.
        if (cells.texts.isEmpty()) {
            const qsizetype title = findCaseless(row, QLatin1String("title="), td);
            if (title >= 0 && (tagEnd < 0 || title < tagEnd)) {
                cells.hasTitle = true;
                const qsizetype valueAt = title + 6;
                const QChar quote = valueAt < row.size() ? row[valueAt] : QChar();
                if (quote == u'"' || quote == u'\'') {
                    const qsizetype limit = cellEnd < 0 ? row.size() : cellEnd;
                    // The quoted value ends at the last matching quote before the cell's end, not
                    // the first, because input values may hold quotes. For example,
                    // title="a="x";b=1">5</td> gives a="x";b=1.
                    const qsizetype close = row.left(limit).lastIndexOf(quote);
                    if (close > valueAt) {
                        cells.title = row.mid(valueAt + 1, close - valueAt - 1).toString();
                        tagEnd = row.indexOf(u'>', close);
                    } else {
                        // Without a closing quote, the value is taken up to the tag's first '>'.
                        cells.title =
                            row.mid(valueAt + 1, qMax<qsizetype>(0, tagEnd - valueAt - 1)).toString();
                    }
                } else {
                    qsizetype end = valueAt;
                    while (end < row.size() && row[end] != u'>' && !row[end].isSpace())
                        ++end;
                    cells.title = row.mid(valueAt, end - valueAt).toString();
                }
                cells.title = decodeEntities(cells.title);
                // When the value held '>' or '</td', the tag really ends later, so the cell's end
                // is searched for again after it.
                if (cellEnd >= 0 && tagEnd > cellEnd)
                    cellEnd = findCaseless(row, QLatin1String("</td"), tagEnd);
            }
        }
        if (tagEnd < 0) break;
        qsizetype end = cellEnd;
        // A cell ends at its '</td', or at the next '<td' when it has no '</td'. In a row whose
        // first cell has no title, it also ends at the next '<td' when that comes first.
        if (end < 0 || (nextTd >= 0 && nextTd < end && !cells.hasTitle))
            end = nextTd < 0 ? row.size() : nextTd;
        if (end < tagEnd) end = tagEnd + 1;
        cells.texts.append(cellText(row.mid(tagEnd + 1, end - tagEnd - 1)));
        td = findTag(row, QLatin1String("<td"), qMax(end, tagEnd));
    }
    return cells;
}

// Returns the src of the first <img> tag, quoted or not. It is empty when there is no image, when
// the first src belongs to a later tag, or when a quote is never closed.
QString imgSource(const QString& text) {
    const qsizetype img = findTag(text, QLatin1String("<img"), 0);
    if (img < 0) return QString();
    const qsizetype end = text.indexOf(u'>', img);
    const qsizetype src = findCaseless(text, QLatin1String("src="), img);
    if (src < 0 || (end >= 0 && src > end)) return QString();
    qsizetype at = src + 4;
    if (at < text.size() && (text[at] == u'"' || text[at] == u'\'')) {
        const QChar quote = text[at];
        const qsizetype close = text.indexOf(quote, at + 1);
        return close < 0 ? QString() : text.mid(at + 1, close - at - 1);
    }
    qsizetype stop = at;
    while (stop < text.size() && text[stop] != u'>' && !text[stop].isSpace())
        ++stop;
    return text.mid(at, stop - at);
}

QString fieldValue(const ParsedReport& parsed, QLatin1StringView field) {
    for (const TSqlData& f : parsed.fields)
        if (f.Field == field) return f.Value;
    return QString();
}

} // namespace

OptimizationPageReader::OptimizationPageReader() = default;
OptimizationPageReader::~OptimizationPageReader() = default;

// readReportPage reads the head. The file is then opened again to stream the rest from where the
// head ended.
bool OptimizationPageReader::open(const QString& path, const ReportParser& parser) {
    ReportPageText page;
    QString error;
    if (!readReportPage(path, page, error)) {
        m_problem = QStringLiteral("cannot be read: ") + error;
        return false;
    }
    m_file = std::make_unique<QFile>(path);
    if (!m_file->open(QIODevice::ReadOnly)) {
        m_problem = QStringLiteral("cannot be read: ") + m_file->errorString();
        return false;
    }
    m_size = m_file->size();
    const qint64 headSize = page.bytes.size();
    const bool whole = page.wholeFile;
    if (!readHead(page.bytes, parser)) return false;
    // The passes follow the graph's line; a page without it is read again from its start.
    if (!whole && !m_file->seek(headSize)) {
        m_problem = QStringLiteral("cannot be read: ") + m_file->errorString();
        return false;
    }
    // m_read counts the bytes already taken, so percent() starts after the head. When the head was
    // the whole file, the unseeked file is read again from 0 and the passes are found in the full
    // text.
    m_read = whole ? 0 : headSize;
    return true;
}

bool OptimizationPageReader::openBytes(const QByteArray& bytes, const ReportParser& parser) {
    m_memory = bytes;
    m_size = bytes.size();
    // The head as the file reader would take it: through the line of the graph picture.
    qsizetype headEnd = bytes.size();
    bool whole = true;
    // Without <body>, or without an <img> followed by a line break, the head is the whole page and
    // the passes are read again from its start.
    const qsizetype body = indexOfAsciiCaseless(bytes, "<body");
    if (body >= 0) {
        const qsizetype img = indexOfAsciiCaseless(bytes, "<img", body);
        const qsizetype nl = img < 0 ? -1 : bytes.indexOf('\n', img);
        if (nl >= 0) headEnd = nl + 1, whole = false;
    }
    if (!readHead(bytes.left(headEnd), parser)) return false;
    m_memoryAt = m_read = whole ? 0 : headEnd;
    return true;
}

bool OptimizationPageReader::readHead(const QByteArray& headBytes, const ReportParser& parser) {
    ReportPageText page;
    page.bytes = headBytes;
    page.encoding = detectPageEncoding(headBytes, &page.encodingGuessed);
    page.text = decodePage(headBytes, page.encoding);
    const ParsedReport parsed = parser.parseGuessingEncoding(page, true);
    if (parsed.kind == ReportPageKind::Report) {
        m_problem = QStringLiteral("a single-test report, not an optimization report");
        return false;
    }
    if (parsed.kind != ReportPageKind::OptimizationReport) {
        m_problem = QStringLiteral("not an optimization report page (%1)").arg(parsed.problem);
        return false;
    }
    m_encoding = parsed.encoding;
    m_run.name = fieldValue(parsed, QLatin1String("Name"));
    m_run.server = fieldValue(parsed, QLatin1String("Server"));
    m_run.symbol = fieldValue(parsed, QLatin1String("Symbol"));
    m_run.period = fieldValue(parsed, QLatin1String("Period"));
    m_run.dateFrom = fieldValue(parsed, QLatin1String("DateFrom"));
    m_run.dateTo = fieldValue(parsed, QLatin1String("DateTo"));
    m_run.model = fieldValue(parsed, QLatin1String("Model"));
    m_run.deposit = fieldValue(parsed, QLatin1String("Deposit"));
    m_run.spread = fieldValue(parsed, QLatin1String("SpreadTester"));
    m_run.chartSource = imgSource(page.text);
    // The decoder keeps its state between chunks, so a multi-byte character split across two reads
    // is still decoded whole. An encoding name QStringDecoder does not know falls back to UTF-8.
    m_decoder = QStringDecoder(m_encoding.constData());
    if (!m_decoder.isValid()) m_decoder = QStringDecoder(QStringDecoder::Utf8);
    return true;
}

int OptimizationPageReader::percent() const {
    return m_size <= 0 ? 100 : int(qMin<qint64>(100, m_read * 100 / m_size));
}

bool OptimizationPageReader::fillBuffer() {
    if (m_inputEnded) return false;
    QByteArray chunk;
    if (m_file) {
        chunk = m_file->read(kChunk);
        if (chunk.isEmpty() && m_file->error() != QFileDevice::NoError) {
            m_problem = QStringLiteral("cannot be read: ") + m_file->errorString();
            m_inputEnded = true;
            return false;
        }
    } else {
        chunk = m_memory.mid(m_memoryAt, kChunk);
        m_memoryAt += chunk.size();
    }
    if (chunk.isEmpty()) {
        m_inputEnded = true;
        return false;
    }
    m_read += chunk.size();
    // The consumed text before m_at is dropped only when new data arrives, so m_at and the
    // positions found in the buffer stay consistent.
    if (m_at > 0) {
        m_buffer.remove(0, m_at);
        m_at = 0;
    }
    m_buffer += m_decoder.decode(chunk);
    return true;
}

void OptimizationPageReader::noteRow(const QString& problem) {
    ++m_rowProblemCount;
    if (m_rowProblems.size() < kRowProblemsKept) m_rowProblems.append(problem);
}

bool OptimizationPageReader::next(OptimizationLine& pass) {
    while (!m_tableEnded) {
        const QStringView text(m_buffer);
        const qsizetype tr = findTag(text, QLatin1String("<tr"), m_at);
        // The table's end is looked for only before the next row: searching the whole buffer for
        // every row would make a long page quadratic.
        const qsizetype tableEnd =
            m_started ? findCaseless(tr < 0 ? text : text.left(tr + 3), QLatin1String("</table"), m_at) : -1;
        if (tableEnd >= 0 && (tr < 0 || tableEnd < tr)) {
            m_tableEnded = true;
            m_at = tableEnd;
            return false;
        }
        const qsizetype trEnd = tr < 0 ? -1 : findCaseless(text, QLatin1String("</tr"), tr + 3);
        if (tr < 0 || trEnd < 0) {
            // A row whose start is found but not its end keeps being filled until more than 4 MiB
            // of text follows its start.
            if (tr >= 0 && m_buffer.size() - tr > kLongestRow) {
                m_problem = QStringLiteral("a table row runs over %1 MiB: the page is not read further")
                                .arg(kLongestRow / (1024 * 1024));
                return false;
            }
            // With no '<tr' in the buffer, all but the last 16 characters are marked as read. That
            // is enough to keep a '<tr' or '</table' cut at the chunk edge.
            if (tr < 0) m_at = qMax(m_at, m_buffer.size() - 16); // keep what may start a tag
            if (!fillBuffer()) return false;
            continue;
        }
        const QStringView row = text.mid(tr, trEnd - tr);
        m_at = trEnd + 4;
        if (takePass(row, pass)) return true;
    }
    return false;
}

bool OptimizationPageReader::takePass(QStringView row, OptimizationLine& pass) {
    const RowCells cells = splitRow(row);
    if (!cells.hasTitle) {
        // A row of at least seven cells whose first cell is not a number is the header row. An
        // untitled numbered row after it is noted as a problem, and other untitled rows are
        // ignored.
        if (cells.texts.size() >= 7 && !isWholeNumber(cells.texts.first())) {
            m_started = true; // the header row
        } else if (m_started && !cells.texts.isEmpty() && isWholeNumber(cells.texts.first())) {
            ++m_rows;
            noteRow(QStringLiteral("row %1 (pass %2): no inputs, the first cell has no title")
                        .arg(m_rows)
                        .arg(cells.texts.first()));
        }
        return false;
    }
    m_started = true;
    ++m_rows;
    if (cells.texts.size() < 7) {
        noteRow(QStringLiteral("row %1: %2 cells, a pass has 7").arg(m_rows).arg(cells.texts.size()));
        return false;
    }
    QString line;
    for (int i = 0; i < 7; ++i)
        line += cells.texts[i] + QLatin1Char('\t');
    // The title's ';'-separated pieces become further tab cells, and parseOptimizationLine keeps
    // those holding '=' as inputs. For example, the title 'a=1;b=2' gives the inputs a=1 and b=2.
    for (const QString& piece : cells.title.split(QLatin1Char(';')))
        line += piece + QLatin1Char('\t');
    pass = parseOptimizationLine(line, nullptr);
    if (pass.inputs.isEmpty()) {
        noteRow(QStringLiteral("row %1 (pass %2): its title holds no name=value input")
                    .arg(m_rows)
                    .arg(cells.texts.first()));
        return false;
    }
    return true;
}

} // namespace qvx
