#include "CoreTestSupport.h"

#include "core/base/AppState.h"
#include "core/db/Sqlite.h"
#include "core/project/ProjectDb.h"
#include "core/reports/ReportImport.h"
#include "core/reports/TradeFigures.h"
#include "core/reports/TradeList.h"
#include "core/reports/TradeStore.h"
#include "core/settings/SettingsStore.h"
#include "core/table/RecordSet.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <cmath>

using namespace qvx;

namespace {

using test::readFile;

TradeList readPage(const QString& relative) {
    return readTradeList(readFile(test::sharedFixture(relative)), TradeTypeWords());
}

// A page with the terminal's trade-list markup around `rows` (each a run of <td> cells).
QByteArray listPage(const QByteArrayList& rows, bool closed = true) {
    QByteArray page =
        "<html><body><table><tr><td>Symbol</td><td>EURUSD</td></tr></table>\n"
        "<img src=\"x.gif\" width=820 height=200 border=0 alt=\"Graph\"><br>\n"
        "<table width=820>\n<tr bgcolor=\"#C0C0C0\" align=right><td>#</td><td>Time</td><td>Type</td>"
        "<td>Order</td><td>Size</td><td>Price</td><td>S / L</td><td>T / P</td><td>Profit</td>"
        "<td>Balance</td></tr>\n";
    for (const QByteArray& r : rows)
        page += "<tr align=right>" + r + "</tr>\n";
    if (closed) page += "</table>\n</div></body></html>\n";
    return page;
}

const QByteArray kOpen = "<td>1</td><td class=msdate>2024.01.02 00:00</td><td>buy</td><td>1</td><td>1.00</td>"
                         "<td>1.10427</td><td>0.00000</td><td>0.00000</td><td colspan=2></td>";
const QByteArray kClose =
    "<td>2</td><td class=msdate>2024.01.03 12:00</td><td>close</td><td>1</td><td>1.00</td>"
    "<td>1.10527</td><td>0.00000</td><td>0.00000</td><td>100.00</td><td>10100.00</td>";

double figureOf(const QString& column, qint64 id) {
    SqliteDb db(app().ProjectFile);
    auto st = db.prepare(QStringLiteral("select \"%1\" from datarep where id=?").arg(column));
    st.bindInt64(1, id);
    return st.step() && !st.isNull(0) ? st.real(0) : std::nan("");
}

QString iniString(const QString& kind) {
    return ReadIniString(app().SettingsFile, QLatin1String(kTradeTypeSection), kind,
                         QStringLiteral("<none>"));
}

int tradeRows(const QString& where = QString()) {
    SqliteDb db(app().ProjectFile);
    auto st = db.prepare(QStringLiteral("select count(*) from trades ") + where);
    st.step();
    return int(st.int64(0));
}

} // namespace

class TradeListTest : public QObject {
    Q_OBJECT
    test::TempHome m_home;
    int m_project = 0;

private slots:
    void initTestCase() { QVERIFY2(m_home.start(), qPrintable(m_home.lastError)); }
    void init() { test::createProject(QStringLiteral("T%1").arg(++m_project)); }

    // Every real page: all rows (the counts of SOURCES.md), every type word known, every balance
    // adding up, the header language named.
    void realPages_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("language");
        QTest::newRow("en 509 every tick")
            << "reports-en/en_b509_EuroQ_M5_everytick.htm" << 1898 << "english";
        QTest::newRow("en 509 modify")
            << "reports-en/en_b509_JapanMoney_H4_empty-params.htm" << 1675 << "english";
        QTest::newRow("en IE re-saved")
            << "reports-en/en_b509_ea-strategy_M5_ie-resaved.htm" << 532 << "english";
        QTest::newRow("en 950") << "reports-en/en_b950_EA31337-Lite_M1_many-inputs.htm" << 91 << "english";
        QTest::newRow("en 1320 font cells")
            << "reports-en/en_b1320_MovingAverage_D1_no-date-range.htm" << 358 << "english";
        QTest::newRow("en 1420") << "reports-en/en_b1420_SPX500_M30_openprices_no-params.htm" << 112
                                 << "english";
        QTest::newRow("en 1425 large")
            << "reports-en/en_b1425_XAUUSD_M1_large_multiline-params.htm" << 3498 << "english";
        QTest::newRow("en 1441") << "reports-en/en_b1441_EURUSD_D1_string-inputs.htm" << 98 << "english";
        QTest::newRow("ru 402 2.7 MB")
            << "reports-ru/ru_b402_CashHammer_H1_cyrillic-inputs_large.htm" << 8078 << "russian";
        QTest::newRow("ru 1090 pending")
            << "reports-ru/ru_b1090_Super30k_D1_chart-errors.htm" << 746 << "russian";
        QTest::newRow("ru 1403") << "reports-ru/ru_b1403_NN5_H1.htm" << 356 << "russian";
        QTest::newRow("fr 1090") << "reports-other/fr_b1090_JCSPatterns_H1_bool-bare-LF.htm" << 28
                                 << "french";
        QTest::newRow("es 1380 limits")
            << "reports-other/es_b1380_swing_15min_no-params-row.htm" << 699 << "spanish";
        QTest::newRow("tr 1260 utf-8") << "reports-other/tr_b1260_RMI_M30_utf8-bom.htm" << 418 << "turkish";
    }
    void realPages() {
        QVX_REQUIRE_SHARED_FIXTURES();
        QFETCH(QString, page);
        QFETCH(int, rows);
        QFETCH(QString, language);
        const TradeList list = readPage(page);
        QVERIFY(list.found);
        QCOMPARE(int(list.rows.size()), rows);
        QCOMPARE(list.language, language);
        QVERIFY2(list.problems().isEmpty(), qPrintable(list.problems().join('\n')));
        for (size_t i = 0; i < list.rows.size(); ++i) {
            QCOMPARE(list.rows[i].seq, int(i + 1));
            QVERIFY(list.rows[i].kind != TradeKind::Unknown);
        }
    }

    void rowValues() {
        QVX_REQUIRE_SHARED_FIXTURES();
        const TradeList en = readPage("reports-en/en_b1441_EURUSD_D1_string-inputs.htm");
        const TradeRow& r =
            en.rows[5]; // 6  2024.01.23 08:55  s/l  3  1.00  1.09144  1.09144  1.08244  -397.48  100596.02
        QCOMPARE(tradeTimeText(r.time), QStringLiteral("2024-01-23 08:55"));
        QCOMPARE(r.kind, TradeKind::StopLoss);
        QCOMPARE(r.type, QStringLiteral("s/l"));
        QCOMPARE(r.order, 3);
        QCOMPARE(r.size, 1.0);
        QCOMPARE(r.price, 1.09144);
        QCOMPARE(r.sl, 1.09144);
        QCOMPARE(r.tp, 1.08244);
        QCOMPARE(r.profit, -397.48);
        QCOMPARE(r.balance, 100596.02);
        QVERIFY(std::isnan(en.rows[4].profit) && std::isnan(en.rows[4].balance)); // the opening sell

        // The IE copy: upper-case tags, quoted attributes, cells on their own lines.
        const TradeList ie = readPage("reports-en/en_b509_ea-strategy_M5_ie-resaved.htm");
        QCOMPARE(ie.rows[2].kind, TradeKind::Close);
        QCOMPARE(ie.rows[2].profit, -3.30);
        QCOMPARE(ie.rows.back().balance, 2288.32);

        // Pending orders, their deletion and the swap pair of the russian page.
        const TradeList ru = readPage("reports-ru/ru_b1090_Super30k_D1_chart-errors.htm");
        QCOMPARE(ru.rows[0].kind, TradeKind::BuyStop);
        QCOMPARE(ru.rows[5].kind, TradeKind::SwapClose);
        QCOMPARE(ru.rows[5].balance, 242.0);
        QCOMPARE(ru.rows[6].kind, TradeKind::SwapOpen);
        QCOMPARE(ru.rows[6].price, 1.358891);
        QCOMPARE(ru.rows[7].kind, TradeKind::Delete);
    }

    // A number cell reads as the nearest double to its text, as strtod reads it, whether it is a
    // plain decimal or needs the general reading; anything else leaves the cell empty.
    void numberCells_data() {
        QTest::addColumn<QByteArray>("cell");
        QTest::addColumn<double>("value"); // NaN: not a number
        const double nan = std::nan("");
        QTest::newRow("price") << QByteArray("1.09144") << 1.09144;
        QTest::newRow("negative") << QByteArray("-397.48") << -397.48;
        QTest::newRow("plus sign") << QByteArray("+2.5") << 2.5;
        QTest::newRow("point last") << QByteArray("1.") << 1.0;
        QTest::newRow("point first") << QByteArray(".5") << 0.5;
        QTest::newRow("negative zero") << QByteArray("-0.00") << -0.0;
        QTest::newRow("tenth") << QByteArray("0.1") << 0.1;
        QTest::newRow("15 digits") << QByteArray("123456789.123456") << 123456789.123456;
        QTest::newRow("leading zeros") << QByteArray("00001.10000") << 1.1;
        // Its digits as a double and then over 1e14 would round twice, and one unit off.
        QTest::newRow("17 digits") << QByteArray("195.99805100904627") << 195.99805100904627;
        QTest::newRow("19 digits") << QByteArray("1234567890123456789") << 1234567890123456789.0;
        QTest::newRow("23 decimals") << QByteArray("0.00000000000000000000001") << 1e-23;
        QTest::newRow("exponent") << QByteArray("1e3") << 1000.0;
        QTest::newRow("two points") << QByteArray("1.2.3") << nan;
        QTest::newRow("two signs") << QByteArray("--1") << nan;
        QTest::newRow("sign alone") << QByteArray("-") << nan;
        QTest::newRow("point alone") << QByteArray(".") << nan;
        QTest::newRow("too large") << QByteArray("1e400") << nan;
        QTest::newRow("letters after") << QByteArray("12a") << nan;
    }
    void numberCells() {
        QFETCH(QByteArray, cell);
        QFETCH(double, value);
        const TradeList list =
            readTradeList(listPage({QByteArray(kOpen).replace("1.10427", cell)}), TradeTypeWords());
        QCOMPARE(int(list.rows.size()), 1);
        const double read = list.rows[0].price;
        QCOMPARE(list.rowsMissingCells, std::isnan(value) ? 1 : 0);
        if (std::isnan(value)) {
            QVERIFY2(std::isnan(read), qPrintable(QString::number(read, 'g', 17)));
        } else {
            QVERIFY2(read == value && std::signbit(read) == std::signbit(value),
                     qPrintable(QString::number(read, 'g', 17)));
        }
    }

    // What a broken list gives: the readable rows, the rest counted and named, never a crash.
    void badLists_data() {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("problem"); // a piece of the last problem line, empty: none
        QByteArray cut = listPage({kOpen, kClose}, false);
        cut.chop(cut.size() - cut.lastIndexOf("<td>1.10527"));
        // The row cut off is kept with its missing cells counted, and the end named.
        QTest::newRow("cut in a row") << cut << true << 2 << "the page ends inside the list; 2 rows read";
        QTest::newRow("no list") << QByteArray("<html><body><img src=x.gif><table><tr><td>Symbol</td></tr>"
                                               "</table></body></html>")
                                 << false << 0 << "";
        QTest::newRow("header only") << listPage({}) << true << 0 << "";
        QByteArray missing = kClose;
        missing.replace("<td>1.00</td>", "<td></td>");
        QTest::newRow("empty size cell")
            << listPage({kOpen, missing}) << true << 2 << "rows with missing cells";
        QByteArray short_ = kClose;
        short_.truncate(short_.indexOf("<td>1.10527"));
        QTest::newRow("row with four cells") << listPage({kOpen, short_}) << true << 2 << "missing cells";
        QByteArray unknown = kOpen;
        unknown.replace("<td>buy</td>", "<td>achat</td>");
        QTest::newRow("unknown word") << listPage({unknown, kClose}) << true << 2 << "\"achat\" (1)";
        QByteArray second = kClose;
        second.replace("<td>2</td>", "<td>3</td>").replace("10100.00", "10250.00");
        QTest::newRow("balance off") << listPage({kOpen, kClose, second}) << true << 3
                                     << "do not add up (rows 3)";
        QByteArray noTime = kClose;
        noTime.replace("2024.01.03 12:00", "");
        QTest::newRow("row without time")
            << listPage({kOpen, noTime}) << true << 1 << "without a readable time";
        QByteArray font = kClose;
        font.replace("<td>100.00</td>", "<td><font color=\"red\"><strong>100.00</strong></font></td>");
        QTest::newRow("font-wrapped cell") << listPage({kOpen, font}) << true << 2 << "";
        QByteArray german = listPage({kOpen, kClose});
        german.replace("<td>Time</td>", "<td>Zeit</td>");
        QTest::newRow("header of another language") << german << true << 2 << "language not known";
        QTest::newRow("binary") << QByteArray("\x00\xff<tr<td<td>\x01", 10) << false << 0 << "";
    }
    void badLists() {
        QFETCH(QByteArray, page);
        QFETCH(bool, found);
        QFETCH(int, rows);
        QFETCH(QString, problem);
        const TradeList list = readTradeList(page, TradeTypeWords());
        QCOMPARE(list.found, found);
        QCOMPARE(int(list.rows.size()), rows);
        const QStringList problems = list.problems();
        if (problem.isEmpty()) {
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        } else {
            QCOMPARE(problems.size(), QTest::currentDataTag() == QByteArray("cut in a row") ? 2 : 1);
            QVERIFY2(problems.back().contains(problem), qPrintable(problems.join('\n')));
        }
    }

    // The rows are seeded with the settings database; a user's own words for a kind join the
    // seeded ones and survive seeding again; a database seeded before the table gets its rows.
    void typeWordsFromSettings() {
        QCOMPARE(iniString(QStringLiteral("close at stop")), seededTradeTypeWords(TradeKind::CloseAtStop));
        QCOMPARE(seededTradeTypeWords(TradeKind::TakeProfit), QStringLiteral("t/p"));
        WriteIniString(app().SettingsFile, QLatin1String(kTradeTypeSection), QStringLiteral("buy"),
                       QStringLiteral("Kauf"));
        SeedTradeTypeWords();
        QCOMPARE(iniString(QStringLiteral("buy")), QStringLiteral("Kauf|buy"));
        const TradeTypeWords words = TradeTypeWords::fromSettings(app().SettingsFile);
        QCOMPARE(words.kindOf(QStringLiteral(" KAUF ")), TradeKind::Buy);
        QCOMPARE(words.kindOf(QStringLiteral("close  at   stop")), TradeKind::CloseAtStop);
        QCOMPARE(words.kindOf(QStringLiteral("sell")), TradeKind::Sell);
        QCOMPARE(words.kindOf(QStringLiteral("achat")), TradeKind::Unknown);

        {
            SqliteDb db(app().SettingsFile);
            db.exec(QStringLiteral("delete from ini where Section='TradeType'"));
        }
        UpgradeTradeTypeWords();
        QCOMPARE(iniString(QStringLiteral("swap open")), QStringLiteral("swap open"));
        UpgradeTradeTypeWords(); // rows present: nothing written
        QCOMPARE(iniString(QStringLiteral("buy")), QStringLiteral("buy"));
    }

    // Each figure against a count made by hand on en_b1441_EURUSD_D1_string-inputs.htm (49 trades,
    // deposit 100000.00, 98 rows; the closing row of each order follows its opening row):
    // - balance highs: 100993.50 on 2024.01.11 14:53, not passed until 101262.96 on 2024.03.26
    //   12:14 (74 days 21:21 = 74.8896 days; the next longest: 2024.08.01 11:11 to 2024.09.24
    //   17:22, 54 days 6:11); the last row 2024.12.30 14:13 is itself a high.
    // - lowest balance after 100993.50: 99761.74 (row 16, 2024.03.06), a fall of 1231.76 =
    //   1.2196 % of the high; the other falls: 1200.00 (Aug), 798.74 (Apr), 400.00 (Sep).
    // - net profit 113049.86 - 100000.00 = 13049.86; recovery factor 13049.86 / 1231.76 = 10.5945.
    // - months (closing rows): Jan +196.86, Feb -297.06, Mar +1363.16, Apr +701.26, May +1496.02,
    //   Jun +1503.78, Jul +1098.24, Aug -196.22, Sep +697.78, Oct +1997.78, Nov +2500.00,
    //   Dec +1988.26 (sum 13049.86): 10 of 12 profitable = 83.33 %.
    // - holding times summed over the 49 pairs of rows: 2619 hours, 53.449 hours each.
    // - profits: mean 266.3237, sample standard deviation 393.5513, Sharpe ratio 0.67672.
    // The summary's maximal drawdown (1756.50) is larger: it follows the equity between closes.
    void figuresOfOnePage() {
        QVX_REQUIRE_SHARED_FIXTURES();
        const TradeList list = readPage("reports-en/en_b1441_EURUSD_D1_string-inputs.htm");
        const TradeFigures f = computeTradeFigures(list.rows);
        QCOMPARE(f.closedTrades, 49);
        QCOMPARE(f.startBalance, 100000.0);
        QVERIFY(qAbs(f.netProfit - 13049.86) < 1e-6);
        QVERIFY(qAbs(f.balanceDrawdown - 1231.76) < 1e-6);
        QVERIFY(qAbs(f.balanceDrawdownPerc - 1.21964) < 1e-4);
        QVERIFY(qAbs(f.recoveryFactor - 10.5945) < 1e-4);
        QVERIFY(qAbs(f.daysWithoutNewHigh - (74 + 21.35 / 24)) < 1e-6);
        QVERIFY(qAbs(f.profitableMonthsPerc - 1000.0 / 12) < 1e-9);
        QVERIFY(qAbs(f.avgTradeHours - 2619.0 / 49) < 1e-9);
        QVERIFY(qAbs(f.sharpeRatio - 0.67672) < 1e-5);

        const std::vector<MonthProfit> months = monthlyProfits(list.rows);
        QCOMPARE(int(months.size()), 12);
        QCOMPARE(months[1].month, 2);
        QVERIFY(qAbs(months[1].profit + 297.06) < 1e-6);
        QCOMPARE(months[10].trades, 5);
    }

    // Import stores the rows and the figures with the record; deleting the record takes its rows.
    void importStoresAndDeleteRemoves() {
        QVX_REQUIRE_SHARED_FIXTURES();
        ReportImporter importer(ProjectPaths::current(), app().SettingsFile);
        const ReportImportResult result =
            importer.importFiles({test::sharedFixture("reports-en/en_b1441_EURUSD_D1_string-inputs.htm"),
                                  test::sharedFixture("reports-ru/ru_b1403_NN5_H1.htm")});
        QCOMPARE(result.imported(), 2);
        const qint64 en = result.files[0].recordId;
        QCOMPARE(tradeRows(QStringLiteral("where ReportId=%1").arg(en)), 98);
        QCOMPARE(tradeRows(), 98 + 356);
        QVERIFY(qAbs(figureOf("RecoveryFactor", en) - 10.5945) < 1e-4);
        QCOMPARE(figureOf("ListTrades", en), 49.0);
        const std::vector<TradeRow> stored = loadTrades(app().ProjectFile, en);
        QCOMPARE(int(stored.size()), 98);
        QCOMPARE(tradeTimeText(stored[97].time), QStringLiteral("2024-12-30 14:13"));
        QCOMPARE(stored[97].kind, TradeKind::TakeProfit);
        QCOMPARE(stored[97].balance, 113049.86);

        // The window's Delete and the tables editor both delete through the record set.
        RecordSet set;
        QVERIFY(set.open({app().ProjectFile, QStringLiteral("datarep"),
                          QStringLiteral("select * from datarep order by id")}));
        QVERIFY(set.deleteRows({0}));
        QCOMPARE(tradeRows(QStringLiteral("where ReportId=%1").arg(en)), 0);
        QCOMPARE(tradeRows(), 356);
    }

    // The stored text of each row's type and time, in the inserts of many rows and the single
    // ones after them: a known kind stores its own word, whatever the page's spelling; an unknown
    // word is stored as the page has it, each row its own; a row without a type stores an empty text.
    void storedTypesAndTimes() {
        const QByteArrayList pageWords = {"buy", "achat", "", "CLOSE  at stop", "vente", "t/p"};
        const QStringList storedWords = {"buy", "achat", "", "close at stop", "vente", "t/p"};
        QByteArrayList rows;
        const int count = 70; // two inserts of 32 rows, then six of one
        for (int i = 0; i < count; ++i)
            rows.append(
                QByteArray(kOpen)
                    .replace("<td>1</td><td class", "<td>" + QByteArray::number(i + 1) + "</td><td class")
                    .replace("00:00", QByteArray::number(10 + i % 14) + ":0" + QByteArray::number(i % 10))
                    .replace("<td>buy</td>", "<td>" + pageWords[i % pageWords.size()] + "</td>"));
        {
            SqliteDb db(app().ProjectFile);
            const TradeList list = storeRecordTrades(db, 7, listPage(rows), TradeTypeWords());
            QCOMPARE(int(list.rows.size()), count);
        }
        const QStringList stored = test::column(QStringLiteral(
            "select Seq || '|' || Time || '|' || typeof(Type) || '|' || Type || '|' || OrderNo || '|' || "
            "quote(Profit) from trades where ReportId=7 order by Seq"));
        QCOMPARE(stored.size(), count);
        for (int i = 0; i < count; ++i)
            QCOMPARE(stored[i], QStringLiteral("%1|2024-01-02 %2:0%3|text|%4|1|NULL")
                                    .arg(i + 1)
                                    .arg(10 + i % 14)
                                    .arg(i % 10)
                                    .arg(storedWords[i % storedWords.size()]));
    }

    // A trade row or the figures that cannot be stored take their record with it: no record
    // without all its trades, the page copy removed, the failure named; the next page is stored
    // whole with its figures, although the failed record (a page without inputs: it adds no column
    // of its own) had added the figure columns, which the import has to read again.
    void failedTradeRowStoresNoRecord_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("copies"); // its copies in the Reports folder
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a trade row") << QStringLiteral("reports-en/en_b1441_EURUSD_D1_string-inputs.htm")
                                     << QStringLiteral("*DQN*")
                                     << QStringLiteral("BEFORE INSERT ON trades WHEN new.Seq = 50")
                                     << QStringLiteral("disk I/O error");
        // The record's one update: its page, chart and figures, after its list added the figure
        // columns.
        QTest::newRow("the figures") << QStringLiteral(
                                            "reports-en/en_b1420_SPX500_M30_openprices_no-params.htm")
                                     << QStringLiteral("*_test_*")
                                     << QStringLiteral("BEFORE UPDATE ON datarep WHEN new.Name = 'test'")
                                     << QStringLiteral("disk full");
    }
    void failedTradeRowStoresNoRecord() {
        QVX_REQUIRE_SHARED_FIXTURES();
        QFETCH(QString, page);
        QFETCH(QString, copies);
        QFETCH(QString, trigger);
        QFETCH(QString, reason);
        {
            SqliteDb db(app().ProjectFile);
            ensureTradeSchema(db);
            db.exec(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, '%2'); END")
                        .arg(trigger, reason));
        }
        test::DbErrorRecorder errors;
        ReportImporter importer(ProjectPaths::current(), app().SettingsFile);
        const ReportImportResult result = importer.importFiles(
            {test::sharedFixture(page),
             test::sharedFixture("reports-other/fr_b1090_JCSPatterns_H1_bool-bare-LF.htm")});
        QCOMPARE(result.files[0].status, ReportFileStatus::Failed);
        QVERIFY2(result.files[0].detail.contains(reason), qPrintable(result.files[0].detail));
        QCOMPARE(result.imported(), 1); // the second page has 28 rows
        QCOMPARE(test::column(QStringLiteral("select Name from datarep")), QStringList{"JCSPatterns"});
        QCOMPARE(tradeRows(), 28);
        QCOMPARE(figureOf("ListTrades", result.files[1].recordId), 14.0);
        QCOMPARE(QDir(app().projectFolder() + QStringLiteral("/Reports")).entryList({copies}), QStringList());
        QVERIFY(!errors.errors.isEmpty());
    }

    // A project whose records came before the trades table: filled once from the stored pages
    // (the blob, or the copy in the folder for pages over the blob size), then never again.
    void olderProjectFilledOnce() {
        QVX_REQUIRE_SHARED_FIXTURES();
        ReportImporter importer(ProjectPaths::current(), app().SettingsFile);
        const ReportImportResult result = importer.importFiles(
            {test::sharedFixture("reports-en/en_b1441_EURUSD_D1_string-inputs.htm"),
             test::sharedFixture("reports-ru/ru_b402_CashHammer_H1_cyrillic-inputs_large.htm"),
             test::sharedFixture("reports-other/es_b1380_swing_15min_no-params-row.htm")});
        QCOMPARE(result.imported(), 3);
        {
            SqliteDb db(app().ProjectFile);
            db.exec(QStringLiteral("DROP TABLE trades"));
            db.exec(QStringLiteral("UPDATE datarep SET RecoveryFactor=NULL"));
        }
        QVERIFY(!tradesFilled(app().ProjectFile));
        QList<int> percents;
        TradeFillCallbacks callbacks;
        callbacks.progress = [&percents](int p) { percents.append(p); };
        const TradeFillResult fill = fillStoredTrades(ProjectPaths::current(), app().SettingsFile, callbacks);
        QCOMPARE(fill.records, 3);
        QCOMPARE(fill.withList, 3);
        QCOMPARE(fill.failed, 0);
        QVERIFY(!percents.isEmpty() && percents.back() == 100);
        QCOMPARE(tradeRows(), 98 + 8078 + 699);
        QVERIFY(qAbs(figureOf("RecoveryFactor", result.files[0].recordId) - 10.5945) < 1e-4);
        QVERIFY(tradesFilled(app().ProjectFile));
        QCOMPARE(fillStoredTrades(ProjectPaths::current(), app().SettingsFile).records, 0);
    }
};

QTEST_MAIN(TradeListTest)
#include "tst_trade_list.moc"
