/*
 * Tests the optimization-report importer end to end. Each test gets a fresh project, feeds HTML
 * pages through OptimizationPageImporter (or straight through OptimizationPageReader), then reads
 * the project's SQLite file to check what reached dataopt and files. The helpers build English
 * pages from one fixed header plus pass rows, so a malformed case differs from a good page only
 * where the test says. query and count open the current project read-only after each import, so
 * they see what the import has committed. The command-line test runs the built program as a
 * separate process against its own scratch home.
 */
#include "CoreTestSupport.h"

#include "core/base/AppState.h"
#include "core/db/Sqlite.h"
#include "core/optimization/OptimizationPage.h"
#include "core/optimization/OptimizationPageImport.h"
#include "core/reports/ReportKeywords.h"
#include "core/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

namespace {

using test::readFile;

// Runs one statement on the current project and returns every row as text. A SQL NULL becomes the
// literal NULL, so a missing value can be told apart from an empty string.
QList<QStringList> query(const QString& sql) {
    QList<QStringList> rows;
    // Opened read-only on every call and closed at the end of the scope, so no connection is held
    // between calls.
    SqliteDb db(app().ProjectFile, SqliteDb::Mode::ReadOnly);
    auto st = db.prepare(sql);
    while (st.step()) {
        QStringList r;
        for (int i = 0; i < st.columnCount(); ++i)
            r.append(st.isNull(i) ? QStringLiteral("NULL") : st.text(i));
        rows.append(r);
    }
    return rows;
}

// Gives the first column of the first row as an integer. On an empty result, value() yields an
// empty list and then an empty string, so the result is 0 instead of a crash.
int count(const QString& sql) {
    return query(sql).value(0).value(0).toInt();
}

// An english optimization page with the given rows after the header row; `end` closes the table.
QByteArray optimizationPage(const QString& rows, bool end = true) {
    // The header holds symbol GBPUSD, period H1 with a tested range and a wider range in
    // parentheses, a model label and a deposit of 3000.00. It also holds an img named Grid.gif and
    // the seven-column pass header; oddQuotingInputs checks which of these values the reader
    // takes.
    QString page = QStringLiteral(
        "<html><head><title>Strategy Tester: Grid</title></head>\r\n"
        "<body topmargin=1 marginheight=1>\r\n<div align=center>\r\n"
        "<div style=\"font: 20pt Times New Roman\"><b>Optimization Report</b></div>\r\n"
        "<div style=\"font: 16pt Times New Roman\"><b>Grid</b></div>\r\n"
        "<div style=\"font: 10pt Times New Roman\"><b>Demo (Build 1441)</b></div><br>\r\n"
        "<table width=820 cellspacing=1 cellpadding=3 border=0>\r\n"
        "<tr align=left><td colspan=2>Symbol</td><td colspan=4>GBPUSD (Pound)</td></tr>\r\n"
        "<tr align=left><td colspan=2>Period</td><td colspan=4>1 Hour (H1)  2024.01.02 00:00 - 2024.03.01 "
        "23:00    "
        "(2024.01.01 - 2024.03.02)</td></tr>\r\n"
        "<tr align=left><td colspan=2>Model</td><td colspan=4>Control points (a quick method)</td></tr>\r\n"
        "<tr align=left><td colspan=2>Initial deposit</td><td colspan=4>3000.00</td></tr>\r\n"
        "</table>\r\n<img src=\"Grid.gif\" width=820 height=200 border=0 alt=\"Optimization Graph\"><br>\r\n"
        "<table width=820 cellspacing=1 cellpadding=3 border=0>\r\n"
        "<tr bgcolor=\"#C0C0C0\" align=right><td>Pass</td><td>Profit</td><td>Total trades</td><td>Profit "
        "factor</td><td>Expected Payoff</td><td>Drawdown $</td><td>Drawdown %</td></tr>\r\n");
    // Rows go in raw, so a test can append a half-written row to model a cut file.
    page += rows;
    // Without this tail the page ends inside the pass table, which the importer reports as
    // incomplete.
    if (end) page += QStringLiteral("\r\n</table>\r\n</div></body></html>\r\n");
    return page.toUtf8();
}

// Builds one pass row: the first cell's title holds the inputs as name=value pairs separated by ";
// " and its text is the pass number. The other six cells are fixed except profit. Example:
// passRow("a=1; b=2; ", "1") is pass 1 with inputs a=1 and b=2 and profit 10.00.
QString passRow(const QString& title, const QString& pass, const QString& profit = QStringLiteral("10.00")) {
    return QStringLiteral("<tr align=right><td title=\"%1\">%2</td><td class=mspt>%3</td><td>5</td><td "
                          "class=mspt>1.50</td><td class=mspt>2.00</td><td class=mspt>4.00</td><td "
                          "class=mspt>0.40</td></tr>\r\n")
        .arg(title, pass, profit);
}

// Imports through the importer the program uses, with the current project's paths and settings
// file; by default it passes no overrides and no progress or cancel callbacks.
OptimizationPagesResult importPaths(const QStringList& paths, const OptimizationRunOverrides& overrides = {},
                                    const OptimizationImportCallbacks& callbacks = {}) {
    OptimizationPageImporter importer(ProjectPaths::current(), app().SettingsFile, overrides);
    return importer.importPages(paths, callbacks);
}

} // namespace

// init() gives each test function its own project, O1, O2 and so on, so row counts never carry
// over between tests; m_dir holds the pages that badPages writes.
class OptimizationPagesTest : public QObject {
    Q_OBJECT
    test::TempHome m_home;
    // Numbers the projects. init() raises it before each test, and folderAndCancel raises it once
    // more to get a second empty project in the middle of the test.
    int m_project = 0;
    QTemporaryDir m_dir;

    // Writes the bytes to a file in m_dir and returns its path, or an empty path if the file
    // cannot be opened.
    QString writePage(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return QString();
        f.write(bytes);
        return path;
    }

private slots:
    // TempHome gives the whole run one scratch home; its lastError explains a failed start.
    void initTestCase() { QVERIFY2(m_home.start(), qPrintable(m_home.lastError)); }
    void init() { test::createProject(QStringLiteral("O%1").arg(++m_project)); }

    // The real page: its run field by field, every pass with its seven results and its inputs,
    // the graph stored once with the run in its name; the same page again stores nothing new.
    void realPage() {
        QVX_REQUIRE_SHARED_FIXTURES();
        const QString page = test::sharedFixture("optimization/en_b1340_reverse-4w_D1_optimization.htm");
        int lastPercent = -1;
        bool ordered = true;
        OptimizationImportCallbacks callbacks;
        // Progress must never go backwards or past 100. ordered stays false after the first step
        // that breaks this, and the last value must be exactly 100.
        callbacks.progress = [&](int percent) {
            ordered = ordered && percent >= lastPercent && percent <= 100;
            lastPercent = percent;
        };
        const OptimizationPagesResult first = importPaths({page}, {}, callbacks);
        QVERIFY2(!first.anyFailed(), qPrintable(first.summary()));
        QVERIFY(ordered);
        QCOMPARE(lastPercent, 100);
        QCOMPARE(first.pages.size(), 1);
        const OptimizationPageOutcome& o = first.pages.first();
        // 92 passes read and 92 stored: none were duplicates or rejected, and the page closed its
        // table.
        QCOMPARE(o.passes, 92);
        QCOMPARE(o.stored, 92);
        QVERIFY(!o.incomplete);
        QVERIFY2(first.summary().startsWith("Optimization pages: 1, passes stored: 92\n"),
                 qPrintable(first.summary()));

        QCOMPARE(count("select count(*) from dataopt"), 92);
        // The deposit column is numeric: 920 reads back as 920.0.
        const QList<QStringList> runs =
            query("select distinct Name, Symbol, Period, DateFrom, DateTo, Model, Deposit from dataopt");
        QCOMPARE(runs.size(), 1);
        // The run fields come from the page header: the period as its long name, the dates in ISO
        // form, the model as its label.
        QCOMPARE(runs.first(), QStringList({"reverse-4w", "USDJPY", "Daily", "2018-08-21", "2021-08-21",
                                            "Every tick", "920.0"}));
        const QList<QStringList> pass1 =
            query("select Iteration, TotalProfit, Trades, ProfitFactor, ExpectedPayoff, MaxDrawdown, "
                  "MaxDrawdownPerc, "
                  "Settings, Var_window_open, Var_DecreaseFactor from dataopt where Iteration='1'");
        QCOMPARE(pass1.size(), 1);
        // Settings holds each input as name=value followed by CRLF, the last one included. Each
        // input also gets its own Var_ column, whose numbers read back as real: 25 reads as 25.0.
        QCOMPARE(
            pass1.first(),
            QStringList({"1", "77.1", "12", "2.76", "6.43", "76.27", "7.34",
                         "window_open=25\r\nwindow_close=30\r\nIncreaseFactor=0.5\r\nMaximumRisk=0.02\r\n"
                         "DecreaseFactor=0.25\r\n",
                         "25.0", "0.25"}));
        const QList<QStringList> pass92 =
            query("select TotalProfit, MaxDrawdownPerc, Var_window_close from dataopt where Iteration='92'");
        QCOMPARE(pass92.value(0), QStringList({"92.38", "6.66", "5.0"}));

        // The import panel's settings hold the run as if typed.
        const ProjectPaths project = ProjectPaths::current();
        // The import also saves the run for the import panel; it is read back here from the
        // project.
        const OptimizationRunInfo saved = OptimizationRunInfo::load(project);
        QCOMPARE(saved.symbol, QStringLiteral("USDJPY"));
        QCOMPARE(saved.period(), QStringLiteral("Daily"));
        QCOMPARE(saved.dateFrom, QDate(2018, 8, 21));
        QCOMPARE(saved.dateTo, QDate(2021, 8, 21));
        QCOMPARE(saved.model(), QStringLiteral("Every tick"));
        QCOMPARE(saved.deposit, QStringLiteral("920")); // as the panel's field takes it
        QCOMPARE(saved.name, QStringLiteral("reverse-4w"));

        // The graph: one row in \Gif\ named after the run, the picture's bytes.
        const QList<QStringList> gifs = query("select Name, Ext from files where Path='\\Gif\\'");
        QCOMPARE(gifs.size(), 1);
        // The name joins the run name, symbol, period and both dates as ddMMyyyy: 2018-08-21 to
        // 2021-08-21 gives 21082018-21082021.
        QVERIFY2(gifs.first().first().contains("reverse-4w_USDJPY_Daily_21082018-21082021"),
                 qPrintable(gifs.first().first()));
        {
            SqliteDb db(app().ProjectFile, SqliteDb::Mode::ReadOnly);
            auto st = db.prepare(QStringLiteral("select File from files where Path='\\Gif\\'"));
            QVERIFY(st.step());
            // The stored blob must match the fixture's GIF byte for byte.
            QCOMPARE(st.value(0).toByteArray(),
                     readFile(test::sharedFixture("optimization/en_b1340_reverse-4w_D1_optimization.gif")));
        }
        // Taken before the second import, so a second GIF row would show as a larger count.
        const int filesAfterFirst = count("select count(*) from files");

        // The same page in the same project with no overrides: every pass counts as a duplicate,
        // and neither passes nor the graph are added again.
        const OptimizationPagesResult second = importPaths({page});
        QCOMPARE(second.passesStored(), 0);
        QCOMPARE(second.duplicates(), 92);
        QCOMPARE(count("select count(*) from dataopt"), 92);
        QCOMPARE(count("select count(*) from files"), filesAfterFirst);
    }

    // A russian page of our own (windows-1251, russian labels, cyrillic inputs), and options that
    // override what a page says.
    void russianPageAndOverrides() {
        const QString page = test::localFixture("optimization/ru_owl_h1_optimization.htm");
        const OptimizationPagesResult result = importPaths({page});
        QVERIFY2(!result.anyFailed(), qPrintable(result.summary()));
        QCOMPARE(result.passesStored(), 3);
        // The Russian labels fill the same fields; the stored period here is H1, not a long name,
        // and the model is stored under its English label.
        QCOMPARE(query("select distinct Name, Symbol, Period, DateFrom, DateTo, Model, Deposit from dataopt"),
                 QList<QStringList>({{"Сова_v2", "EURUSD", "H1", "2023-06-19", "2023-06-30",
                                      "Open prices only", "5000.0"}}));
        // Cyrillic names and a quoted string value reach Settings unchanged; the profit -40 reads
        // back as -40.0.
        QCOMPARE(query("select Settings, TotalProfit from dataopt where Iteration='2'").value(0),
                 QStringList({"Лоты=0.1\r\nКомментарий=\"Тест1\"\r\nПериод=14\r\n", "-40.0"}));

        OptimizationRunOverrides overrides;
        overrides.symbol = QStringLiteral("USDCHF");
        overrides.deposit = QStringLiteral("100");
        // Overriding symbol and deposit makes a different run, so the same passes are not
        // duplicates and are stored a second time.
        const OptimizationPagesResult again = importPaths({page}, overrides);
        // Another run: the same inputs are new passes of it.
        QCOMPARE(again.passesStored(), 3);
        // The page's period H1 is kept beside the overridden symbol and deposit. The test stores
        // the deposit as numeric, and SQLite applies that numeric affinity to the text '100' when
        // comparing.
        QCOMPARE(
            count("select count(*) from dataopt where Symbol='USDCHF' and Deposit='100' and Period='H1'"), 3);
    }

    // Pages that hold something wrong: a clear line naming the file and the fault, the whole passes
    // stored, never half a pass.
    void badPages_data() {
        // Each row gives the page bytes, the number of whole passes to be stored, a phrase the
        // summary must contain, and whether the page still counts as imported despite its fault.
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("imported");
        const QString good1 = passRow("a=1; b=2; ", "1");
        const QString good2 = passRow("a=2; b=2; ", "2");
        // A well-formed table with no rows is still imported, with zero passes.
        QTest::newRow("no passes") << optimizationPage(QString()) << 0 << "the page holds no passes" << true;
        // The third row stops after three cells and no closing tag follows. The two earlier passes
        // are kept and the partial one is dropped.
        QTest::newRow("cut in a row")
            << optimizationPage(good1 + good2 +
                                    QStringLiteral("<tr align=right><td title=\"a=3; b=2; \">3</td><td "
                                                   "class=mspt>10.00</td><td>5</td>"),
                                false)
            << 2 << "the page is incomplete, it ends inside its table; the 2 passes before the cut were read"
            << true;
        // Cut right after a complete row: that pass is kept and the page is marked incomplete.
        QTest::newRow("cut between rows")
            << optimizationPage(good1, false) << 1 << "the page is incomplete" << true;
        // A short row in the middle is skipped and reported with its row number and cell count;
        // the rows on either side are stored, so reading goes on past it.
        QTest::newRow("fewer than seven cells")
            << optimizationPage(
                   good1 + QStringLiteral("<tr><td title=\"a=9; \">9</td><td>1</td><td>2</td></tr>\r\n") +
                   good2)
            << 2 << "row 2: 3 cells, a pass has 7" << true;
        // A title with no name=value pair is rejected, and the message names both the row and the
        // pass number.
        QTest::newRow("title without =") << optimizationPage(good1 + passRow("just text; ", "2")) << 1
                                         << "row 2 (pass 2): its title holds no name=value input" << true;
        // replace removes the empty title attribute entirely, so the first cell has none.
        QTest::newRow("no title") << optimizationPage(good1 +
                                                      passRow("", "2").replace(" title=\"\"", QString()))
                                  << 1 << "row 2 (pass 2): no inputs, the first cell has no title" << true;
        // Quotes, "<", ">" and ";" unescaped inside a string input; entities decoded.
        QTest::newRow("odd quoting") << optimizationPage(passRow("s=\"<b>x\"\"; n=1; ", "1") +
                                                         passRow("s='a'; t=&quot;q&quot;; ", "2"))
                                     << 2 << "passes stored: 2" << true;
        // Recognised as a tester page, but of the single-test kind, so it is not imported at all.
        QTest::newRow("single-test report")
            << QByteArray(
                   "<html><head><title>Strategy Tester: X</title></head>\n<body>\n<b>Strategy Tester "
                   "Report</b>\n<table><tr><td>Symbol</td><td>EURUSD</td></tr></table>\n</body></html>")
            << 0 << "a single-test report, not an optimization report" << false;
        // The length 14 is given so that the embedded NUL stays in the bytes instead of ending the
        // literal.
        QTest::newRow("not a page") << QByteArray("hello\x00\x01 world", 14) << 0
                                    << "not an optimization report page" << false;
        // An empty file reads as not a page.
        QTest::newRow("empty") << QByteArray() << 0 << "not an optimization report page" << false;
    }
    void badPages() {
        QFETCH(QByteArray, page);
        QFETCH(int, stored);
        QFETCH(QString, line);
        QFETCH(bool, imported);
        // The file is named after the data tag, with spaces turned into underscores, so each row
        // gets its own path and the summary can name it.
        const QString path =
            writePage(QStringLiteral("page_%1.htm").arg(QTest::currentDataTag()).replace(' ', '_'), page);
        const OptimizationPagesResult result = importPaths({path});
        const QString summary = result.summary();
        QCOMPARE(result.pages.size(), 1);
        QCOMPARE(result.pages.first().status == OptimizationPageStatus::Imported, imported);
        QCOMPARE(result.passesStored(), stored);
        QCOMPARE(count("select count(*) from dataopt"), stored);
        // When nothing was stored, the summary must name the file; a page with stored passes may
        // be summarised without its name.
        QVERIFY2(summary.contains(QFileInfo(path).fileName()) || stored > 0, qPrintable(summary));
        QVERIFY2(summary.contains(line), qPrintable(summary));
        // Every stored pass is whole: its seven results and its inputs.
        QCOMPARE(count("select count(*) from dataopt where Iteration is null or TotalProfit is null or "
                       "MaxDrawdownPerc is null or Settings is null or Settings=''"),
                 0);
    }

    // Reads a page without storing anything. The parser built from the settings file supplies the
    // labels, and next() hands out one pass at a time.
    void oddQuotingInputs() {
        OptimizationPageReader reader;
        const ReportParser parser = ReportParser::fromSettings(app().SettingsFile);
        QVERIFY(reader.openBytes(optimizationPage(passRow("s=\"<b>x\"\"; n=1; ", "1") +
                                                  passRow("s='a b'; t=&quot;q&quot;; u=50%; ", "2")),
                                 parser));
        OptimizationLine pass;
        QVERIFY(reader.next(pass));
        // Inside double quotes, ";", "<", ">" and a doubled quote belong to the value, and the
        // trailing "; " adds no empty input.
        QCOMPARE(pass.inputs, QStringList({"s=\"<b>x\"\"", "n=1"}));
        // results holds the seven cells in order, from the pass number first to the drawdown
        // percent last.
        QCOMPARE(pass.results[0], QStringLiteral("1"));
        QCOMPARE(pass.results[6], QStringLiteral("0.40"));
        QVERIFY(reader.next(pass));
        // Cleaned as pasted inputs: no spaces, no "%".
        QCOMPARE(pass.inputs, QStringList({"s='ab'", "t=\"q\"", "u=50"}));
        // next() returns false at the end, and complete() confirms the table was closed.
        QVERIFY(!reader.next(pass));
        QVERIFY(reader.complete());
        QCOMPARE(reader.run().symbol, QStringLiteral("GBPUSD"));
        QCOMPARE(reader.run().period, QStringLiteral("H1"));
        // The model keeps only its label, without the bracketed note.
        QCOMPARE(reader.run().model, QStringLiteral("Control points"));
        // dateFrom is the first date in parentheses, 2024.01.01, not the start of the tested
        // range, 2024.01.02.
        QCOMPARE(reader.run().dateFrom, QStringLiteral("2024-01-01"));
        // chartSource is the img src exactly as written in the page.
        QCOMPARE(reader.run().chartSource, QStringLiteral("Grid.gif"));
    }

    // A folder of pages in one step; cancel stops between passes with what was stored kept.
    void folderAndCancel() {
        QTemporaryDir dir;
        QString rows;
        // 300 passes per page give enough cancel checks to stop well inside the first page.
        for (int i = 1; i <= 300; ++i)
            rows += passRow(QStringLiteral("a=%1; ").arg(i), QString::number(i));
        for (const char* name : {"one.htm", "two.html"}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file name replaces the symbol, so the two pages are different runs and neither
            // one's passes are duplicates of the other's.
            f.write(optimizationPage(rows).replace("GBPUSD", name));
        }
        // An empty .txt file sits beside the pages; pages.size() of 2 shows it was not taken as a
        // page.
        QFile other(dir.filePath("notes.txt"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        const OptimizationPagesResult all = importPaths({dir.path()});
        QCOMPARE(all.pages.size(), 2);
        QCOMPARE(all.passesStored(), 600);

        // A new project, so the cancelled import does not find the first import's passes as
        // duplicates.
        test::createProject(QStringLiteral("O%1").arg(++m_project));
        int checks = 0;
        OptimizationImportCallbacks callbacks;
        // Reports cancelled from the 50th check on. The test accepts 49 or 50 stored passes, so it
        // does not fix whether a check comes before or after each pass is stored.
        callbacks.cancelled = [&] { return ++checks >= 50; };
        const OptimizationPagesResult cut = importPaths({dir.path()}, {}, callbacks);
        QVERIFY(cut.cancelled);
        // Only the first page appears: cancelling also stops the walk through the folder.
        QCOMPARE(cut.pages.size(), 1);
        // The passes stored before the cut stay in the table and match the reported count.
        QCOMPARE(count("select count(*) from dataopt"), cut.passesStored());
        QVERIFY(cut.passesStored() >= 49 && cut.passesStored() <= 50);
        QVERIFY(cut.summary().contains("Cancelled"));
    }
    // The command line takes pages and folders: the run from each page, options given override it;
    // a page that is not one of these makes the exit status say so.
    void commandLine() {
        // The path of the built program; the test is skipped when it is not set.
        const QString bin = qEnvironmentVariable("QUORVEX_BIN");
        if (bin.isEmpty()) QSKIP("QUORVEX_BIN is not set (run through ctest)");
        QTemporaryDir home;
        const QString bad = home.filePath(QStringLiteral("notes.htm"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html><body>notes</body></html>");
        f.close();
        QProcess proc;
        // The arguments are the subcommand, a scratch home, project cli, JSON output and a symbol
        // override, then one good page and one file that is not a page.
        proc.start(bin, {QStringLiteral("import-optimization"), QStringLiteral("--home"), home.path(),
                         QStringLiteral("--project"), QStringLiteral("cli"), QStringLiteral("--json"),
                         QStringLiteral("--symbol"), QStringLiteral("USDCHF"),
                         test::localFixture("optimization/ru_owl_h1_optimization.htm"), bad});
        QVERIFY(proc.waitForFinished(30000));
        const QString err = QString::fromUtf8(proc.readAllStandardError());
        // Exit code 1 because one of the two paths was not a page, even though the other one
        // imported.
        QCOMPARE(proc.exitCode(), 1);
        // The readable summary goes to stderr and the JSON result to stdout.
        QVERIFY2(err.contains("Optimization pages: 1, passes stored: 3"), qPrintable(err));
        QVERIFY2(err.contains("notes.htm: not an optimization report page"), qPrintable(err));
        const QByteArray out = proc.readAllStandardOutput();
        QVERIFY2(out.contains("\"stored\":3"), out.constData());
        // The project file lies at home/current user/cli.prj.
        SqliteDb db(home.path() + QLatin1Char('/') + app().CurrentUser + QStringLiteral("/cli.prj"),
                    SqliteDb::Mode::ReadOnly);
        // The symbol comes from the override, the period and model from the page.
        auto st = db.prepare(
            QStringLiteral("select count(*) from dataopt where Symbol='USDCHF' and Period='H1' and "
                           "Model='Open prices only'"));
        QVERIFY(st.step());
        QCOMPARE(st.int64(0), 3);
    }
};

QTEST_MAIN(OptimizationPagesTest)
#include "tst_optimization_pages.moc"
