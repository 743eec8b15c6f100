/*
 * Builds a BIFF8 workbook stream from an ExportTable and wraps it in an OLE compound file, the two
 * layers of an .xls file. Records accumulates little-endian records, each a type and a length
 * followed by data, with begin() reserving the length and end() filling it in.
 * buildXlsWorkbookStream writes the workbook globals (fonts, formats, a style and one directory
 * record per sheet) and then appends the worksheets, whose positions it computes in advance.
 * writeCompoundFile lays that stream out in 512-byte sectors with the allocation tables, header
 * and directory a reader needs; writeExport calls the two in that order.
 */
#include "core/table/XlsWriter.h"

#include "core/table/TableExport.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace qvx {

namespace {

// The largest data part one BIFF8 record may carry; longer texts are cut in cellText.
constexpr int kMaxRecordData = 8224;
// Rows and columns a BIFF8 sheet holds; the title row counts towards the rows, so each sheet
// carries 65535 data rows.
constexpr int kRowsPerSheet = 65536;
constexpr int kMaxColumns = 256;
// Indexes of the XF records written in buildXlsWorkbookStream: 0-14 are style XFs, 15 the plain
// cell format on font 0 and 16 the title format on the bold font 5.
constexpr quint16 kCellXf = 15;
constexpr quint16 kTitleXf = 16;

class Records {
public:
    QByteArray bytes;
    // Starts a record with its type and a zero length; end() must follow before the next begin(),
    // since only one start is remembered.
    void begin(quint16 type) {
        m_start = bytes.size();
        u16(type);
        u16(0);
    }
    // The length excludes the four header bytes, e.g. a record with 14 data bytes stores 14.
    void end() { qToLittleEndian<quint16>(quint16(bytes.size() - m_start - 4), bytes.data() + m_start + 2); }
    void u8(quint8 v) { bytes.append(char(v)); }
    void u16(quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        bytes.append(b, 2);
    }
    void u32(quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        bytes.append(b, 4);
    }
    void f64(double v) {
        char b[8];
        std::memcpy(b, &v, 8); // little-endian IEEE on every platform we build for
        bytes.append(b, 8);
    }
    // Characters of a string: one byte each when all fit in Latin-1, else UTF-16.
    void chars(const QString& s, bool compressed) {
        // Compressed keeps only the low byte of each character, so the caller must have checked
        // that every character fits Latin-1.
        if (compressed) {
            for (QChar c : s)
                u8(quint8(c.unicode()));
        } else {
            for (QChar c : s)
                u16(c.unicode());
        }
    }

private:
    qsizetype m_start = 0;
};

bool fitsLatin1(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 256; });
}

// A cell text cut to what one record holds.
QString cellText(const QString& s, bool& compressed) {
    // Nine bytes of a LABEL record go to row, column, format, length and flag, leaving room for
    // 8215 one-byte characters or 4107 UTF-16 ones.
    compressed = fitsLatin1(s);
    const int room = kMaxRecordData - 9;
    return s.left(compressed ? room : room / 2);
}

void bof(Records& r, quint16 kind) {
    // BOF record with the BIFF8 version and the given kind: 0x0005 for the workbook globals,
    // 0x0010 for a worksheet.
    r.begin(0x0809);
    r.u16(0x0600);
    r.u16(kind);
    r.u16(0x0DBB);
    r.u16(0x07CC);
    r.u32(0);
    r.u32(0x06);
    r.end();
}

void eof(Records& r) {
    r.begin(0x000A);
    r.end();
}

void font(Records& r, bool bold) {
    // FONT record: 10 points, weight 700 for bold or 400; the name follows as a length byte, a 0
    // flag for one byte per character, and the letters.
    r.begin(0x0031);
    r.u16(200);    // height in twips
    r.u16(0);      // attributes
    r.u16(0x7FFF); // automatic colour
    r.u16(bold ? 700 : 400);
    r.u16(0); // no super/subscript
    r.u8(0);  // no underline
    r.u8(0);  // family
    r.u8(0);  // charset
    r.u8(0);
    const QString name = QStringLiteral("Arial");
    r.u8(quint8(name.size()));
    r.u8(0);
    r.chars(name, true);
    r.end();
}

// XF record with the General number format; buildXlsWorkbookStream writes 15 style XFs first, so
// cell XFs start at kCellXf.
void xf(Records& r, quint16 fontIndex, bool style) {
    r.begin(0x00E0);
    r.u16(fontIndex);
    r.u16(0);                       // "General" number format
    r.u16(style ? 0xFFF5 : 0x0001); // locked; style XFs have no parent
    r.u8(0x20);                     // bottom aligned
    r.u8(0);
    r.u8(0);
    r.u8(style ? 0xF4 : 0x00);
    r.u32(0);
    r.u32(0);
    r.u16(0x20C0);
    r.end();
}

void label(Records& r, int row, int col, quint16 xfIndex, const QString& text) {
    bool compressed = true;
    const QString s = cellText(text, compressed);
    // LABEL record: the length in characters, then 0 for one byte per character or 1 for UTF-16,
    // then the characters.
    r.begin(0x0204);
    r.u16(quint16(row));
    r.u16(quint16(col));
    r.u16(xfIndex);
    r.u16(quint16(s.size()));
    r.u8(compressed ? 0 : 1);
    r.chars(s, compressed);
    r.end();
}

void number(Records& r, int row, int col, double v) {
    // NUMBER record: the value as an 8-byte double in the plain cell format.
    r.begin(0x0203);
    r.u16(quint16(row));
    r.u16(quint16(col));
    r.u16(kCellXf);
    r.f64(v);
    r.end();
}

} // namespace

namespace {

// One worksheet: the title row, then rows first..last-1 of the table.
QByteArray sheetStream(const ExportTable& table, int first, int last, bool selected) {
    const int columns = table.columnCount();
    Records w;
    bof(w, 0x0010);
    // The dimensions run from row 0 to one past the last row, counting the title row, and from
    // column 0 to columnCount; e.g. 10 data rows are recorded as 11.
    w.begin(0x0200); // dimensions
    w.u32(0);
    w.u32(quint32(last - first + 1));
    w.u16(0);
    w.u16(quint16(columns));
    w.u16(0);
    w.end();
    // The two option words differ only in the bit that marks the sheet as selected, which the
    // caller sets for the first sheet of the workbook alone.
    w.begin(0x023E); // sheet window
    w.u16(selected ? 0x06B6 : 0x06B4);
    w.u16(0);
    w.u16(0);
    w.u32(64);
    w.u16(0);
    w.u16(0);
    w.u32(0);
    w.end();
    for (int c = 0; c < columns; ++c)
        label(w, 0, c, kTitleXf, table.title(c));
    for (int r = first; r < last; ++r) {
        // Row 0 holds the titles, so table row first lands on sheet row 1.
        const int row = r - first + 1;
        for (int c = 0; c < columns; ++c) {
            double v = 0;
            // Number cells become NUMBER records; everything else, booleans included, becomes a
            // LABEL, and an empty text gets no record at all.
            if (table.number(r, c, v))
                number(w, row, c, v);
            else {
                const QString text = table.text(r, c);
                if (!text.isEmpty()) label(w, row, c, kCellXf, text);
            }
        }
    }
    eof(w);
    return std::move(w.bytes);
}

} // namespace

QByteArray buildXlsWorkbookStream(const ExportTable& table, QString* error) {
    const int dataRowsPerSheet = kRowsPerSheet - 1;
    // Rounded up and at least 1, so an empty table still gets a sheet with its titles; e.g. 70000
    // rows give two sheets, rows 0-65534 and 65535-69999.
    const int rowParts = std::max(1, (table.rowCount() + dataRowsPerSheet - 1) / dataRowsPerSheet);
    const std::vector<std::vector<int>> columnParts = columnGroups(table, kMaxColumns);
    // More than 65535 sheets are refused before anything is built.
    if (qint64(rowParts) * qint64(columnParts.size()) > 0xFFFF) {
        if (error) *error = QStringLiteral("The table needs more sheets than an XLS workbook holds.");
        return {};
    }

    Records g;
    bof(g, 0x0005);
    g.begin(0x0042); // code page: UTF-16
    g.u16(1200);
    g.end();
    g.begin(0x003D); // workbook window
    g.u16(0);
    g.u16(0);
    g.u16(0x4000);
    g.u16(0x2000);
    g.u16(0x0038);
    g.u16(0);
    g.u16(0);
    g.u16(1);
    g.u16(0x0258);
    g.end();
    for (int i = 0; i < 4; ++i)
        font(g, false);
    font(g, true); // index 5: titles (index 4 does not exist in BIFF)
    // 15 style XFs on font 0, then index 15 (kCellXf) on font 0 and index 16 (kTitleXf) on the
    // bold font 5.
    for (int i = 0; i < 15; ++i)
        xf(g, 0, true);
    xf(g, 0, false);
    xf(g, 5, false);
    g.begin(0x0293); // the built-in "Normal" style
    g.u16(0x8000);
    g.u8(0);
    g.u8(0xFF);
    g.end();

    // Sheet records first, so that their offsets are known for the sheet directory. Rows past a
    // sheet continue on the next ones; a table wider than a sheet continues on further sheets of
    // the same rows, each starting with the key column.
    std::vector<QByteArray> sheetStreams;
    // Row part is the outer loop: with 2 row parts and 2 column groups, Sheet1 and Sheet2 hold the
    // first rows' two groups and Sheet3 and Sheet4 the rest.
    for (int part = 0; part < rowParts; ++part) {
        const int first = part * dataRowsPerSheet;
        const int last = std::min(table.rowCount(), first + dataRowsPerSheet);
        for (const std::vector<int>& columns : columnParts)
            sheetStreams.push_back(
                sheetStream(ExportColumns(table, columns), first, last, sheetStreams.empty()));
    }
    const int sheets = int(sheetStreams.size());

    // Directory entries: their size is fixed, so the offsets can be computed before writing.
    std::vector<QString> names;
    qsizetype directorySize = 0;
    for (int s = 0; s < sheets; ++s) {
        names.push_back(QStringLiteral("Sheet%1").arg(s + 1));
        // Each BOUNDSHEET record is 4 header bytes, a 4-byte offset, visibility and type bytes, a
        // length and a flag byte, then one byte per character of the ASCII name.
        directorySize += 4 + 6 + 2 + names.back().size();
    }
    // Offsets count from the start of the workbook stream: the globals written so far, the
    // directory and the globals' 4-byte EOF all come before the first sheet.
    qsizetype offset = g.bytes.size() + directorySize + 4; // + EOF
    for (int s = 0; s < sheets; ++s) {
        g.begin(0x0085);
        g.u32(quint32(offset));
        g.u8(0);
        g.u8(0);
        g.u8(quint8(names[s].size()));
        g.u8(0);
        g.chars(names[s], true);
        g.end();
        offset += sheetStreams[s].size();
    }
    eof(g);
    QByteArray stream = std::move(g.bytes);
    for (const QByteArray& s : sheetStreams)
        stream.append(s);
    return stream;
}

namespace {

// Special FAT values: free, end of a chain, a FAT sector and a DIFAT sector; kNoStream marks an
// absent directory link.
constexpr quint32 kFreeSect = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSect = 0xFFFFFFFD;
constexpr quint32 kDifSect = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;
// 512-byte sectors and 64-byte mini sectors; a stream under 4096 bytes is kept in the mini stream.
constexpr int kSector = 512;
constexpr int kMiniSector = 64;
constexpr int kMiniCutoff = 4096;

void put32(QByteArray& b, qsizetype at, quint32 v) {
    qToLittleEndian(v, b.data() + at);
}

// A 128-byte directory entry: the UTF-16 name, its byte length with the terminator at 64, type at
// 66, colour at 67, no siblings, the child at 76, start sector and size at 116 and 120. Type 0
// makes an unused entry, zero apart from its links.
QByteArray directoryEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
    QByteArray e(128, '\0');
    if (type != 0) {
        for (int i = 0; i < name.size(); ++i)
            qToLittleEndian<quint16>(name[i].unicode(), e.data() + 2 * i);
        qToLittleEndian<quint16>(quint16((name.size() + 1) * 2), e.data() + 64);
        e[66] = char(type);
        e[67] = 1; // black
    }
    put32(e, 68, kNoStream);
    put32(e, 72, kNoStream);
    put32(e, 76, child);
    put32(e, 116, type != 0 ? start : 0);
    put32(e, 120, type != 0 ? size : 0);
    return e;
}

} // namespace

bool writeCompoundFile(QIODevice& out, const QByteArray& workbook) {
    const quint32 size = quint32(workbook.size());
    const bool mini = size < quint32(kMiniCutoff);

    // The sectors holding the stream (or, for a small one, the mini stream container).
    const quint32 miniSectors = mini ? (size + kMiniSector - 1) / kMiniSector : 0;
    // A small stream fills whole mini sectors inside the root entry's container, which itself
    // takes whole sectors; e.g. 3000 bytes make 47 mini sectors, 3008 container bytes, 6 sectors
    // and 1 mini FAT sector.
    const quint32 containerBytes = mini ? miniSectors * kMiniSector : size;
    const quint32 dataSectors = (containerBytes + kSector - 1) / kSector;
    const quint32 miniFatSectors = mini ? (miniSectors * 4 + kSector - 1) / kSector : 0;
    const quint32 dirSectors = 1;
    // The FAT must also cover its own sectors and the DIFAT's, so the counts are recomputed until
    // they stop changing: a FAT sector maps 128 sectors, the header lists 109 FAT sectors and each
    // DIFAT sector 127 more. E.g. 1,000,000 bytes need 1954 data sectors; 1956 in all give 16 FAT
    // sectors, 1971 still give 16, and the loop ends.
    quint32 fatSectors = 1, difatSectors = 0;
    for (;;) {
        const quint32 total = dataSectors + miniFatSectors + dirSectors + fatSectors + difatSectors;
        const quint32 fat = (total + 127) / 128;
        const quint32 difat = fat > 109 ? (fat - 109 + 126) / 127 : 0;
        if (fat == fatSectors && difat == difatSectors) break;
        fatSectors = fat;
        difatSectors = difat;
    }
    // Sector numbers count from the first sector after the header: data, mini FAT, directory, FAT,
    // then DIFAT, the order in which they are written.
    const quint32 miniFatStart = dataSectors;
    const quint32 dirStart = miniFatStart + miniFatSectors;
    const quint32 fatStart = dirStart + dirSectors;
    const quint32 difatStart = fatStart + fatSectors;
    const quint32 totalSectors = difatStart + difatSectors;

    // Every entry starts free (all 0xFF bytes); each region then gets a chain of consecutive
    // sectors ending in kEndOfChain.
    QByteArray fat(qsizetype(fatSectors) * kSector, '\xFF');
    auto chain = [&fat](quint32 first, quint32 count) {
        for (quint32 i = 0; i < count; ++i)
            put32(fat, qsizetype(first + i) * 4, i + 1 < count ? first + i + 1 : kEndOfChain);
    };
    chain(0, dataSectors);
    chain(miniFatStart, miniFatSectors);
    chain(dirStart, dirSectors);
    for (quint32 i = 0; i < fatSectors; ++i)
        put32(fat, qsizetype(fatStart + i) * 4, kFatSect);
    for (quint32 i = 0; i < difatSectors; ++i)
        put32(fat, qsizetype(difatStart + i) * 4, kDifSect);
    // Every sector the file uses must have a FAT entry.
    Q_ASSERT(totalSectors <= fatSectors * 128);

    QByteArray header(kSector, '\0');
    static const unsigned char sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(header.data(), sig, 8);
    // Minor version 0x3E, major version 3 for 512-byte sectors, byte order mark 0xFFFE, sector
    // shift 9 and mini sector shift 6.
    qToLittleEndian<quint16>(0x003E, header.data() + 24);
    qToLittleEndian<quint16>(0x0003, header.data() + 26);
    qToLittleEndian<quint16>(0xFFFE, header.data() + 28);
    qToLittleEndian<quint16>(9, header.data() + 30);
    qToLittleEndian<quint16>(6, header.data() + 32);
    // Counts and first sectors of the FAT, directory, mini FAT and DIFAT; an absent mini FAT or
    // DIFAT is marked end of chain.
    put32(header, 44, fatSectors);
    put32(header, 48, dirStart);
    put32(header, 56, kMiniCutoff);
    put32(header, 60, mini ? miniFatStart : kEndOfChain);
    put32(header, 64, miniFatSectors);
    put32(header, 68, difatSectors ? difatStart : kEndOfChain);
    put32(header, 72, difatSectors);
    // The header holds the first 109 FAT sector numbers, unused ones free.
    for (quint32 i = 0; i < 109; ++i)
        put32(header, 76 + i * 4, i < fatSectors ? fatStart + i : kFreeSect);

    QByteArray difat(qsizetype(difatSectors) * kSector, '\xFF');
    // FAT sectors past 109 are listed in DIFAT sectors, 127 each, e.g. FAT sector 236 is entry 0
    // of the second DIFAT sector; the last word of each points to the next DIFAT sector or ends
    // the chain.
    for (quint32 i = 109; i < fatSectors; ++i) {
        const quint32 k = i - 109;
        put32(difat, qsizetype(k / 127) * kSector + (k % 127) * 4, fatStart + i);
    }
    for (quint32 d = 0; d < difatSectors; ++d)
        put32(difat, qsizetype(d) * kSector + 127 * 4,
              d + 1 < difatSectors ? difatStart + d + 1 : kEndOfChain);

    QByteArray miniFat(qsizetype(miniFatSectors) * kSector, '\xFF');
    // The mini stream is one chain of consecutive mini sectors from 0; empty when the stream is
    // not small.
    for (quint32 i = 0; i < miniSectors; ++i)
        put32(miniFat, qsizetype(i) * 4, i + 1 < miniSectors ? i + 1 : kEndOfChain);

    QByteArray dir;
    dir +=
        directoryEntry(QStringLiteral("Root Entry"), 5, 1, mini ? 0 : kEndOfChain, mini ? containerBytes : 0);
    // Workbook starts at 0 either way, a mini sector in the container or a regular sector; its
    // size tells a reader which.
    dir += directoryEntry(QStringLiteral("Workbook"), 2, kNoStream, mini ? 0 : 0, size);
    // Two unused entries fill the directory sector: four entries of 128 bytes make 512.
    dir += directoryEntry(QString(), 0, kNoStream, 0, 0);
    dir += directoryEntry(QString(), 0, kNoStream, 0, 0);

    // Zeros fill the last data sector; for a small stream this also pads the container, whose
    // bytes are the workbook followed by zeros.
    QByteArray padding(qsizetype(dataSectors) * kSector - workbook.size(), '\0');
    // Written in sector order; empty parts such as an absent mini FAT or DIFAT are skipped, and a
    // short write returns false.
    const QByteArray* parts[] = {&header, &workbook, &padding, &miniFat, &dir, &fat, &difat};
    for (const QByteArray* part : parts)
        if (!part->isEmpty() && out.write(*part) != part->size()) return false;
    return true;
}

} // namespace qvx
