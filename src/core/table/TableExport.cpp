/*
 * Turns an ExportTable into one of six file formats. The four text formats go through TextSink,
 * which collects characters in a QString and encodes them in chunks as Windows-1251 (CSV, text) or
 * UTF-8 (HTML, RTF) before writing them to the device; each writer builds its output there and
 * ends with flush(), whose result says whether every write was complete. XLS goes through
 * buildXlsWorkbookStream and writeCompoundFile, XLSX through writeXlsx. RecordSetExportTable maps
 * the table's rows and columns onto a RecordSet, and exportToFile wraps writeExport in a QSaveFile
 * so that a failed export leaves no partial file.
 */
#include "core/table/TableExport.h"

#include "core/table/RecordSet.h"
#include "core/table/XlsWriter.h"
#include "core/table/XlsxWriter.h"

#include <QSaveFile>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <numeric>

#include <unistd.h>

namespace qvx {

namespace {

// Writes in chunks, converting to the file's encoding.
class TextSink {
public:
    TextSink(QIODevice& out, bool cp1251)
        : m_out(out)
        , m_cp1251(cp1251) {
        // Without cp1251 the encoder stays default-constructed and invalid, so flush() writes
        // UTF-8; the same happens when the Windows-1251 codec cannot be created.
        if (cp1251) m_encoder = QStringEncoder("windows-1251");
    }
    TextSink& operator<<(QStringView s) {
        m_buffer += s;
        // The buffer is encoded and written once it passes 65536 characters, so the whole export
        // is never held as one string.
        if (m_buffer.size() > 1 << 16) flush();
        return *this;
    }
    // Used only for short fixed markup, so it skips the size check; the next QStringView append or
    // maybeFlush() catches up.
    TextSink& operator<<(QLatin1StringView s) {
        m_buffer += s;
        return *this;
    }
    // Writers that build cells in place append to the buffer directly, then call maybeFlush().
    QString& buffer() { return m_buffer; }
    void maybeFlush() {
        if (m_buffer.size() > 1 << 16) flush();
    }
    // Returns whether every write so far was complete: once a short write clears m_ok it stays
    // false, though later chunks are still written. An empty buffer writes nothing and just
    // reports m_ok.
    bool flush() {
        if (m_buffer.isEmpty()) return m_ok;
        QByteArray bytes;
        if (m_cp1251 && m_encoder.isValid()) {
            bytes = m_encoder.encode(m_buffer);
        } else {
            bytes = m_buffer.toUtf8();
        }
        if (m_out.write(bytes) != bytes.size()) m_ok = false;
        m_buffer.clear();
        return m_ok;
    }

private:
    QIODevice& m_out;
    bool m_cp1251;
    QStringEncoder m_encoder;
    QString m_buffer;
    bool m_ok = true;
};

// Doubles each quote and wraps the value in quotes, e.g. a"b becomes "a""b".
QString csvQuoted(QString s) {
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Appends one cell in place and returns where its text starts, so the caller can fix up
// characters inside it without a string per cell.
qsizetype appendCell(const ExportTable& t, int r, int c, QString& buf) {
    const qsizetype start = buf.size();
    t.appendText(r, c, buf);
    return start;
}

// Semicolon-separated, CRLF line ends, every field quoted, titles included; a line break inside a
// value stays inside its quotes.
bool writeCsv(const ExportTable& t, TextSink& out) {
    for (int c = 0; c < t.columnCount(); ++c) {
        if (c) out << QLatin1StringView(";");
        out << csvQuoted(t.title(c));
    }
    out << QLatin1StringView("\r\n");
    QString& buf = out.buffer();
    for (int r = 0; r < t.rowCount(); ++r) {
        for (int c = 0; c < t.columnCount(); ++c) {
            // The opening quote goes in before the cell so that appendCell's start points at the
            // value alone.
            buf += c ? QLatin1StringView(";\"") : QLatin1StringView("\"");
            const qsizetype start = appendCell(t, r, c, buf);
            // Only a cell containing a quote pays for a copy: the value is cut out and doubled
            // through csvQuoted, whose outer quotes are dropped because the buffer already has the
            // opening one and the closing one follows.
            if (buf.indexOf(QLatin1Char('"'), start) >= 0) {
                const QString cell = buf.mid(start);
                buf.truncate(start);
                buf += csvQuoted(cell).mid(1).chopped(1);
            }
            buf += QLatin1Char('"');
        }
        buf += QLatin1StringView("\r\n");
        // Checked once per row, so each chunk ends on a row boundary.
        out.maybeFlush();
    }
    return out.flush();
}

// One line per row: tabs and line breaks inside a value would break the format, so they
// become spaces.
QString textCell(QString s) {
    for (QChar& c : s)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
    return s;
}

// Tab-separated, CRLF line ends, no quoting; titles go through textCell and cells are cleaned in
// place in the buffer.
bool writeText(const ExportTable& t, TextSink& out) {
    for (int c = 0; c < t.columnCount(); ++c) {
        if (c) out << QLatin1StringView("\t");
        out << textCell(t.title(c));
    }
    out << QLatin1StringView("\r\n");
    QString& buf = out.buffer();
    for (int r = 0; r < t.rowCount(); ++r) {
        for (int c = 0; c < t.columnCount(); ++c) {
            if (c) buf += QLatin1Char('\t');
            const qsizetype start = appendCell(t, r, c, buf);
            // Scans only the characters this cell added, from start to the buffer's end.
            for (qsizetype i = start; i < buf.size(); ++i) {
                const QChar ch = buf.at(i);
                if (ch == QLatin1Char('\t') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
                    buf[i] = QLatin1Char(' ');
            }
        }
        buf += QLatin1StringView("\r\n");
        out.maybeFlush();
    }
    return out.flush();
}

QString htmlCell(const QString& s) {
    QString e = s.toHtmlEscaped();
    // The CRLF pair is replaced first so it becomes one <br>; a lone \n then gets its own, while a
    // lone \r is left as it is.
    e.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    e.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return e;
}

bool writeHtml(const ExportTable& t, TextSink& out) {
    out << QLatin1StringView("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
                             "<title>Quorvex</title>\r\n</head>\r\n<body>\r\n"
                             "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\r\n<tr>");
    for (int c = 0; c < t.columnCount(); ++c)
        out << QLatin1StringView("<th>") << htmlCell(t.title(c)) << QLatin1StringView("</th>");
    out << QLatin1StringView("</tr>\r\n");
    for (int r = 0; r < t.rowCount(); ++r) {
        out << QLatin1StringView("<tr>");
        for (int c = 0; c < t.columnCount(); ++c) {
            double v;
            // number() is called only to right-align numeric cells; the value is not used and the
            // cell shows its text.
            out << QLatin1StringView(t.number(r, c, v) ? "<td align=\"right\">" : "<td>")
                << htmlCell(t.text(r, c)) << QLatin1StringView("</td>");
        }
        out << QLatin1StringView("</tr>\r\n");
    }
    out << QLatin1StringView("</table>\r\n</body>\r\n</html>\r\n");
    return out.flush();
}

// RTF text: control characters escaped, everything beyond ASCII as \uN with a "?" fallback.
QString rtfText(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\line ");
        } else if (c == QLatin1Char('\r')) {
            continue;
        } else if (c == QLatin1Char('\t')) {
            out += QStringLiteral("\\tab ");
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1?").arg(qint16(u));
        }
    }
    return out;
}

// Word processors take at most 63 columns in a table: a wider grid continues in further tables,
// one after the other, each starting with the key column.
constexpr int kRtfMaxColumns = 63;

void writeRtfTable(const ExportTable& t, TextSink& out) {
    // Every RTF table row needs its own row definition, so this prefix is built once and repeated
    // before the title row and each data row. Each cell has single borders and a right edge 1400
    // twips past the previous one, e.g. three columns end at 1400, 2800 and 4200.
    QString rowStart = QStringLiteral("\\trowd\\trgaph60");
    for (int c = 0; c < t.columnCount(); ++c)
        rowStart +=
            QStringLiteral("\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx%1")
                .arg((c + 1) * 1400);
    out << rowStart << QLatin1StringView("\r\n");
    for (int c = 0; c < t.columnCount(); ++c)
        out << QLatin1StringView("\\pard\\intbl\\b ") << rtfText(t.title(c))
            << QLatin1StringView("\\b0\\cell ");
    out << QLatin1StringView("\\row\r\n");
    for (int r = 0; r < t.rowCount(); ++r) {
        out << rowStart << QLatin1StringView("\r\n");
        for (int c = 0; c < t.columnCount(); ++c)
            out << QLatin1StringView("\\pard\\intbl ") << rtfText(t.text(r, c))
                << QLatin1StringView("\\cell ");
        out << QLatin1StringView("\\row\r\n");
    }
}

bool writeRtf(const ExportTable& t, TextSink& out) {
    out << QLatin1StringView(
        "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs18\r\n");
    // With 63 columns or fewer this is one group of all columns, so the output is a single table.
    const std::vector<std::vector<int>> groups = columnGroups(t, kRtfMaxColumns);
    for (size_t g = 0; g < groups.size(); ++g) {
        if (g) out << QLatin1StringView("\\pard\\par\r\n"); // tables that touch would merge
        writeRtfTable(ExportColumns(t, groups[g]), out);
    }
    out << QLatin1StringView("}\r\n");
    return out.flush();
}

} // namespace

// The switch covers every enumerator; the empty string after it is reached only for a value
// outside the enum.
QString exportExtension(ExportFormat format) {
    switch (format) {
    case ExportFormat::Csv:
        return QStringLiteral(".csv");
    case ExportFormat::Xls:
        return QStringLiteral(".xls");
    case ExportFormat::Html:
        return QStringLiteral(".htm");
    case ExportFormat::Rtf:
        return QStringLiteral(".rtf");
    case ExportFormat::Text:
        return QStringLiteral(".txt");
    case ExportFormat::Xlsx:
        return QStringLiteral(".xlsx");
    }
    return QString();
}

std::optional<ExportFormat> exportFormatFromName(const QString& name) {
    // Surrounding spaces and case are ignored, so " HTM " yields Html; anything unrecognised
    // yields nullopt.
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("csv")) return ExportFormat::Csv;
    if (n == QLatin1String("xls")) return ExportFormat::Xls;
    if (n == QLatin1String("html") || n == QLatin1String("htm")) return ExportFormat::Html;
    if (n == QLatin1String("rtf")) return ExportFormat::Rtf;
    if (n == QLatin1String("txt") || n == QLatin1String("text")) return ExportFormat::Text;
    if (n == QLatin1String("xlsx")) return ExportFormat::Xlsx;
    return std::nullopt;
}

std::vector<std::vector<int>> columnGroups(const ExportTable& table, int width) {
    const int columns = table.columnCount();
    std::vector<int> all(static_cast<size_t>(columns));
    std::iota(all.begin(), all.end(), 0);
    // A table that fits, including one with no columns, is one group of all its columns in order.
    if (columns <= width) return {all};
    // Without a column titled id in any case, column 0 is the key; the first match wins.
    int key = 0;
    for (int c = 0; c < columns; ++c) {
        if (table.title(c).compare(QLatin1String("id"), Qt::CaseInsensitive) == 0) {
            key = c;
            break;
        }
    }
    // others holds every column except the key, in order; each group after the first takes the
    // next run of width-1 of them.
    std::vector<int> others;
    for (int c = 0; c < columns; ++c)
        if (c != key) others.push_back(c);
    // The first group keeps the grid's order when the key is among its columns.
    std::vector<std::vector<int>> groups;
    // When the key is within the first width columns, those columns are exactly the key plus
    // others[0..width-1), so in both branches the later groups start at others[width-1].
    if (key < width) {
        groups.emplace_back(all.begin(), all.begin() + width);
    } else {
        groups.push_back({key});
        groups.back().insert(groups.back().end(), others.begin(), others.begin() + (width - 1));
    }
    // Example with 300 columns, width 256 and key 0: the first group is columns 0-255, others has
    // 299 entries, and the loop adds {0, 256..299} taken from others[255] to others[298].
    for (size_t next = size_t(width - 1); next < others.size(); next += size_t(width - 1)) {
        groups.push_back({key});
        const size_t end = std::min(others.size(), next + size_t(width - 1));
        groups.back().insert(groups.back().end(), others.begin() + qsizetype(next),
                             others.begin() + qsizetype(end));
    }
    return groups;
}

// Row i and column j of this table read record rows[i] and record-set column columns[j].
RecordSetExportTable::RecordSetExportTable(const RecordSet& records, std::vector<int> rows,
                                           std::vector<int> columns)
    : m_records(records)
    , m_rows(std::move(rows))
    , m_columns(std::move(columns)) {}

QString RecordSetExportTable::title(int column) const {
    return m_records.column(m_columns[column]).name;
}

QString RecordSetExportTable::text(int row, int column) const {
    const int col = m_columns[column];
    const int rec = m_rows[row];
    // A non-null boolean shows as Y or N; a null one falls through to displayText like any other
    // column.
    if (m_records.column(col).isBool && !m_records.isNull(rec, col))
        return m_records.boolValue(rec, col) ? QStringLiteral("Y") : QStringLiteral("N");
    return m_records.displayText(rec, col);
}

// Same rule as text(), appended in place without a temporary string.
void RecordSetExportTable::appendText(int row, int column, QString& out) const {
    const int col = m_columns[column];
    const int rec = m_rows[row];
    if (m_records.column(col).isBool && !m_records.isNull(rec, col))
        out += m_records.boolValue(rec, col) ? QLatin1Char('Y') : QLatin1Char('N');
    else
        m_records.appendDisplayText(rec, col, out);
}

bool RecordSetExportTable::number(int row, int column, double& value) const {
    const int col = m_columns[column];
    const int rec = m_rows[row];
    const CellClass cls = m_records.cellClass(rec, col);
    // Only Integer and Real cells count as numbers; a boolean column is excluded even then, so its
    // cells stay Y/N texts in XLS and HTML.
    if (cls != CellClass::Integer && cls != CellClass::Real) return false;
    if (m_records.column(col).isBool) return false;
    value = m_records.number(rec, col);
    return true;
}

bool writeExport(ExportFormat format, const ExportTable& table, QIODevice& out, QString* error) {
    bool ok = false;
    switch (format) {
    // CSV and text are written in Windows-1251, HTML and RTF in UTF-8.
    case ExportFormat::Csv: {
        TextSink sink(out, true);
        ok = writeCsv(table, sink);
        break;
    }
    case ExportFormat::Text: {
        TextSink sink(out, true);
        ok = writeText(table, sink);
        break;
    }
    case ExportFormat::Html: {
        TextSink sink(out, false);
        ok = writeHtml(table, sink);
        break;
    }
    case ExportFormat::Rtf: {
        TextSink sink(out, false);
        ok = writeRtf(table, sink);
        break;
    }
    case ExportFormat::Xls: {
        QString why;
        // The whole workbook stream is built in memory before anything is written; an empty result
        // means it was refused, with the reason in why.
        const QByteArray workbook = buildXlsWorkbookStream(table, &why);
        if (workbook.isEmpty()) {
            if (error) *error = why;
            return false;
        }
        // Wraps the stream in the compound file container an .xls consists of.
        ok = writeCompoundFile(out, workbook);
        break;
    }
    case ExportFormat::Xlsx:
        ok = writeXlsx(table, out, error);
        break;
    }
    // A writer that failed without a message gets the device's error string; a message it already
    // set is kept.
    if (!ok && error && error->isEmpty()) *error = out.errorString();
    return ok;
}

bool exportToFile(ExportFormat format, const ExportTable& table, const QString& path, QString* error) {
    // QSaveFile writes to a temporary file and replaces path only on commit().
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    QString why;
    if (!writeExport(format, table, file, &why)) {
        // A write cut short by a full disk or a file-size limit leaves Qt without a reason ("Unknown
        // error"); one more byte straight to the file, which is dropped anyway, makes the system name it.
        if ((why.isEmpty() || why == file.errorString()) && file.handle() >= 0 &&
            ::write(file.handle(), "", 1) < 0)
            why = QString::fromLocal8Bit(std::strerror(errno));
        // The temporary file is dropped, leaving any existing file at path untouched.
        file.cancelWriting();
        if (error) *error = why.isEmpty() ? file.errorString() : why;
        return false;
    }
    // commit() can still fail, and then path is left as it was too.
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace qvx
