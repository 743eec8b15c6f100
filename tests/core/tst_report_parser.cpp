#include "TestSupport.h"

#include "core/project/ProjectDb.h"
#include "core/reports/ReportKeywords.h"
#include "core/reports/ReportPage.h"
#include "core/reports/ReportParser.h"
#include "core/reports/ReportValues.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

namespace {

QList<TFieldMask> seededMasks() {
    QList<TFieldMask> masks;
    for (const ReportKeyword& row : seededReportFields())
        masks.append({QString::fromUtf8(row.field), QString::fromUtf8(row.pattern).split(QLatin1Char('|'))});
    return masks;
}

const ReportParser& seededParser() {
    static const ReportParser parser(seededMasks(), QStringLiteral("Strategy Tester"));
    return parser;
}

QString valueOf(const ParsedReport& parsed, const QString& field) {
    for (const TSqlData& f : parsed.fields)
        if (f.Field == field) return f.Value;
    return QStringLiteral("<no field %1>").arg(field);
}

ParsedReport parseText(const ReportParser& parser, const QString& html) {
    ReportPageText page;
    page.bytes = html.toUtf8();
    page.encoding = "UTF-8";
    page.text = html;
    return parser.parsePage(page);
}

// A page with the tester's head and the given body rows.
QString testerPage(const QString& rows) {
    return QStringLiteral("<html><head><title>Strategy Tester: X</title></head>\n<body>\n") + rows +
           QStringLiteral("\n<img src=\"x.gif\">\n</body></html>\n");
}

} // namespace

class ReportParserTest : public QObject {
    Q_OBJECT

private slots:
    void treatments_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("expected");
        const QString period =
            QStringLiteral("1 Hour (H1) 2013.01.02 00:00 - 2013.12.30 23:00 (2013.01.01 - 2013.12.31)");
        const QString noRange = QStringLiteral("1 Hour (H1) 2013.01.02 00:00 - 2013.12.30 23:00");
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
        QTest::newRow("bars with spaces") << "Bars"
                                          << "12 345"
                                          << "12345";
        QTest::newRow("missing number") << "Deposit"
                                        << ""
                                        << "0";
        QTest::newRow("quality n/a") << "Quality"
                                     << "n/a"
                                     << "0";
        QTest::newRow("sentinel") << "TotalProfit"
                                  << "-1234567890"
                                  << "0";
        QTest::newRow("no bracket") << "ShortWon"
                                    << "75"
                                    << "0";
        QTest::newRow("spread cell kept") << "SpreadTester"
                                          << "Current (16)"
                                          << "Current (16)";
        QTest::newRow("spread field numeric") << "Spread"
                                              << "Current (16)"
                                              << "0";
        QTest::newRow("user field keeps text") << "MyField"
                                               << "50% off"
                                               << "50 off";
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
        QTest::newRow("other model") << "Model"
                                     << "Her tik (yöntem)"
                                     << "Her tik (yöntem)";
    }
    void treatments() {
        QFETCH(QString, field);
        QFETCH(QString, cell);
        QFETCH(QString, expected);
        QCOMPARE(treatReportValue(field, cell), expected);
    }

    void numbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        for (const char* yes : {"0", "-1.5", "+2", "1.", ".5", "1e5", "2.5E-3", "-1234567889"})
            QTest::newRow(yes) << QString::fromLatin1(yes) << true;
        for (const char* no : {"", "1e", "abc", " 1", "1,5", "1.2.3", "-", "inf", "-1234567890", "0x10"})
            QTest::newRow(*no ? no : "empty") << QString::fromLatin1(no) << false;
    }
    void numbers() {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QCOMPARE(isReportNumber(text), number);
    }

    // Figures read off each page by hand, field by field.
    void realPages_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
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
        for (const QString& row : maRows)
            QTest::addRow("MA %s", qPrintable(row.section('=', 0, 0)))
                << ma << row.section('=', 0, 0) << row.section('=', 1);

        const QString spx = QStringLiteral("reports-en/en_b1420_SPX500_M30_openprices_no-params.htm");
        for (const QString& row :
             {"Name=test", "Symbol=SPX500", "Period=M30", "DateFrom=2013-05-28", "DateTo=2024-11-26",
              "Model=Open prices only", "SpreadTester=1", "#inputs=0"})
            QTest::addRow("SPX %s", qPrintable(row.section('=', 0, 0)))
                << spx << row.section('=', 0, 0) << row.section('=', 1);

        // Re-saved by a browser: capital tags, white space between cells, text wrapped inside cells.
        const QString ie = QStringLiteral("reports-en/en_b509_ea-strategy_M5_ie-resaved.htm");
        for (const QString& row :
             {"Name=ea-strategy", "Server=InstaForex-HongKong.com (Build 509)", "Symbol=EURUSD", "Period=M5",
              "DateFrom=2010-01-01", "DateTo=2013-11-14", "Model=Every tick", "Bars=287688", "Quality=90.00",
              "TotalProfit=2188.32", "RelDrawdownPerc=45.86", "RelDrawdown=57.94", "AverageConsLosses=1",
              "SpreadTester=", "#inputs=0"})
            QTest::addRow("IE %s", qPrintable(row.section('=', 0, 0)))
                << ie << row.section('=', 0, 0) << row.section('=', 1);

        const QString eq = QStringLiteral("reports-en/en_b509_EuroQ_M5_everytick.htm");
        for (const QString& row :
             {"Name=EuroQ", "DateFrom=2013-01-01", "DateTo=2013-11-18", "TotalProfit=5320621.75",
              "Var_tx2=General Configuration Advisor", "Var_mult=1.3", "Var_zoneSELL=85", "#inputs=41"})
            QTest::addRow("EuroQ %s", qPrintable(row.section('=', 0, 0)))
                << eq << row.section('=', 0, 0) << row.section('=', 1);

        const QString dqn = QStringLiteral("reports-en/en_b1441_EURUSD_D1_string-inputs.htm");
        for (const QString& row :
             {"Var_Endpoint=tcp://127.0.0.1:6000", "Var_ExecFile=ea_exec_log.csv", "DateFrom=2024-01-01",
              "DateTo=2025-01-01", "AbsDrowdown=482.00", "#inputs=25"})
            QTest::addRow("DQN %s", qPrintable(row.section('=', 0, 0)))
                << dqn << row.section('=', 0, 0) << row.section('=', 1);

        const QString ea = QStringLiteral("reports-en/en_b950_EA31337-Lite_M1_many-inputs.htm");
        for (const QString& row : {"Server= (Build 950)", "SpreadTester=10", "Quality=24.92", "#inputs=149"})
            QTest::addRow("EA31337 %s", qPrintable(row.section('=', 0, 0)))
                << ea << row.section('=', 0, 0) << row.section('=', 1);

        const QString nn = QStringLiteral("reports-ru/ru_b1403_NN5_H1.htm");
        for (const QString& row : {"Name=NN_5",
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
        for (const QString& row :
             {"Name=Cash_Hammer_v2.0~", "DateFrom=2011-05-20", "DateTo=2011-11-20", "Deposit=15000.00",
              "TotalProfit=10555.76", "ShortWonPerc=55.42", "Var___1__=Настройка анализа вечи",
              "Var_TStop_Buy=30", "Var_clCloseBuy=Lime", "Var_MagicNumber_Lock=3", "#inputs=42"})
            QTest::addRow("CashHammer %s", qPrintable(row.section('=', 0, 0)))
                << ch << row.section('=', 0, 0) << row.section('=', 1);

        const QString sk = QStringLiteral("reports-ru/ru_b1090_Super30k_D1_chart-errors.htm");
        for (const QString& row :
             {"Name=Super_30k_dailylevels", "Symbol=GBPUSD", "Errors=8969", "SpreadTester=Текущий (2)",
              "GrossLoss=-322.87", "Var_lotFixed=true", "#inputs=10"})
            QTest::addRow("Super30k %s", qPrintable(row.section('=', 0, 0)))
                << sk << row.section('=', 0, 0) << row.section('=', 1);
    }
    void realPages() {
        QVX_REQUIRE_SHARED_FIXTURES();
        QFETCH(QString, file);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        const ParsedReport parsed = seededParser().parseFile(test::sharedFixture(file));
        QVERIFY2(parsed.found(), qPrintable(parsed.problem));
        if (field == QLatin1String("#inputs"))
            QCOMPARE(QString::number(parsed.inputs.size()), expected);
        else
            QCOMPARE(valueOf(parsed, field), expected);
    }

    void realPageInputsAndLanguages() {
        QVX_REQUIRE_SHARED_FIXTURES();
        const ParsedReport ma = seededParser().parseFile(
            test::sharedFixture("reports-en/en_b1320_MovingAverage_D1_no-date-range.htm"));
        QCOMPARE(ma.inputs, QStringList({"Lots=0.1", "MaximumRisk=0.02", "DecreaseFactor=3",
                                         "MovingPeriod=12", "MovingShift=6"}));
        QCOMPARE(ma.labelsMissing, 0);
        QVERIFY(!ma.mostLabelsMissing());
        // The Settings entry carries no column: the inputs list carries the inputs.
        QCOMPARE(ma.fields.size(), 43 + 5);
        QCOMPARE(ma.fields[7].Field, QString());

        // Inputs whose quoted strings hold "<" and ">" (a Turkish page, UTF-8 with a byte-order mark):
        // the labels are not in the table, which the parse reports.
        const ParsedReport tr =
            seededParser().parseFile(test::sharedFixture("reports-other/tr_b1260_RMI_M30_utf8-bom.htm"));
        QVERIFY(tr.found());
        QCOMPARE(tr.encoding, QByteArray("UTF-8"));
        QVERIFY(tr.mostLabelsMissing());
        QCOMPARE(valueOf(tr, "Name"), QStringLiteral("RMI_EA_V7"));

        const ParsedReport opt = seededParser().parseFile(
            test::sharedFixture("optimization/en_b1340_reverse-4w_D1_optimization.htm"));
        QCOMPARE(opt.kind, ReportPageKind::OptimizationReport);
    }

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
        QCOMPARE(valueOf(sm, "SpreadTester"), QString());
        QCOMPARE(valueOf(sm, "Trades"), QStringLiteral("100"));
        QCOMPARE(sm.inputs, QStringList({"Comment=-----< RMI >-----", "Lots=0.1", "UseTrail=true",
                                         "Trail=-----< Trail >-----", "Step=25"}));
        QCOMPARE(valueOf(sm, "Var_Comment"), QStringLiteral("-----< RMI >-----"));

        const ParsedReport ru = seededParser().parseFile(test::localFixture("reports/ru_open_prices.htm"));
        QVERIFY(ru.found());
        QCOMPARE(ru.encoding, QByteArray("windows-1251"));
        QCOMPARE(valueOf(ru, "Name"), QStringLiteral("Сова_v2"));
        QCOMPARE(valueOf(ru, "Model"), QStringLiteral("Open prices only"));
        QCOMPARE(valueOf(ru, "AverageConsWins"), QStringLiteral("3"));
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
        ParsedReport two = parseText(custom, testerPage("<td>Sub</td><td>early</td><td>Lead</td><td>x</td>"
                                                        "<td>Sub</td><td>late</td>"));
        QCOMPARE(valueOf(two, "F"), QStringLiteral("late"));
    }

    void encodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("encoding");
        const QString html = testerPage("<td>Символ</td><td>EURUSD (Евро)</td>");
        const QByteArray cp1251 = QStringEncoder("windows-1251").encode(html);
        QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF") + html.toUtf8() << QByteArray("UTF-8");
        QTest::newRow("utf-8 without bom") << html.toUtf8() << QByteArray("UTF-8");
        QTest::newRow("windows-1251, no charset") << cp1251 << QByteArray("windows-1251");
        QString withMeta = html;
        withMeta.replace(
            "<head>", "<head><META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">");
        QTest::newRow("meta charset")
            << QByteArray(QStringEncoder("windows-1251").encode(withMeta)) << QByteArray("windows-1251");
        QByteArray utf16 =
            QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(html.utf16()), html.size() * 2);
        QTest::newRow("utf-16 with bom") << utf16 << QByteArray("UTF-16LE");
    }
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
    void utf8Detection() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, encoding);
        QCOMPARE(detectPageEncoding(bytes), encoding);
    }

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
        QTest::newRow("a folder") << "" << int(ReportPageKind::Unreadable) << "";
    }
    void badInput() {
        QFETCH(QString, file);
        QFETCH(int, kind);
        QFETCH(QString, problem);
        const ParsedReport parsed = seededParser().parseFile(test::localFixture("reports/" + file));
        QCOMPARE(int(parsed.kind), kind);
        if (!problem.isEmpty()) QCOMPARE(parsed.problem, problem);
        QVERIFY(!parsed.found());
    }

    void truncatedPage() {
        const ParsedReport cut = seededParser().parseFile(test::localFixture("reports/truncated.htm"));
        QVERIFY(cut.found());
        QVERIFY(!cut.chartLineFound);
        QCOMPARE(valueOf(cut, "Symbol"), QStringLiteral("GBPUSD"));
        QCOMPARE(valueOf(cut, "TotalProfit"), QStringLiteral("0"));
        QVERIFY(cut.mostLabelsMissing());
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
        QVERIFY(readReportPage(big.fileName(), text, error));
        QVERIFY(!text.wholeFile);
        QVERIFY2(text.bytes.size() < 128 * 1024, QByteArray::number(text.bytes.size()));
        QVERIFY(text.bytes.endsWith("<br>\r\n"));
        QCOMPARE(valueOf(seededParser().parsePage(text), "TotalProfit"), QStringLiteral("1234.56"));
    }

    void chartReference_data() {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("tester")
            << QByteArray("a\r\n<img src=\"StrategyTester.gif\" width=820 alt=\"Graph\"><br>\r\nb")
            << QByteArray("UTF-8") << "1_X.gif"
            << QByteArray("a\r\n<img src=\"1_X.gif\" width=820 alt=\"Graph\"><br>\r\nb");
        QTest::newRow("browser")
            << QByteArray("<IMG width=\"820\" \nsrc=\"Tester%20x_files/StrategyTester.gif\" border=\"0\">")
            << QByteArray("windows-1251") << "2_Y.gif"
            << QByteArray("<IMG width=\"820\" \nsrc=\"2_Y.gif\" border=\"0\">");
        QTest::newRow("unquoted") << QByteArray("<img src=old.gif>") << QByteArray("UTF-8") << "3_Z.gif"
                                  << QByteArray("<img src=3_Z.gif>");
        QTest::newRow("cyrillic name, cp1251 page")
            << QByteArray("<img src=\"a.gif\">") << QByteArray("windows-1251") << "4_Сова.gif"
            << QByteArray("<img src=\"4_\xD1\xEE\xE2\xE0.gif\">");
        QTest::newRow("url characters") << QByteArray("<img src=\"a.gif\">") << QByteArray("UTF-8")
                                        << "5_A#1 50%.gif" << QByteArray("<img src=\"5_A%231 50%25.gif\">");
        QTest::newRow("no image") << QByteArray("<p>img src= nothing</p>") << QByteArray("UTF-8") << "6.gif"
                                  << QByteArray("<p>img src= nothing</p>");
    }
    void chartReference() {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, encoding);
        QFETCH(QString, name);
        QFETCH(QByteArray, expected);
        QCOMPARE(pointChartTo(page, encoding, name), expected);
    }

    void fieldMaskFromSettings() {
        test::TempHome home;
        QVERIFY2(home.start(), qPrintable(home.lastError));
        const QList<TFieldMask> masks = GetFieldMask();
        QCOMPARE(masks.size(), 43);
        QCOMPARE(masks[0].Field, QStringLiteral("Name"));
        QCOMPARE(masks[1].Field, QStringLiteral("Server"));
        QCOMPARE(masks[1].Masks, QStringList({QString()}));
        QCOMPARE(masks[2].Masks, QStringList({"Symbol<", "Символ<"}));
        QCOMPARE(masks[33].Masks.first(), QStringLiteral("Largest:profit trade<"));

        // ParsingReportFile reads the table anew and returns the found flag.
        QStringList inputs;
        QList<TSqlData> fields;
        QVERIFY(ParsingReportFile(test::localFixture("reports/en_super_model.htm"), inputs, fields));
        QCOMPARE(inputs.size(), 5);
        QVERIFY(!ParsingReportFile(test::localFixture("reports/not_a_report.htm"), inputs, fields));
    }
};

QTEST_GUILESS_MAIN(ReportParserTest)
#include "tst_report_parser.moc"
