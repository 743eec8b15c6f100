/*
 * Checks the report parser that turns Strategy Tester HTML pages into field/value records, input
 * lists and detection results such as language, code page and page kind. The helpers build one
 * parser from the seeded keyword table, lazily and shared by every slot, and produce synthetic
 * pages: a small UTF-8 page fed straight to parsePage, or a full page in one language's code page
 * written to a temporary file. The data-driven slots then exercise value treatment, number
 * recognition, shared real pages, one generated page per seeded language, label-search rules,
 * encoding detection, bad and cut-off input, memory and read-length bounds, chart image rewriting
 * and the field mask table read from settings. Each slot stands alone; nothing a slot does changes
 * the shared parser.
 */
#include "CoreTestSupport.h"

#include "core/project/ProjectDb.h"
#include "core/reports/ReportKeywords.h"
#include "core/reports/ReportPage.h"
#include "core/reports/ReportParser.h"
#include "core/reports/ReportValues.h"

#include <QFile>
#include <QHash>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using namespace qvx;

namespace {

// Builds one TFieldMask per seeded keyword row, splitting the row's pattern at '|' into
// alternatives in their written order, so a pattern "A<|B<" gives the mask list {"A<", "B<"}.
// Later checks depend on that order, since the parser lets a later alternative decide and since
// trimming to the first two alternatives keeps only English and Russian.
QList<TFieldMask> seededMasks() {
    QList<TFieldMask> masks;
    for (const ReportKeyword& row : seededReportFields())
        masks.append({QString::fromUtf8(row.field), QString::fromUtf8(row.pattern).split(QLatin1Char('|'))});
    return masks;
}

// A function-local static, so the parser and its masks are built once, on the first call from any
// slot, and every later call returns that same object. Because it is const, no slot can change it;
// a slot that needs a different table builds its own ReportParser.
const ReportParser& seededParser() {
    static const ReportParser parser(seededMasks(), QStringLiteral("Strategy Tester"));
    return parser;
}

// Linear scan in which the first field with that name wins. When the field is absent it returns a
// marker text rather than an empty string, so an expected empty value, such as an empty
// SpreadTester, only passes when the field really exists with no value.
QString valueOf(const ParsedReport& parsed, const QString& field) {
    for (const TSqlData& f : parsed.fields)
        if (f.Field == field) return f.Value;
    return QStringLiteral("<no field %1>").arg(field);
}

// Fills a ReportPageText whose bytes, encoding name and decoded text all agree as UTF-8, so
// parsePage is tested without file reading or encoding detection taking part.
ParsedReport parseText(const ReportParser& parser, const QString& html) {
    ReportPageText page;
    page.bytes = html.toUtf8();
    page.encoding = "UTF-8";
    page.text = html;
    return parser.parsePage(page);
}

// A page with the tester's head and the given body rows.
QString testerPage(const QString& rows) {
    // The title carries the "Strategy Tester" text the shared parser is built with, and the rows
    // sit between the opening body tag and a trailing img line, the same layout the generated
    // language pages use.
    return QStringLiteral("<html><head><title>Strategy Tester: X</title></head>\n<body>\n") + rows +
           QStringLiteral("\n<img src=\"x.gif\">\n</body></html>\n");
}

// A page as the tester writes it, with the labels of one seeded language, in that language's code
// page and without a charset declaration.
QByteArray languagePage(const ReportLanguage& language, const QString& periodName, const QString& modelText,
                        const QByteArray& encoding) {
    // Maps each seeded field name to this language's label for it. chop(1) drops one trailing
    // character, so every seeded label is expected to end in exactly that one marker character.
    QHash<QString, QString> label; // field -> label without its "<"
    const auto fields = seededReportFields();
    // Field f of the seeded table is paired with labels[f] of the language, so the language's
    // label array must follow the field table's order and hold at least as many entries.
    for (qsizetype f = 0; f < qsizetype(fields.size()); ++f) {
        QString text = QString::fromUtf8(language.labels[f]);
        text.chop(1);
        label.insert(QString::fromUtf8(fields[f].field), text);
    }
    // For a two-part label such as "Largest:profit trade", group yields "Largest" (the text before
    // the first colon) and cell yields "profit trade". A label without a colon gives its whole
    // text as group and an empty cell.
    const auto group = [&](const char* field) { return label.value(field).section(':', 0, 0); };
    const auto cell = [&](const char* field) { return label.value(field).section(':', 1); };
    // One tester row of up to three label/value pairs. The last pair defaults to empty, so rows
    // with two pairs, or with blank cells, come out in the same six-cell shape.
    const auto row = [](const QString& a, const QString& b, const QString& c, const QString& d,
                        const QString& e = {}, const QString& f = {}) {
        return QStringLiteral(
                   "<tr align=left><td>%1</td><td align=right>%2</td><td>%3</td><td align=right>%4</td>"
                   "<td>%5</td><td align=right>%6</td></tr>\r\n")
            .arg(a, b, c, d, e, f);
    };
    // A row whose first cell spans two columns and holds only the group word, followed by two
    // pairs whose labels hold only the cell part. The parser has to join the group with each cell
    // label to match a two-part mask.
    const auto groupRow = [](const QString& g, const QString& a, const QString& b, const QString& c,
                             const QString& d) {
        return QStringLiteral(
                   "<tr align=left><td colspan=2 align=right>%1</td><td>%2</td><td align=right>%3</td>"
                   "<td>%4</td><td align=right>%5</td></tr>\r\n")
            .arg(g, a, b, c, d);
    };
    // A two-column label cell beside a four-column value cell, used for the Symbol, Period, Model
    // and Settings rows.
    const auto wide = [](const QString& a, const QString& b) {
        return QStringLiteral("<tr align=left><td colspan=2>%1</td><td colspan=4>%2</td></tr>\r\n").arg(a, b);
    };
    // The expert name and the server line are plain bold divs, not labelled rows. The expected
    // Name=Demo and Server=Broker-Demo (Build 1441) come from these divs.
    QString html = QStringLiteral(
        "<html>\r\n<head>\r\n<title>Strategy Tester: Demo</title>\r\n</head>\r\n"
        "<body topmargin=1 marginheight=1>\r\n<div align=center>\r\n"
        "<div style=\"font: 20pt Times New Roman\"><b>Strategy Tester Report</b></div>\r\n"
        "<div style=\"font: 16pt Times New Roman\"><b>Demo</b></div>\r\n"
        "<div style=\"font: 10pt Times New Roman\"><b>Broker-Demo (Build 1441)</b></div><br>\r\n"
        "<table width=820 cellspacing=1 cellpadding=3 border=0>\r\n");
    html += wide(label["Symbol"], QStringLiteral("EURUSD (Euro vs US Dollar)"));
    // The period name is followed by two spaces, the bar dates, then the test range in brackets.
    // The expected DateFrom 2020-01-01 and DateTo 2020-04-01 come from the bracketed range, not
    // from the bar dates.
    html += wide(label["Period"],
                 periodName +
                     QStringLiteral("  2020.01.02 00:00 - 2020.03.31 23:55    (2020.01.01 - 2020.04.01)"));
    html += wide(label["Model"], modelText);
    // The trailing "; " leaves nothing after the last separator, so the expected inputs are
    // exactly Lots=0.1 and Mode=2.
    html += wide(label["Settings"], QStringLiteral("Lots=0.1; Mode=2; "));
    html += row(label["Bars"], "1000", label["Ticks"], "200000", label["Quality"], "90.00%");
    // A row with a single pair; the empty third and fourth cells, plus the defaulted fifth and
    // sixth, must not be taken as labels or values.
    html += row(label["Errors"], "3", "", "");
    // The spread label sits in the third pair after an empty second pair, so the parser has to
    // find a label wherever it appears in the row, not at a fixed column.
    html += row(label["Deposit"], "10000.00", "", "", label["SpreadTester"], "20");
    html +=
        row(label["TotalProfit"], "500.00", label["GrossProfit"], "1500.00", label["GrossLoss"], "-1000.00");
    html += row(label["ProfitFactor"], "1.50", label["ExpectedPayoff"], "5.00");
    // Two combined cells in opposite order: "300.00 (2.90%)" gives MaxDrawdown 300.00 and
    // MaxDrawdownPerc 2.90, while "3.10% (280.00)" gives RelDrawdownPerc 3.10 and RelDrawdown
    // 280.00.
    html += row(label["AbsDrowdown"], "100.00", label["MaxDrawdown"], "300.00 (2.90%)", label["RelDrawdown"],
                "3.10% (280.00)");
    // Each "count (percent%)" cell feeds two fields, for example "40 (45.00%)" gives ShortWon 40
    // and ShortWonPerc 45.00.
    html += row(label["Trades"], "100", label["ShortWon"], "40 (45.00%)", label["LongWon"], "60 (55.00%)");
    // The row opens with an empty label and value, as the tester writes this second line of the
    // trade counts.
    html += row("", "", label["ProfitTrades"], "52 (52.00%)", label["LossTrades"], "48 (48.00%)");
    html += groupRow(group("LargestProfitTrade"), cell("LargestProfitTrade"), "90.00",
                     cell("LargestLossTrade"), "-70.00");
    html += groupRow(group("AverageProfitTrade"), cell("AverageProfitTrade"), "30.00",
                     cell("AverageLossTrade"), "-20.00");
    // "6 (400.00)" splits into MaxConsWins 6 and MaxConsWinsProfit 400.00; "5 (-300.00)" keeps its
    // minus sign for MaxConsLossesProfit.
    html += groupRow(group("MaxConsWins"), cell("MaxConsWins"), "6 (400.00)", cell("MaxConsLosses"),
                     "5 (-300.00)");
    html += groupRow(group("AverageConsWins"), cell("AverageConsWins"), "3", cell("AverageConsLosses"), "2");
    html += QStringLiteral(
        "</table>\r\n<img src=\"Demo.gif\" width=820 height=200 border=0 alt=\"Graph\"><br>\r\n"
        "</div></body></html>\r\n");
    // The page is encoded in the named code page and carries no charset declaration, so the parser
    // has to work the code page out from the bytes. languagePages then compares its answer with
    // this same name.
    QStringEncoder encoder(encoding.constData());
    return encoder.encode(html);
}
} // namespace

// QtTest runs each private slot as a test, and a slot named X_data supplies the rows for slot X.
class ReportParserTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a field name, the raw cell text and the value treatReportValue must return
    // for that field, covering symbol trimming, period codes, date ranges, combined cells, numeric
    // clean-up and model names.
    void treatments_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("expected");
        // The same period text with and without a bracketed test range. DateFrom and DateTo prefer
        // the bracketed range and fall back to the bar dates, turning "2013.01.02" into
        // "2013-01-02".
        const QString period =
            QStringLiteral("1 Hour (H1) 2013.01.02 00:00 - 2013.12.30 23:00 (2013.01.01 - 2013.12.31)");
        const QString noRange = QStringLiteral("1 Hour (H1) 2013.01.02 00:00 - 2013.12.30 23:00");
        // A symbol keeps only the text before its bracketed description. A symbol without a
        // description, including one ending in "+", is kept whole.
        QTest::newRow("symbol") << "Symbol"
                                << "EURUSD (Euro vs US Dollar)"
                                << "EURUSD";
        QTest::newRow("symbol without description") << "Symbol"
                                                    << "XAUUSD+"
                                                    << "XAUUSD+";
        QTest::newRow("period") << "Period" << period << "H1";
        QTest::newRow("from, test range") << "DateFrom" << period << "2013-01-01";
        QTest::newRow("to, test range") << "DateTo" << period << "2013-12-31";
        QTest::newRow("from, bars only") << "DateFrom" << noRange << "2013-01-02";
        QTest::newRow("to, bars only") << "DateTo" << noRange << "2013-12-30";
        QTest::newRow("max drawdown") << "MaxDrawdown"
                                      << "1234.56 (12.34%)"
                                      << "1234.56";
        QTest::newRow("max drawdown %") << "MaxDrawdownPerc"
                                        << "1234.56 (12.34%)"
                                        << "12.34";
        QTest::newRow("relative %") << "RelDrawdownPerc"
                                    << "12.34% (1234.56)"
                                    << "12.34";
        QTest::newRow("relative") << "RelDrawdown"
                                  << "12.34% (1234.56)"
                                  << "1234.56";
        QTest::newRow("cons losses money") << "MaxConsLossesProfit"
                                           << "12 (-933.56)"
                                           << "-933.56";
        // Spaces inside a number are removed, so "12 345" becomes 12345.
        QTest::newRow("bars with spaces") << "Bars"
                                          << "12 345"
                                          << "12345";
        // For a numeric field, an empty cell, "n/a" and the value -1234567890 all come out as "0".
        // The numbers test below rejects that last value as a number.
        QTest::newRow("missing number") << "Deposit"
                                        << ""
                                        << "0";
        QTest::newRow("quality n/a") << "Quality"
                                     << "n/a"
                                     << "0";
        QTest::newRow("sentinel") << "TotalProfit"
                                  << "-1234567890"
                                  << "0";
        // ShortWon expects the "count (percent%)" form. A bare "75" with no bracket is not taken
        // as the count and yields "0".
        QTest::newRow("no bracket") << "ShortWon"
                                    << "75"
                                    << "0";
        // SpreadTester keeps its cell text as written, while Spread, a numeric field, turns the
        // same text into "0".
        QTest::newRow("spread cell kept") << "SpreadTester"
                                          << "Current (16)"
                                          << "Current (16)";
        QTest::newRow("spread field numeric") << "Spread"
                                              << "Current (16)"
                                              << "0";
        // A field unknown to the table keeps its text, but the percent sign is removed: "50% off"
        // becomes "50 off".
        QTest::newRow("user field keeps text") << "MyField"
                                               << "50% off"
                                               << "50 off";
        // The English and Russian model texts map to one fixed English name per model, so records
        // from either terminal compare equal.
        QTest::newRow("every tick") << "Model"
                                    << "Every tick (the most precise method)"
                                    << "Every tick";
        QTest::newRow("ru every tick") << "Model"
                                       << "Все тики (наиболее точный метод)"
                                       << "Every tick";
        QTest::newRow("control points") << "Model"
                                        << "Control points (a quick method)"
                                        << "Control points";
        QTest::newRow("ru control points") << "Model"
                                           << "Контрольные точки (быстрый метод)"
                                           << "Control points";
        QTest::newRow("open prices") << "Model"
                                     << "Open prices only (fastest)"
                                     << "Open prices only";
        QTest::newRow("ru open prices") << "Model"
                                        << "Только цены открытия (быстрый метод)"
                                        << "Open prices only";
        // Other terminal languages: the model's name before its bracket, the timeframe code in its
        // brackets with or without a space, the number of a quality cell among words.
        QTest::newRow("other model") << "Model"
                                     << "Modo X (método)"
                                     << "Modo X";
        QTest::newRow("tr every tick") << "Model"
                                       << "Her tik (mevcut en küçük zaman dilimlerine dayanan)"
                                       << "Every tick";
        // The long bracketed description after the French name does not change the result; the row
        // still maps to Every tick.
        QTest::newRow("fr every tick, description with 'précise'")
            << "Model"
            << "Chaque tick (la méthode la plus précise, basée sur toutes les informations)"
            << "Every tick";
        QTest::newRow("fr control points") << "Model"
                                           << "Points de contrôle (méthode rapide)"
                                           << "Control points";
        QTest::newRow("es open prices") << "Model"
                                        << "Sólo precios de apertura (método rápido)"
                                        << "Open prices only";
        QTest::newRow("ja every tick") << "Model"
                                       << "全ティック (最も正確な方法)"
                                       << "Every tick";
        // The timeframe code is found in its brackets even with no space before them.
        QTest::newRow("ja period, no space") << "Period"
                                             << "5分足(M5)  2020.01.02 00:00 - 2020.03.31 23:55"
                                             << "M5";
        // The bracketed code decides, not the words before it: "15 minutos (M5)" is stored as M5.
        QTest::newRow("es period") << "Period"
                                   << "15 minutos (M5)  2023.01.17 15:00 - 2023.06.15 23:45"
                                   << "M5";
        // The code "D30" written by this terminal is stored as M30.
        QTest::newRow("tr minutes") << "Period"
                                    << "30 Dakika (D30)  2019.10.21 00:01 - 2020.03.03 23:30"
                                    << "M30";
        QTest::newRow("ja date from")
            << "DateFrom"
            << "5分足(M5)  2020.01.02 00:00 - 2020.03.31 23:55    (2020.01.01 - 2020.04.01)"
            << "2020-01-01";
        QTest::newRow("ja date to, no range") << "DateTo"
                                              << "5分足(M5)  2020.01.02 00:00 - 2020.03.31 23:55"
                                              << "2020-03-31";
        // The first number among the words is taken, and the bracketed "(n/a)" after it is
        // ignored.
        QTest::newRow("quality among words") << "Quality"
                                             << "approx. 99.90% (n/a)"
                                             << "99.90";
    }
    // Calls treatReportValue directly, with no page or parser involved.
    void treatments() {
        QFETCH(QString, field);
        QFETCH(QString, cell);
        QFETCH(QString, expected);
        QCOMPARE(treatReportValue(field, cell), expected);
    }

    // Accepted forms include signs, a leading or trailing dot and exponents in either case.
    // Rejected forms include a dangling exponent, a leading space, a comma decimal, two dots, a
    // lone sign, "inf", hex and the single value -1234567890. Its neighbour -1234567889 is
    // accepted, so the value is excluded on its own and not through a range bound.
    void numbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        for (const char* yes : {"0", "-1.5", "+2", "1.", ".5", "1e5", "2.5E-3", "-1234567889"})
            QTest::newRow(yes) << QString::fromLatin1(yes) << true;
        // The empty string gets the tag "empty" so that its row has a readable name.
        for (const char* no : {"", "1e", "abc", " 1", "1,5", "1.2.3", "-", "inf", "-1234567890", "0x10"})
            QTest::newRow(*no ? no : "empty") << QString::fromLatin1(no) << false;
    }
    void numbers() {
        QFETCH(QString, text);
        QFETCH(bool, number);
        // Tests isReportNumber on its own, apart from any field.
        QCOMPARE(isReportNumber(text), number);
    }

    // Figures read off each page by hand, field by field.
    void realPages_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        // Parsing this page gives Quality 0 and a value in the millions for Errors. Both are
        // checked as written on the page.
        const QString ma = QStringLiteral("reports-en/en_b1320_MovingAverage_D1_no-date-range.htm");
        const QStringList maRows = {
            "Name=Moving Average", "Server=XMTrading-Demo 3 (Build 1320)", "Symbol=USDJPY", "Period=D1",
            "DateFrom=2006-07-12", "DateTo=2021-08-19", "Model=Every tick", "Bars=4171", "Ticks=199071105",
            "Quality=0", "Errors=12632072", "Deposit=10000.00", "SpreadTester=Current (16)",
            "TotalProfit=5068.46", "GrossProfit=24404.29", "GrossLoss=-19335.83", "ProfitFactor=1.26",
            "ExpectedPayoff=28.32", "AbsDrowdown=797.71", "MaxDrawdown=4599.60", "MaxDrawdownPerc=24.21",
            "RelDrawdown=4319.05", "RelDrawdownPerc=26.17", "Trades=179", "ShortWon=75", "ShortWonPerc=41.33",
            "LongWon=104", "LongWonPerc=29.81", "ProfitTrades=62", "ProfitTradesPerc=34.64", "LossTrades=117",
            "LossTradesPerc=65.36", "LargestProfitTrade=2478.74", "LargestLossTrade=-1092.84",
            // The expert is called "Moving Average": the Average row must still be the Average row.
            "AverageProfitTrade=393.62", "AverageLossTrade=-165.26", "MaxConsWins=6",
            "MaxConsWinsProfit=4257.27", "MaxConsLosses=12", "MaxConsLossesProfit=-933.56",
            "AverageConsWins=2", "AverageConsLosses=3", "Var_Lots=0.1", "Var_MovingShift=6", "#inputs=5"};
        // section('=', 0, 0) takes the key, and section('=', 1) takes everything after the first
        // '=', which keeps any later '=' in the value.
        for (const QString& row : maRows)
            QTest::addRow("MA %s", qPrintable(row.section('=', 0, 0)))
                << ma << row.section('=', 0, 0) << row.section('=', 1);

        const QString spx = QStringLiteral("reports-en/en_b1420_SPX500_M30_openprices_no-params.htm");
        // The braced list holds C strings; each one is converted into the QString loop variable.
        for (const QString row :
             {"Name=test", "Symbol=SPX500", "Period=M30", "DateFrom=2013-05-28", "DateTo=2024-11-26",
              "Model=Open prices only", "SpreadTester=1", "#inputs=0"})
            QTest::addRow("SPX %s", qPrintable(row.section('=', 0, 0)))
                << spx << row.section('=', 0, 0) << row.section('=', 1);

        // Re-saved by a browser: capital tags, white space between cells, text wrapped inside cells.
        const QString ie = QStringLiteral("reports-en/en_b509_ea-strategy_M5_ie-resaved.htm");
        // The expected empty SpreadTester passes only if the field exists with an empty value,
        // because valueOf returns a marker for an absent field.
        for (const QString row :
             {"Name=ea-strategy", "Server=InstaForex-HongKong.com (Build 509)", "Symbol=EURUSD", "Period=M5",
              "DateFrom=2010-01-01", "DateTo=2013-11-14", "Model=Every tick", "Bars=287688", "Quality=90.00",
              "TotalProfit=2188.32", "RelDrawdownPerc=45.86", "RelDrawdown=57.94", "AverageConsLosses=1",
              "SpreadTester=", "#inputs=0"})
            QTest::addRow("IE %s", qPrintable(row.section('=', 0, 0)))
                << ie << row.section('=', 0, 0) << row.section('=', 1);

        const QString eq = QStringLiteral("reports-en/en_b509_EuroQ_M5_everytick.htm");
        for (const QString row :
             {"Name=EuroQ", "DateFrom=2013-01-01", "DateTo=2013-11-18", "TotalProfit=5320621.75",
              "Var_tx2=General Configuration Advisor", "Var_mult=1.3", "Var_zoneSELL=85", "#inputs=41"})
            QTest::addRow("EuroQ %s", qPrintable(row.section('=', 0, 0)))
                << eq << row.section('=', 0, 0) << row.section('=', 1);

        const QString dqn = QStringLiteral("reports-en/en_b1441_EURUSD_D1_string-inputs.htm");
        for (const QString row :
             {"Var_Endpoint=tcp://127.0.0.1:6000", "Var_ExecFile=ea_exec_log.csv", "DateFrom=2024-01-01",
              "DateTo=2025-01-01", "AbsDrowdown=482.00", "#inputs=25"})
            QTest::addRow("DQN %s", qPrintable(row.section('=', 0, 0)))
                << dqn << row.section('=', 0, 0) << row.section('=', 1);

        const QString ea = QStringLiteral("reports-en/en_b950_EA31337-Lite_M1_many-inputs.htm");
        // The server line has no name before its build, so Server is " (Build 950)" with only the
        // build part filled in.
        for (const QString row : {"Server= (Build 950)", "SpreadTester=10", "Quality=24.92", "#inputs=149"})
            QTest::addRow("EA31337 %s", qPrintable(row.section('=', 0, 0)))
                << ea << row.section('=', 0, 0) << row.section('=', 1);

        const QString nn = QStringLiteral("reports-ru/ru_b1403_NN5_H1.htm");
        for (const QString row : {"Name=NN_5",
                                  "Server=RoboForex-ProCent-2 (Build 1403)",
                                  "Symbol=EURUSD",
                                  "Period=H1",
                                  "DateFrom=2023-06-19",
                                  "DateTo=2023-06-30",
                                  "Model=Every tick",
                                  "SpreadTester=Текущий (16)",
                                  "TotalProfit=-62.62",
                                  "MaxDrawdownPerc=5.37",
                                  "RelDrawdownPerc=5.49",
                                  "RelDrawdown=550.80",
                                  "LargestLossTrade=-32.20",
                                  "AverageProfitTrade=7.92",
                                  "MaxConsWins=26",
                                  "MaxConsLossesProfit=-256.40",
                                  "AverageConsWins=8",
                                  "AverageConsLosses=2",
                                  "Var_predictShift=1",
                                  "#inputs=6"})
            QTest::addRow("NN5 %s", qPrintable(row.section('=', 0, 0)))
                << nn << row.section('=', 0, 0) << row.section('=', 1);

        const QString ch = QStringLiteral("reports-ru/ru_b402_CashHammer_H1_cyrillic-inputs_large.htm");
        for (const QString row :
             {"Name=Cash_Hammer_v2.0~", "DateFrom=2011-05-20", "DateTo=2011-11-20", "Deposit=15000.00",
              "TotalProfit=10555.76", "ShortWonPerc=55.42", "Var___1__=Настройка анализа вечи",
              "Var_TStop_Buy=30", "Var_clCloseBuy=Lime", "Var_MagicNumber_Lock=3", "#inputs=42"})
            QTest::addRow("CashHammer %s", qPrintable(row.section('=', 0, 0)))
                << ch << row.section('=', 0, 0) << row.section('=', 1);

        const QString sk = QStringLiteral("reports-ru/ru_b1090_Super30k_D1_chart-errors.htm");
        for (const QString row :
             {"Name=Super_30k_dailylevels", "Symbol=GBPUSD", "Errors=8969", "SpreadTester=Текущий (2)",
              "GrossLoss=-322.87", "Var_lotFixed=true", "#inputs=10"})
            QTest::addRow("Super30k %s", qPrintable(row.section('=', 0, 0)))
                << sk << row.section('=', 0, 0) << row.section('=', 1);

        // Pages of french, spanish and turkish terminals.
        const QString fr = QStringLiteral("reports-other/fr_b1090_JCSPatterns_H1_bool-bare-LF.htm");
        // This page is checked on every table field plus its inputs, missing labels, language and
        // detected code page.
        for (const QString row : {"Name=JCSPatterns",
                                  "Server=FXCM-EURDemo01 (Build 1090)",
                                  "Symbol=GBPJPY",
                                  "Period=H1",
                                  "DateFrom=2018-01-01",
                                  "DateTo=2018-04-28",
                                  "Model=Every tick",
                                  "Bars=2107",
                                  "Ticks=10681836",
                                  "Quality=40.39",
                                  "Errors=1",
                                  "Deposit=10000.00",
                                  "SpreadTester=Actuel (30)",
                                  "TotalProfit=-6960.07",
                                  "GrossProfit=1662.97",
                                  "GrossLoss=-8623.04",
                                  "ProfitFactor=0.19",
                                  "ExpectedPayoff=-497.15",
                                  "AbsDrowdown=6960.07",
                                  "MaxDrawdown=7566.78",
                                  "MaxDrawdownPerc=71.34",
                                  "RelDrawdown=7566.78",
                                  "RelDrawdownPerc=71.34",
                                  "Trades=14",
                                  "ShortWon=6",
                                  "ShortWonPerc=83.33",
                                  "LongWon=8",
                                  "LongWonPerc=100.00",
                                  "ProfitTrades=13",
                                  "ProfitTradesPerc=92.86",
                                  "LossTrades=1",
                                  "LossTradesPerc=7.14",
                                  "LargestProfitTrade=127.93",
                                  "LargestLossTrade=-8623.04",
                                  "AverageProfitTrade=127.92",
                                  "AverageLossTrade=-8623.04",
                                  "MaxConsWins=13",
                                  "MaxConsWinsProfit=1662.97",
                                  "MaxConsLosses=1",
                                  "MaxConsLossesProfit=-8623.04",
                                  "AverageConsWins=13",
                                  "AverageConsLosses=1",
                                  "Var_StopSuiveur=0.0005",
                                  "Var_JournaliserProfitPerteTotaleCumulee=true",
                                  "#inputs=7",
                                  "#missing=0",
                                  "#language=French",
                                  "#encoding=windows-1252"})
            QTest::addRow("fr %s", qPrintable(row.section('=', 0, 0)))
                << fr << row.section('=', 0, 0) << row.section('=', 1);

        // The file name says 15 minutes, but the period cell's bracketed code M5 is what gets
        // stored.
        const QString es = QStringLiteral("reports-other/es_b1380_swing_15min_no-params-row.htm");
        for (const QString row :
             {"Name=swing", "Server=Pepperstone-Edge14 (Build 1380)", "Symbol=NAS100.r", "Period=M5",
              "DateFrom=2023-01-01", "DateTo=2023-06-16", "Model=Every tick", "Bars=9916", "Ticks=15297864",
              "Quality=72.20", "Errors=27", "Deposit=1000.00", "SpreadTester=Actual (19)",
              "TotalProfit=727.67", "GrossProfit=1782.81", "GrossLoss=-1055.14", "ProfitFactor=1.69",
              "ExpectedPayoff=3.29", "AbsDrowdown=29.70", "MaxDrawdown=363.80", "MaxDrawdownPerc=26.48",
              "RelDrawdown=363.80", "RelDrawdownPerc=26.48", "Trades=221", "ShortWon=32",
              "ShortWonPerc=21.88", "LongWon=189", "LongWonPerc=51.85", "ProfitTrades=105",
              "ProfitTradesPerc=47.51", "LossTrades=116", "LossTradesPerc=52.49", "LargestProfitTrade=45.03",
              "LargestLossTrade=-31.45", "AverageProfitTrade=16.98", "AverageLossTrade=-9.10",
              "MaxConsWins=15", "MaxConsWinsProfit=399.14", "MaxConsLosses=18", "MaxConsLossesProfit=-129.82",
              "AverageConsWins=6", "AverageConsLosses=6",
              // The page has no Parameters row: that label alone is missing.
              "#inputs=0", "#missing=1", "#language=Spanish", "#encoding=windows-1252"})
            QTest::addRow("es %s", qPrintable(row.section('=', 0, 0)))
                << es << row.section('=', 0, 0) << row.section('=', 1);

        // The Turkish page is read as UTF-8. An input value made of dashes and "<" ">" is stored
        // unchanged.
        const QString tr = QStringLiteral("reports-other/tr_b1260_RMI_M30_utf8-bom.htm");
        for (const QString row : {"Name=RMI_EA_V7",
                                  "Server=KlasTrading-Demo (Build 1260)",
                                  "Symbol=GBPCAD",
                                  "Period=M30",
                                  "DateFrom=2019-10-21",
                                  "DateTo=2020-03-04",
                                  "Model=Every tick",
                                  "Bars=5544",
                                  "Ticks=9801890",
                                  "Quality=67.55",
                                  "Errors=0",
                                  "Deposit=10000.00",
                                  "SpreadTester=Current (74)",
                                  "TotalProfit=1127.64",
                                  "GrossProfit=3376.22",
                                  "GrossLoss=-2248.58",
                                  "ProfitFactor=1.50",
                                  "ExpectedPayoff=5.40",
                                  "AbsDrowdown=970.03",
                                  "MaxDrawdown=1774.97",
                                  "MaxDrawdownPerc=16.43",
                                  "RelDrawdown=1774.97",
                                  "RelDrawdownPerc=16.43",
                                  "Trades=209",
                                  "ShortWon=131",
                                  "ShortWonPerc=64.89",
                                  "LongWon=78",
                                  "LongWonPerc=70.51",
                                  "ProfitTrades=140",
                                  "ProfitTradesPerc=66.99",
                                  "LossTrades=69",
                                  "LossTradesPerc=33.01",
                                  "LargestProfitTrade=117.42",
                                  "LargestLossTrade=-101.54",
                                  "AverageProfitTrade=24.12",
                                  "AverageLossTrade=-32.59",
                                  "MaxConsWins=17",
                                  "MaxConsWinsProfit=521.82",
                                  "MaxConsLosses=7",
                                  "MaxConsLossesProfit=-402.94",
                                  "AverageConsWins=5",
                                  "AverageConsLosses=2",
                                  "Var_Indicators_=--------------------< RMI >--------------------",
                                  "Var_TimerEnd=09:00:00",
                                  "#inputs=54",
                                  "#missing=0",
                                  "#language=Turkish",
                                  "#encoding=UTF-8"})
            QTest::addRow("tr %s", qPrintable(row.section('=', 0, 0)))
                << tr << row.section('=', 0, 0) << row.section('=', 1);
    }
    // Parses each page once per row through the shared parser. A page that is not found fails with
    // the parser's problem text as the message.
    void realPages() {
        QVX_REQUIRE_SHARED_FIXTURES();
        QFETCH(QString, file);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        const ParsedReport parsed = seededParser().parseFile(test::sharedFixture(file));
        QVERIFY2(parsed.found(), qPrintable(parsed.problem));
        // The counts are compared as strings because the expected column holds text.
        if (field == QLatin1String("#inputs"))
            QCOMPARE(QString::number(parsed.inputs.size()), expected);
        else if (field == QLatin1String("#missing"))
            QCOMPARE(QString::number(parsed.labelsMissing), expected);
        else if (field == QLatin1String("#language"))
            QCOMPARE(parsed.language, expected);
        else if (field == QLatin1String("#encoding"))
            QCOMPARE(QString::fromLatin1(parsed.encoding), expected);
        else
            QCOMPARE(valueOf(parsed, field), expected);
    }

    // Every seeded language read from a page of its own, each in its terminal's code page without a
    // charset: all 43 labels found, each value in its field, no language's labels taken for another's.
    void languagePages_data() {
        // Each row gives a seeded language's name, its period and model texts, and the code page
        // its terminal writes. The Turkish period uses "D5", yet every row expects Period M5.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("periodName");
        QTest::addColumn<QString>("modelText");
        QTest::addColumn<QByteArray>("encoding");
        QTest::newRow("english") << "English"
                                 << "5 Minutes (M5)"
                                 << "Every tick (the most precise method)" << QByteArray("UTF-8");
        QTest::newRow("russian") << "Russian"
                                 << "5 Минут (M5)"
                                 << "Все тики (наиболее точный метод)" << QByteArray("windows-1251");
        QTest::newRow("french") << "French"
                                << "5 Minutes (M5)"
                                << "Chaque tick (la méthode la plus précise)" << QByteArray("windows-1252");
        QTest::newRow("spanish") << "Spanish"
                                 << "5 minutos (M5)"
                                 << "Cada tick (el método más preciso)" << QByteArray("windows-1252");
        QTest::newRow("turkish") << "Turkish"
                                 << "5 Dakika (D5)"
                                 << "Her tik (en kesin yöntem)" << QByteArray("windows-1254");
        QTest::newRow("german") << "German"
                                << "5 Minuten (M5)"
                                << "Jeder Tick (die genaueste Methode)" << QByteArray("windows-1252");
        QTest::newRow("italian") << "Italian"
                                 << "5 Minuti (M5)"
                                 << "Ogni tick (il metodo più preciso)" << QByteArray("windows-1252");
        QTest::newRow("portuguese") << "Portuguese"
                                    << "5 Minutos (M5)"
                                    << "Cada tick (o método mais preciso)" << QByteArray("windows-1252");
        QTest::newRow("polish") << "Polish"
                                << "5 Minut (M5)"
                                << "Każdy tick (najdokładniejsza metoda)" << QByteArray("windows-1250");
        // The Chinese and Japanese period names have no space before the bracket, as in the
        // treatments rows.
        QTest::newRow("chinese") << "Chinese"
                                 << "5 分钟(M5)"
                                 << "所有分时 (最精确的方法)" << QByteArray("GBK");
        QTest::newRow("japanese") << "Japanese"
                                  << "5分足(M5)"
                                  << "全ティック (最も正確な方法)" << QByteArray("Shift_JIS");
    }
    // Looks up the seeded language by name. The loop has no break, so the last match wins, and
    // QVERIFY fails when no seeded language has that name. The page goes through a temporary file
    // so that parseFile does its own reading and code page detection.
    void languagePages() {
        QFETCH(QString, language);
        QFETCH(QString, periodName);
        QFETCH(QString, modelText);
        QFETCH(QByteArray, encoding);
        const ReportLanguage* seeded = nullptr;
        for (const ReportLanguage& l : seededReportLanguages())
            if (QString::fromUtf8(l.name) == language) seeded = &l;
        QVERIFY(seeded);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.htm"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(languagePage(*seeded, periodName, modelText, encoding));
        file.close();

        const ParsedReport parsed = seededParser().parseFile(path);
        QVERIFY2(parsed.found(), qPrintable(parsed.problem));
        // The detected name must match the encoder name byte for byte, so the spellings in the
        // data rows are the ones the detector returns.
        QCOMPARE(parsed.encoding, encoding);
        QCOMPARE(parsed.language, language);
        QCOMPARE(parsed.labelsMissing, 0);
        // The trailing "; " of the Settings cell leaves exactly two inputs.
        QCOMPARE(parsed.inputs, QStringList({"Lots=0.1", "Mode=2"}));
        // Covers every field the generated page fills, plus one input field. Name and Server come
        // from the heading divs, and every combined cell is split into its parts.
        const QStringList expected = {"Name=Demo",
                                      "Server=Broker-Demo (Build 1441)",
                                      "Symbol=EURUSD",
                                      "Period=M5",
                                      "DateFrom=2020-01-01",
                                      "DateTo=2020-04-01",
                                      "Model=Every tick",
                                      "Bars=1000",
                                      "Ticks=200000",
                                      "Quality=90.00",
                                      "Errors=3",
                                      "Deposit=10000.00",
                                      "SpreadTester=20",
                                      "TotalProfit=500.00",
                                      "GrossProfit=1500.00",
                                      "GrossLoss=-1000.00",
                                      "ProfitFactor=1.50",
                                      "ExpectedPayoff=5.00",
                                      "AbsDrowdown=100.00",
                                      "MaxDrawdown=300.00",
                                      "MaxDrawdownPerc=2.90",
                                      "RelDrawdown=280.00",
                                      "RelDrawdownPerc=3.10",
                                      "Trades=100",
                                      "ShortWon=40",
                                      "ShortWonPerc=45.00",
                                      "LongWon=60",
                                      "LongWonPerc=55.00",
                                      "ProfitTrades=52",
                                      "ProfitTradesPerc=52.00",
                                      "LossTrades=48",
                                      "LossTradesPerc=48.00",
                                      "LargestProfitTrade=90.00",
                                      "LargestLossTrade=-70.00",
                                      "AverageProfitTrade=30.00",
                                      "AverageLossTrade=-20.00",
                                      "MaxConsWins=6",
                                      "MaxConsWinsProfit=400.00",
                                      "MaxConsLosses=5",
                                      "MaxConsLossesProfit=-300.00",
                                      "AverageConsWins=3",
                                      "AverageConsLosses=2",
                                      "Var_Mode=2"};
        for (const QString& row : expected)
            QCOMPARE(valueOf(parsed, row.section('=', 0, 0)), row.section('=', 1));
    }
    void realPageInputsAndLanguages() {
        QVX_REQUIRE_SHARED_FIXTURES();
        // This page's inputs must come back in page order with no label missing.
        const ParsedReport ma = seededParser().parseFile(
            test::sharedFixture("reports-en/en_b1320_MovingAverage_D1_no-date-range.htm"));
        QCOMPARE(ma.inputs, QStringList({"Lots=0.1", "MaximumRisk=0.02", "DecreaseFactor=3",
                                         "MovingPeriod=12", "MovingShift=6"}));
        QCOMPARE(ma.labelsMissing, 0);
        QVERIFY(!ma.mostLabelsMissing());
        // The Settings entry carries no column: the inputs list carries the inputs.
        QCOMPARE(ma.fields.size(), 43 + 5);
        QCOMPARE(ma.fields[7].Field, QString());

        QCOMPARE(ma.language, QStringLiteral("English"));

        // A table that knows only english and russian still stores a turkish page, and says that
        // most of its labels were not found.
        QList<TFieldMask> englishRussian = seededMasks();
        // mid(0, 2) keeps at most the first two alternatives of each mask. A mask with fewer
        // alternatives keeps what it has.
        for (TFieldMask& mask : englishRussian)
            mask.Masks = mask.Masks.mid(0, 2);
        // A temporary parser with the trimmed table. The shared parser stays untouched, and the
        // result is copied out before the temporary is destroyed.
        const ParsedReport tr =
            ReportParser(englishRussian, QStringLiteral("Strategy Tester"))
                .parseFile(test::sharedFixture("reports-other/tr_b1260_RMI_M30_utf8-bom.htm"));
        QVERIFY(tr.found());
        // Code page detection works the same whatever the label table knows.
        QCOMPARE(tr.encoding, QByteArray("UTF-8"));
        QVERIFY(tr.mostLabelsMissing());
        QCOMPARE(valueOf(tr, "Name"), QStringLiteral("RMI_EA_V7"));

        // An optimization page is classified by its kind, not parsed as a single test report.
        const ParsedReport opt = seededParser().parseFile(
            test::sharedFixture("optimization/en_b1340_reverse-4w_D1_optimization.htm"));
        QCOMPARE(opt.kind, ReportPageKind::OptimizationReport);
    }

    // Uses local fixture pages built to hold hard cases, unlike the shared real pages.
    void handMadePages() {
        // "Super Model": capital BODY and IMG SRC, a name that ends in a label, quoted "<" ">" in the
        // inputs, a bare LF inside CR LF lines, a Spread row after the chart that must not be read.
        const ParsedReport sm = seededParser().parseFile(test::localFixture("reports/en_super_model.htm"));
        QVERIFY(sm.found());
        QVERIFY(sm.chartLineFound);
        QCOMPARE(valueOf(sm, "Name"), QStringLiteral("Super Model"));
        QCOMPARE(valueOf(sm, "Server"), QStringLiteral("Demo-Server (Build 1441)"));
        QCOMPARE(valueOf(sm, "Model"), QStringLiteral("Control points"));
        QCOMPARE(valueOf(sm, "Errors"), QStringLiteral("3"));
        // The only Spread row on this page lies after the chart line, so SpreadTester stays empty;
        // reading past the chart would fill it.
        QCOMPARE(valueOf(sm, "SpreadTester"), QString());
        QCOMPARE(valueOf(sm, "Trades"), QStringLiteral("100"));
        // Inputs keep their order, and values holding "<" and ">" survive whole instead of being
        // cut as tags.
        QCOMPARE(sm.inputs, QStringList({"Comment=-----< RMI >-----", "Lots=0.1", "UseTrail=true",
                                         "Trail=-----< Trail >-----", "Step=25"}));
        QCOMPARE(valueOf(sm, "Var_Comment"), QStringLiteral("-----< RMI >-----"));

        const ParsedReport ru = seededParser().parseFile(test::localFixture("reports/ru_open_prices.htm"));
        QVERIFY(ru.found());
        // The Russian page is read as windows-1251, and its model text maps to the English name.
        QCOMPARE(ru.encoding, QByteArray("windows-1251"));
        QCOMPARE(valueOf(ru, "Name"), QStringLiteral("Сова_v2"));
        QCOMPARE(valueOf(ru, "Model"), QStringLiteral("Open prices only"));
        QCOMPARE(valueOf(ru, "AverageConsWins"), QStringLiteral("3"));
        // The key is built with SafeFieldName so the check does not depend on how a non-Latin
        // input name is turned into a field name.
        QCOMPARE(valueOf(ru, SafeFieldName(QStringLiteral("Var_Лоты"))), QStringLiteral("0.1"));
        QCOMPARE(ru.inputs, QStringList({"Лоты=0.1", "Комментарий=Тест"}));
    }

    void labelRules() {
        const ReportParser& p = seededParser();
        // Both languages on one page: the Russian alternative, listed second, decides.
        ParsedReport both =
            parseText(p, testerPage("<td>Symbol</td><td>EURUSD (e)</td><td>Символ</td><td>GBPUSD (g)</td>"));
        QCOMPARE(valueOf(both, "Symbol"), QStringLiteral("GBPUSD"));
        // No Name value: the Server mask is empty and never found.
        ParsedReport noName =
            parseText(p, testerPage("<b>Demo server</b><td>Symbol</td><td>EURUSD (e)</td>"));
        QCOMPARE(valueOf(noName, "Server"), QString());
        // A label that is nowhere a whole element is still found as plain text.
        ParsedReport plain = parseText(p, testerPage("<td>Total: Bars in test</td><td>42</td>"));
        QCOMPARE(valueOf(plain, "Bars"), QStringLiteral("42"));
        // Line breaks and white space between tags are layout, not the value.
        ParsedReport spaced =
            parseText(p, testerPage("<td>Bars in test</td>\r\n   <td>\n</td> <td align=right>77</td>"));
        QCOMPARE(valueOf(spaced, "Bars"), QStringLiteral("77"));
        // Inputs: "; " separated, a line without "=", what follows the last ";" dropped.
        ParsedReport inputs =
            parseText(p, testerPage("<td>Parameters</td><td>Lots=0.1; StopLoss=50; JustText; tail</td>"));
        QCOMPARE(inputs.inputs, QStringList({"Lots=0.1", "StopLoss=50", "JustText"}));
        QCOMPARE(valueOf(inputs, "Var_Lots"), QStringLiteral("0.1"));
        QCOMPARE(valueOf(inputs, "Var_StopLoss"), QStringLiteral("50"));
        QCOMPARE(valueOf(inputs, "Var_"), QStringLiteral("JustText"));

        // A two-part mask whose first part is absent searches its second part from the position an
        // earlier alternative found.
        const ReportParser custom({{"F", {"Lead<", "Missing:Sub<"}}}, QStringLiteral("Strategy Tester"));
        // Trace: "Lead" is found at the third cell. "Missing" appears nowhere, so "Sub" is
        // searched from Lead's position, which skips the first Sub and lands on the later one. A
        // search from the start of the page would give "early".
        ParsedReport two = parseText(custom, testerPage("<td>Sub</td><td>early</td><td>Lead</td><td>x</td>"
                                                        "<td>Sub</td><td>late</td>"));
        QCOMPARE(valueOf(two, "F"), QStringLiteral("late"));
    }

    // The same page in five byte forms, each with the code page the parser must report.
    void encodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("encoding");
        const QString html = testerPage("<td>Символ</td><td>EURUSD (Евро)</td>");
        const QByteArray cp1251 = QStringEncoder("windows-1251").encode(html);
        // The BOM bytes come before the UTF-8 text; the row expects UTF-8.
        QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF") + html.toUtf8() << QByteArray("UTF-8");
        QTest::newRow("utf-8 without bom") << html.toUtf8() << QByteArray("UTF-8");
        QTest::newRow("windows-1251, no charset") << cp1251 << QByteArray("windows-1251");
        QString withMeta = html;
        // Adding a META charset lets this row check detection from the declaration, beside the
        // previous row, where the same bytes carry no declaration.
        withMeta.replace(
            "<head>", "<head><META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">");
        QTest::newRow("meta charset")
            << QByteArray(QStringEncoder("windows-1251").encode(withMeta)) << QByteArray("windows-1251");
        // The string's UTF-16 code units are copied raw, two bytes each, after the FF FE
        // byte-order mark.
        QByteArray utf16 =
            QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(html.utf16()), html.size() * 2);
        QTest::newRow("utf-16 with bom") << utf16 << QByteArray("UTF-16LE");
    }
    // The encoding is compared before found(), so a wrong detection is reported as such rather
    // than as a page that was not found.
    void encodings() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, encoding);
        QTemporaryDir dir;
        const QString path = dir.filePath("page.htm");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const ParsedReport parsed = seededParser().parseFile(path);
        QCOMPARE(parsed.encoding, encoding);
        QVERIFY(parsed.found());
        QCOMPARE(valueOf(parsed, "Symbol"), QStringLiteral("EURUSD"));
    }

    // Byte sequences that are valid UTF-8 (ASCII, two- and three-byte, and four-byte) are reported
    // as UTF-8. Overlong forms, encoded surrogates, a sequence cut off at the end and the last
    // row's bytes are not valid UTF-8, and detection falls back to windows-1251.
    void utf8Detection_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("encoding");
        QTest::newRow("ascii") << QByteArray("<p>abc</p>") << QByteArray("UTF-8");
        QTest::newRow("cyrillic utf-8") << QStringLiteral("Символ €").toUtf8() << QByteArray("UTF-8");
        QTest::newRow("four bytes") << QByteArray("a\xF0\x9F\x98\x80"
                                                  "b")
                                    << QByteArray("UTF-8");
        QTest::newRow("overlong") << QByteArray("a\xC0\xAF"
                                                "b")
                                  << QByteArray("windows-1251");
        QTest::newRow("surrogate") << QByteArray("a\xED\xA0\x80"
                                                 "b")
                                   << QByteArray("windows-1251");
        QTest::newRow("cut short") << QByteArray("abc\xD0") << QByteArray("windows-1251");
        QTest::newRow("cp1251") << QByteArray("\xD1\xE8\xEC\xE2\xEE\xEB") << QByteArray("windows-1251");
    }
    // Calls detectPageEncoding directly on the bytes, with no file or parser involved.
    void utf8Detection() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, encoding);
        QCOMPARE(detectPageEncoding(bytes), encoding);
    }

    // The kind column holds the enum as an int. An empty problem text means the problem is not
    // checked, as for a missing file or a folder.
    void badInput_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("problem");
        QTest::newRow("empty") << "empty.htm" << int(ReportPageKind::NotReport) << "empty file";
        QTest::newRow("binary") << "binary.htm" << int(ReportPageKind::NotReport)
                                << "not a Strategy Tester report";
        QTest::newRow("not a report")
            << "not_a_report.htm" << int(ReportPageKind::NotReport) << "not a Strategy Tester report";
        QTest::newRow("no body") << "no_body.htm" << int(ReportPageKind::NotReport) << "the page has no body";
        QTest::newRow("missing file") << "no_such_file.htm" << int(ReportPageKind::Unreadable) << "";
        // An empty file name makes the path the fixture folder itself, which must come back as
        // Unreadable.
        QTest::newRow("a folder") << "" << int(ReportPageKind::Unreadable) << "";
    }
    void badInput() {
        QFETCH(QString, file);
        QFETCH(int, kind);
        QFETCH(QString, problem);
        const ParsedReport parsed = seededParser().parseFile(test::localFixture("reports/" + file));
        QCOMPARE(int(parsed.kind), kind);
        // Every row, whatever its kind, must report no found page.
        if (!problem.isEmpty()) QCOMPARE(parsed.problem, problem);
        QVERIFY(!parsed.found());
    }

    // The page ends before its chart line. The page still counts as found, fields read before the
    // cut keep their values, and a numeric field never reached gives "0".
    void truncatedPage() {
        const ParsedReport cut = seededParser().parseFile(test::localFixture("reports/truncated.htm"));
        QVERIFY(cut.found());
        QVERIFY(!cut.chartLineFound);
        QCOMPARE(valueOf(cut, "Symbol"), QStringLiteral("GBPUSD"));
        QCOMPARE(valueOf(cut, "TotalProfit"), QStringLiteral("0"));
        QVERIFY(cut.mostLabelsMissing());
    }

    // A page whose inputs cell is most of it (one input of 16 MB): the parse holds the page's text
    // and the value in the record, not copy upon copy of it. Measured as the rise of the peak
    // resident memory of a child process; the bound is generous (the parse needs about 4 times the
    // page: its text in UTF-16, then the input and its field), copies would pass 10 times.
    void hugeInputValueStaysWithinAFewTimesThePage() {
        QTemporaryDir dir;
        QFile src(test::localFixture("reports/en_super_model.htm"));
        QVERIFY(src.open(QIODevice::ReadOnly));
        const QByteArray page = src.readAll();
        // Checks that the marker exists and is not at the very start, since the insertion depends
        // on it.
        const qsizetype cell = page.indexOf("Comment=");
        QVERIFY(cell > 0);
        const qsizetype valueSize = 16 * 1024 * 1024;
        QFile big(dir.filePath("huge_input.htm"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write(page.left(cell) + "Big=\"" + QByteArray(valueSize, 'x') + "\"; " + page.mid(cell));
        big.close();
        // The ratio is taken against the file as written, 16 MiB value included.
        const double pageKiB = double(big.size()) / 1024.0;

        // The lambda runs in a child process and returns whether the parse kept the value whole;
        // by the failure message below, a negative rise stands for that check failing.
        const double rise = test::peakMemoryRiseInChildKiB([&] {
            const ParsedReport parsed = seededParser().parseFile(big.fileName());
            return parsed.found() && valueOf(parsed, "Var_Big").size() == valueSize &&
                   parsed.inputs.value(0).size() == valueSize + 4;
        });
        QVERIFY2(rise >= 0, "the huge input was not read whole");
        std::printf("peak memory rose by %.1f times the page\n", rise / pageKiB);
        // The ratio is always printed but only asserted when test::kMemoryFiguresHold is set. The
        // bound of 7 lies between the expected 4 and the 10 that copies would reach.
        if (test::kMemoryFiguresHold)
            QVERIFY2(rise / pageKiB <= 7.0, "the parse took more than 7 times the page's size");
    }

    // However large the page, only its part up to the chart line is read.
    void readsOnlyUpToTheChart() {
        QTemporaryDir dir;
        QFile src(test::localFixture("reports/en_super_model.htm"));
        QVERIFY(src.open(QIODevice::ReadOnly));
        QByteArray page = src.readAll();
        const QByteArray row =
            "<tr><td>1</td><td>2013.01.02 10:00</td><td>buy</td><td>1</td><td>0.10</td></tr>\r\n";
        QByteArray trades;
        while (trades.size() < 3 * 1024 * 1024)
            trades += row;
        page += trades + "<tr><td>Total net profit</td><td>999</td></tr>\r\n";
        QFile big(dir.filePath("big.htm"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write(page);
        big.close();

        ReportPageText text;
        QString error;
        // readReportPage must stop at the chart: not the whole file, under 128 KiB, ending with
        // the chart line's "<br>\r\n".
        QVERIFY(readReportPage(big.fileName(), text, error));
        QVERIFY(!text.wholeFile);
        QVERIFY2(text.bytes.size() < 128 * 1024, QByteArray::number(text.bytes.size()));
        QVERIFY(text.bytes.endsWith("<br>\r\n"));
        // The TotalProfit of 1234.56 comes from the fixture's own table, and the 999 after the
        // chart is never seen.
        QCOMPARE(valueOf(seededParser().parsePage(text), "TotalProfit"), QStringLiteral("1234.56"));
    }

    // pointChartTo replaces the src of the chart img with the new name and leaves every other byte
    // of the page as it was.
    void chartReference_data() {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("tester")
            << QByteArray("a\r\n<img src=\"StrategyTester.gif\" width=820 alt=\"Graph\"><br>\r\nb")
            << QByteArray("UTF-8") << "1_X.gif"
            << QByteArray("a\r\n<img src=\"1_X.gif\" width=820 alt=\"Graph\"><br>\r\nb");
        // A browser-saved tag: upper case, a line break inside it and a folder path in src. The
        // whole path is replaced and the rest of the tag kept.
        QTest::newRow("browser")
            << QByteArray("<IMG width=\"820\" \nsrc=\"Tester%20x_files/StrategyTester.gif\" border=\"0\">")
            << QByteArray("windows-1251") << "2_Y.gif"
            << QByteArray("<IMG width=\"820\" \nsrc=\"2_Y.gif\" border=\"0\">");
        QTest::newRow("unquoted") << QByteArray("<img src=old.gif>") << QByteArray("UTF-8") << "3_Z.gif"
                                  << QByteArray("<img src=3_Z.gif>");
        // The name is written in the page's code page rather than UTF-8, so the expected bytes are
        // the windows-1251 form of the name.
        QTest::newRow("cyrillic name, cp1251 page")
            << QByteArray("<img src=\"a.gif\">") << QByteArray("windows-1251") << "4_Сова.gif"
            << QByteArray("<img src=\"4_\xD1\xEE\xE2\xE0.gif\">");
        // '#' becomes %23 and '%' becomes %25, while the space stays as it is.
        QTest::newRow("url characters") << QByteArray("<img src=\"a.gif\">") << QByteArray("UTF-8")
                                        << "5_A#1 50%.gif" << QByteArray("<img src=\"5_A%231 50%25.gif\">");
        // "img src=" appearing in text, outside any tag, is not matched, so the page comes back
        // unchanged.
        QTest::newRow("no image") << QByteArray("<p>img src= nothing</p>") << QByteArray("UTF-8") << "6.gif"
                                  << QByteArray("<p>img src= nothing</p>");
    }
    void chartReference() {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, encoding);
        QFETCH(QString, name);
        QFETCH(QByteArray, expected);
        // Calls pointChartTo directly on bytes, with no file involved.
        QCOMPARE(pointChartTo(page, encoding, name), expected);
    }

    void fieldMaskFromSettings() {
        test::TempHome home;
        QVERIFY2(home.start(), qPrintable(home.lastError));
        // With a started TempHome, GetFieldMask yields the 43-field table, starting with Name and
        // Server.
        const QList<TFieldMask> masks = GetFieldMask();
        QCOMPARE(masks.size(), 43);
        QCOMPARE(masks[0].Field, QStringLiteral("Name"));
        QCOMPARE(masks[1].Field, QStringLiteral("Server"));
        // Server has a single empty alternative, the same empty mask that labelRules relies on
        // when no Name value is found.
        QCOMPARE(masks[1].Masks, QStringList({QString()}));
        // English and russian first and in order, the further languages after them.
        QCOMPARE(masks[2].Masks.mid(0, 3), QStringList({"Symbol<", "Символ<", "Symbole<"}));
        // LargestProfitTrade, at index 33, uses the two-part "group:cell" form that groupRow pages
        // rely on.
        QCOMPARE(masks[33].Masks.first(), QStringLiteral("Largest:profit trade<"));

        // ParsingReportFile reads the table anew and returns the found flag.
        QStringList inputs;
        QList<TSqlData> fields;
        // The same five inputs as in handMadePages. The second call reuses the two lists and must
        // return false for a page that is not a report.
        QVERIFY(ParsingReportFile(test::localFixture("reports/en_super_model.htm"), inputs, fields));
        QCOMPARE(inputs.size(), 5);
        QVERIFY(!ParsingReportFile(test::localFixture("reports/not_a_report.htm"), inputs, fields));
    }
};

// Builds a QCoreApplication, without any GUI, and runs the test object. The moc include is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(ReportParserTest)
#include "tst_report_parser.moc"
