/*
 * Exports small and wide in-memory tables in each format through writeExport and exportToFile,
 * then checks the bytes directly (CSV, text, HTML, RTF) or reads XLS and XLSX files back through
 * test::readSpreadsheet. SampleTable carries quotes, semicolons, markup characters, braces, a
 * backslash, Cyrillic, a tab and CR LF so that each format's escaping shows. WideTable has
 * hundreds of columns with the id column second, to check how XLS and RTF split grids wider than
 * their column limits. Files go into one QTemporaryDir shared by all slots, each under its own
 * name, and reading tests skip when the spreadsheet reader is absent.
 */
#include "SpreadsheetReader.h"
#include "CoreTestSupport.h"

#include "core/table/TableExport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

namespace {

// A small table with the characters every format must escape.
class SampleTable : public ExportTable {
public:
    // The row count is public so the XLS test can grow the table past a sheet's row limit; the
    // Name cells repeat every three rows.
    int rows = 3;
    int rowCount() const override { return rows; }
    int columnCount() const override { return 3; }
    QString title(int c) const override {
        return QStringList{QStringLiteral("Name"), QStringLiteral("Profit"), QStringLiteral("Note")}[c];
    }
    QString text(int r, int c) const override {
        // Profit is r * 1.5 - 1, i.e. -1, 0.5 and 2 for rows 0 to 2, given as text here and as the
        // number below.
        if (c == 1) return QString::number(r * 1.5 - 1);
        if (c == 0)
            return QStringList{QStringLiteral("say \"hi\"; ok"), QStringLiteral("<b>&</b>"),
                               QStringLiteral("Тест {x}\\y")}[r % 3];
        // Only row 0 has a Note, holding a tab and CR LF; every other Note is empty.
        return r == 0 ? QStringLiteral("a\tb\r\nc") : QString();
    }
    // Only the Profit column reports a number; the others return false, so exporters write them as
    // text.
    bool number(int r, int c, double& v) const override {
        if (c != 1) return false;
        v = r * 1.5 - 1;
        return true;
    }
};

// A grid as wide as a project of many experts: "id" (not first, as a user may move it), then
// numbered columns whose cells are row * 1000 + column.
class WideTable : public ExportTable {
public:
    WideTable(int columns, int rows)
        : m_columns(columns)
        , m_rows(rows) {}
    int rowCount() const override { return m_rows; }
    int columnCount() const override { return m_columns; }
    // Column 1 is titled id and holds r + 1; every other column c is Var_c with cells r * 1000 +
    // c, so row 2 of column 5 is 2005.
    QString title(int c) const override {
        return c == 1 ? QStringLiteral("id") : QStringLiteral("Var_%1").arg(c);
    }
    QString text(int r, int c) const override { return QString::number(value(r, c)); }
    bool number(int r, int c, double& v) const override {
        v = value(r, c);
        return true;
    }
    // Only column 0 reports a width (145); the XLSX test expects it to appear as the first
    // column's width.
    int columnWidth(int c) const override { return c == 0 ? 145 : 0; }
    static double value(int r, int c) { return c == 1 ? r + 1 : r * 1000.0 + c; }

private:
    int m_columns, m_rows;
};

// Writes the table into an in-memory buffer and returns its bytes; a failure only logs the error,
// so the caller gets whatever was written.
QByteArray exported(ExportFormat format, const ExportTable& t) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    if (!writeExport(format, t, buffer, &error)) qWarning() << error;
    return buffer.data();
}

} // namespace

class TableExportTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // The rows of one sheet, after the number of sheets; {"SKIP"} without the reader.
    QJsonArray readXls(const QString& path, int sheet = 0) {
        const test::Spreadsheet read = test::readSpreadsheet(path, sheet);
        if (read.readerMissing) return QJsonArray{QStringLiteral("SKIP")};
        if (!read.ok) return {};
        // Prepending the sheet count shifts every row up by one: index 1 is the title row and
        // index 2 the first data row.
        QJsonArray out = read.rows;
        out.prepend(read.sheets);
        return out;
    }

private slots:
    void csvQuotesEverythingInWindows1251() {
        SampleTable t;
        const QByteArray bytes = exported(ExportFormat::Csv, t);
        // Decoding as windows-1251 makes the Cyrillic check below pass only if the text was
        // written in that code page.
        const QString text = QStringDecoder("windows-1251").decode(bytes);
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines[0], QStringLiteral("\"Name\";\"Profit\";\"Note\""));
        // Every field is quoted and an inner quote is doubled; the Note cell keeps its own CR LF,
        // which splits the line list right after a, tab, b.
        QCOMPARE(lines[1].left(26), QStringLiteral("\"say \"\"hi\"\"; ok\";\"-1\";\"a\tb"));
        QVERIFY(text.contains(QStringLiteral("\"Тест {x}\\y\";\"2\";\"\"")));
        QVERIFY(bytes.contains("\xD2\xE5\xF1\xF2")); // "Тест" in windows-1251
    }

    void textIsTabSeparatedWithCrLf() {
        SampleTable t;
        const QString text = QStringDecoder("windows-1251").decode(exported(ExportFormat::Text, t));
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 5); // title, three rows, empty after the last CR LF
        QCOMPARE(lines[0], QStringLiteral("Name\tProfit\tNote"));
        // In text export the cell's tab, CR and LF each become a space, so a, tab, b, CR LF, c
        // reads a b  c with two spaces.
        QCOMPARE(
            lines[1].split(QLatin1Char('\t')),
            (QStringList{QStringLiteral("say \"hi\"; ok"), QStringLiteral("-1"), QStringLiteral("a b  c")}));
        // Row 1 has an empty Note, so its line ends with the tab separator.
        QCOMPARE(lines[2], QStringLiteral("<b>&</b>\t0.5\t"));
    }

    void htmlAndRtfEscape() {
        SampleTable t;
        const QString html = QString::fromUtf8(exported(ExportFormat::Html, t));
        QVERIFY(html.contains(QStringLiteral("<th>Name</th><th>Profit</th><th>Note</th>")));
        QVERIFY(html.contains(QStringLiteral("<td>&lt;b&gt;&amp;&lt;/b&gt;</td>")));
        QVERIFY(html.contains(QStringLiteral("say &quot;hi&quot;; ok")));
        QVERIFY(!html.contains(QStringLiteral("<b>&</b>")));
        // All rows go into a single table element.
        QCOMPARE(html.count(QStringLiteral("<table")), 1);

        const QByteArray rtf = exported(ExportFormat::Rtf, t);
        QVERIFY(rtf.startsWith("{\\rtf1"));
        QVERIFY(rtf.contains("\\{x\\}\\\\y"));
        QVERIFY(rtf.contains("\\u1058?")); // Т
        QVERIFY(rtf.contains("a\\tab b\\line c"));
        // Each table row ends with \row: the title row plus three data rows.
        QCOMPARE(rtf.count("\\row"), 4);
        // Braces balance, so the document is well formed.
        int depth = 0;
        for (int i = 0; i < rtf.size(); ++i) {
            if (rtf[i] == '\\')
                ++i;
            else if (rtf[i] == '{')
                ++depth;
            else if (rtf[i] == '}')
                --depth;
            QVERIFY(depth >= 0);
        }
        QCOMPARE(depth, 0);
    }

    void xlsReadBackBySpreadsheetReader_data() {
        QTest::addColumn<int>("rows");
        QTest::newRow("small (mini stream)") << 3;
        // 70000 rows exceed what one XLS sheet holds, so the rows continue on a second sheet.
        QTest::newRow("large, two sheets") << 70000;
    }
    void xlsReadBackBySpreadsheetReader() {
        QFETCH(int, rows);
        SampleTable t;
        t.rows = rows;
        const QString path = m_dir.filePath(QStringLiteral("t%1.xls").arg(rows));
        QString error;
        QVERIFY2(exportToFile(ExportFormat::Xls, t, path, &error), qPrintable(error));
        const QJsonArray sheet = readXls(path);
        if (sheet == QJsonArray{QStringLiteral("SKIP")}) QSKIP(test::kSpreadsheetReaderMissing);
        QVERIFY(!sheet.isEmpty());
        // With its title row a sheet holds 65535 data rows; anything more needs a second sheet.
        QCOMPARE(sheet[0].toInt(), rows > 65535 ? 2 : 1);
        QCOMPARE(sheet[1].toArray(),
                 (QJsonArray{QStringLiteral("Name"), QStringLiteral("Profit"), QStringLiteral("Note")}));
        const QJsonArray first = sheet[2].toArray();
        QCOMPARE(first[0].toString(), QStringLiteral("say \"hi\"; ok"));
        QVERIFY(first[1].isDouble()); // numbers stay numbers
        QCOMPARE(first[1].toDouble(), -1.0);
        QCOMPARE(first[2].toString(), QStringLiteral("a\tb\r\nc"));
        // Index 4 is data row 2, holding the third Name.
        QCOMPARE(sheet[4].toArray()[0].toString(), QStringLiteral("Тест {x}\\y"));
        if (rows > 65535) {
            // The first sheet holds the sheet count plus 65536 rows: the title and 65535 data
            // rows.
            QCOMPARE(sheet.size(), 1 + 65536);
            const QJsonArray second = readXls(path, 1);
            // The second sheet repeats the title and holds the remaining 70000 - 65535 = 4465
            // rows; its last is row 69999 with Profit 69999 * 1.5 - 1.
            QCOMPARE(second.size(), 1 + 1 + rows - 65535);
            QCOMPARE(second.last().toArray()[1].toDouble(), (rows - 1) * 1.5 - 1);
        }
    }

    // A sheet holds 256 columns (XLS): the grid continues on further sheets of the same rows, each
    // starting with the id column so that rows can be matched; every column is there once.
    void xlsWideGridContinuesOnSheetsStartingWithId_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("sheets");
        // The first sheet holds 256 columns and each further sheet spends its first column on id,
        // adding 255: 257 needs two sheets, 360 fits in 256 + 255 = 511, and 600 needs three (up
        // to 766).
        QTest::newRow("fits one sheet") << 256 << 1;
        QTest::newRow("one more than fits") << 257 << 2;
        QTest::newRow("as wide as the fixtures' project") << 360 << 2;
        QTest::newRow("three sheets") << 600 << 3;
    }
    void xlsWideGridContinuesOnSheetsStartingWithId() {
        QFETCH(int, columns);
        QFETCH(int, sheets);
        const WideTable t(columns, 4);
        const QString path = m_dir.filePath(QStringLiteral("wide%1.xls").arg(columns));
        QString error;
        QVERIFY2(exportToFile(ExportFormat::Xls, t, path, &error), qPrintable(error));
        QStringList titles;
        for (int s = 0; s < sheets; ++s) {
            const QJsonArray sheet = readXls(path, s);
            if (sheet == QJsonArray{QStringLiteral("SKIP")}) QSKIP(test::kSpreadsheetReaderMissing);
            // Every sheet has the same rows: the sheet count, the title row and four data rows.
            QCOMPARE(sheet.size(), 1 + 1 + 4);
            QCOMPARE(sheet[0].toInt(), sheets);
            const QJsonArray head = sheet[1].toArray();
            QVERIFY(head.size() <= 256);
            // The first sheet starts with column 0 as the grid does; each later sheet starts with
            // id.
            QCOMPARE(head[0].toString(), s == 0 ? QStringLiteral("Var_0") : QStringLiteral("id"));
            for (int c = 0; c < head.size(); ++c) {
                const QString title = head[c].toString();
                // The leading id of a later sheet is skipped so each grid column is counted once.
                if (s > 0 && c == 0) continue;
                titles.append(title);
                // The grid column is taken from the title (id is column 1, Var_N is column N after
                // mid(4) drops Var_), and every cell must equal WideTable::value for it.
                const int column = title == QLatin1String("id") ? 1 : title.mid(4).toInt();
                for (int r = 0; r < 4; ++r)
                    QCOMPARE(sheet[2 + r].toArray()[c].toDouble(), WideTable::value(r, column));
            }
            // The id cells hold r + 1 on every later sheet, so its rows can be matched to the
            // first sheet's.
            if (s > 0)
                for (int r = 0; r < 4; ++r)
                    QCOMPARE(sheet[2 + r].toArray()[0].toDouble(), double(r + 1));
        }
        // The titles gathered over all sheets must equal the grid's titles in order, so no column
        // is dropped, repeated or moved.
        QCOMPARE(titles.size(), columns);
        for (int c = 0; c < columns; ++c)
            QCOMPARE(titles[c], t.title(c));
    }

    // Word processors take 63 columns in a table: a wider grid continues in further tables, each
    // starting with the id column.
    void rtfWideGridContinuesInTablesStartingWithId_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("tables");
        QTest::newRow("fits one table") << 63 << 1;
        QTest::newRow("one more than fits") << 64 << 2;
        // After the first table each further table adds 62 new columns beside id: 63 + 4 * 62 =
        // 311 is too few for 338 and 63 + 5 * 62 = 373 is enough, hence 6 tables.
        QTest::newRow("338 columns") << 338 << 6;
    }
    void rtfWideGridContinuesInTablesStartingWithId() {
        QFETCH(int, columns);
        QFETCH(int, tables);
        const WideTable t(columns, 2);
        const QString rtf = QString::fromLatin1(exported(ExportFormat::Rtf, t));
        // Each table: a title row (bold) and two rows, every row opened by \trowd.
        const QStringList rows = rtf.split(QStringLiteral("\\trowd")).mid(1);
        QCOMPARE(rows.size(), tables * 3);
        QStringList titles;
        for (int i = 0; i < rows.size(); ++i) {
            // \cell followed by a space does not match \cellx, and every row must define exactly
            // one \cellx per cell.
            const qsizetype cells = rows[i].count(QStringLiteral("\\cell "));
            QVERIFY2(cells <= 63 && rows[i].count(QStringLiteral("\\cellx")) == cells,
                     qPrintable(rows[i].left(200)));
            // Only title rows, every third piece, are searched for titles.
            if (i % 3 != 0) continue;
            // A title is bold: \b, a space, text up to the next backslash, then \b0.
            static const QRegularExpression title(QStringLiteral("\\\\b ([^\\\\]*)\\\\b0"));
            QStringList here;
            for (auto m = title.globalMatch(rows[i]); m.hasNext();)
                here.append(m.next().captured(1));
            QCOMPARE(qsizetype(cells), here.size());
            if (i > 0) {
                QCOMPARE(here.first(), QStringLiteral("id"));
                here.removeFirst();
                // The first data row of a later table starts with its id cell, 1.
                QVERIFY(rows[i + 1].contains(QStringLiteral("\\pard\\intbl 1\\cell ")));
            }
            titles += here;
        }
        QCOMPARE(titles.size(), columns);
        QCOMPARE(titles.last(), t.title(columns - 1));
    }

    // XLSX: numbers as numbers, texts escaped, the title row bold and frozen with an autofilter,
    // the grid's column widths, and no 256-column limit.
    void xlsxReadBackBySpreadsheetReader() {
        SampleTable t;
        const QString path = m_dir.filePath(QStringLiteral("t.xlsx"));
        QString error;
        QVERIFY2(exportToFile(ExportFormat::Xlsx, t, path, &error), qPrintable(error));
        const test::Spreadsheet read = test::readSpreadsheet(path);
        if (read.readerMissing) QSKIP(test::kSpreadsheetReaderMissing);
        QVERIFY(read.ok);
        QCOMPARE(read.sheets, 1);
        QCOMPARE(read.rows.size(), 4);
        QCOMPARE(read.rows[0].toArray(),
                 (QJsonArray{QStringLiteral("Name"), QStringLiteral("Profit"), QStringLiteral("Note")}));
        const QJsonArray first = read.rows[1].toArray();
        QCOMPARE(first[0].toString(), QStringLiteral("say \"hi\"; ok"));
        QVERIFY(first[1].isDouble());
        QCOMPARE(first[1].toDouble(), -1.0);
        QCOMPARE(first[2].toString(), QStringLiteral("a\tb\r\nc"));
        QCOMPARE(read.rows[2].toArray()[0].toString(), QStringLiteral("<b>&</b>"));
        QCOMPARE(read.rows[3].toArray()[0].toString(), QStringLiteral("Тест {x}\\y"));
        // The autofilter spans the title and three data rows over columns A to C.
        QCOMPARE(read.extra.value(QStringLiteral("autofilter")).toString(), QStringLiteral("A1:C4"));
        const QString xml = read.extra.value(QStringLiteral("sheetXml")).toString();
        // ySplit 1 with state frozen keeps the title row in view while scrolling.
        QVERIFY2(xml.contains(QStringLiteral("ySplit=\"1\"")) &&
                     xml.contains(QStringLiteral("state=\"frozen\"")),
                 qPrintable(xml));
        QVERIFY2(xml.contains(QStringLiteral("<c r=\"A1\" s=\"1\"")), qPrintable(xml)); // the bold format

        // 600 columns in one sheet show that XLSX is not split at 256 columns.
        const WideTable wide(600, 3);
        const QString widePath = m_dir.filePath(QStringLiteral("wide.xlsx"));
        QVERIFY2(exportToFile(ExportFormat::Xlsx, wide, widePath, &error), qPrintable(error));
        const test::Spreadsheet wideRead = test::readSpreadsheet(widePath);
        QCOMPARE(wideRead.sheets, 1);
        QCOMPARE(wideRead.rows[0].toArray().size(), 600);
        QCOMPARE(wideRead.rows[0].toArray()[599].toString(), QStringLiteral("Var_599"));
        // Index 3 is data row 2, so the last cell is 2 * 1000 + 599 = 2599.
        QCOMPARE(wideRead.rows[3].toArray()[599].toDouble(), WideTable::value(2, 599));
        const QString wideXml = wideRead.extra.value(QStringLiteral("sheetXml")).toString();
        // The 145 that columnWidth reports for column 0 appears as a width beginning with 20. on
        // the first col entry.
        QVERIFY2(wideXml.contains(QStringLiteral("<col min=\"1\" max=\"1\" width=\"20.")),
                 qPrintable(wideXml));
    }

    void failedExportLeavesNoFile() {
        SampleTable t;
        // missing-folder does not exist, so the file cannot be created; the export must fail with
        // a message and leave nothing at the path.
        const QString path = m_dir.filePath(QStringLiteral("missing-folder/out.csv"));
        QString error;
        QVERIFY(!exportToFile(ExportFormat::Csv, t, path, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFileInfo::exists(path));
    }
};

QTEST_GUILESS_MAIN(TableExportTest)
#include "tst_table_export.moc"
