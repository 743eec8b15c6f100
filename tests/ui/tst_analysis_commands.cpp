// The analysis commands of the browser windows, driven through the main window: the ranges preset
// of the marked passes (compared line by line with values worked out by hand, and byte for byte with
// what the save-set verb writes), the question before a very large preset, and the stability scores
// that put a plateau before a spike, in english and russian.

#include "MainWindowTest.h"
#include "TestSupport.h"
#include "VerbProject.h"

#include "core/base/AppState.h"
#include "core/db/Sqlite.h"
#include "core/i18n/MainTexts.h"
#include "core/optimization/OptimizationImport.h"
#include "core/settings/SettingsStore.h"
#include "core/table/ExportNames.h"
#include "ui/grid/DataGrid.h"
#include "ui/optimization/OptimizationWindow.h"
#include "ui/reports/BrowserAnalysisCommands.h"
#include "ui/reports/ReportsWindow.h"
#include "ui/shell/MainForm.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QtTest>

using namespace qvx;

namespace {

using test::click;
using test::column;

// Imports the lines, joined with '\n', into the current project as one optimization run named
// "reverse-4w".
void addPasses(const QStringList& lines) {
    OptimizationRunInfo run;
    run.name = QStringLiteral("reverse-4w");
    GetData(ProjectPaths::current(), run, lines.join(QLatin1Char('\n')), 0);
}

// The number and the profit, then the fixed values 10, 1.5, 2.5, 30 and "3%", then the inputs. For
// example, pass(2, 20, "a=3\tb=0.7") gives "2\t20\t10\t1.5\t2.5\t30\t3%\ta=3\tb=0.7".
QString pass(int number, double profit, const QString& inputs) {
    return QStringLiteral("%1\t%2\t10\t1.5\t2.5\t30\t3%\t").arg(number).arg(profit) + inputs;
}

// Lists the .set files of the project's Set subfolder by name, so a test sees exactly which files
// a command wrote.
QStringList setFiles() {
    return QDir(projectSubfolder(app().projectFolder(), QStringLiteral("\\Set\\")))
        .entryList({QStringLiteral("*.set")}, QDir::Files, QDir::Name);
}

} // namespace

class AnalysisCommandsTest : public test::MainWindowTest {
    Q_OBJECT

    template <typename W> W* open(const char* action) {
        // Triggers the main window's action by object name, then returns the last child window of
        // type W, or null when none opened; tests QVERIFY the result.
        m_form->findChild<QAction*>(QLatin1String(action))->trigger();
        W* found = nullptr;
        for (MdiChild* c : m_form->childWindows())
            if (auto* w = qobject_cast<W*>(c)) found = w;
        return found;
    }
    QString lastMessage() const {
        // Returns the text of the latest dialog call of any kind, or empty when there was none;
        // for a message this is its text.
        return m_dialogs->calls.isEmpty() ? QString() : m_dialogs->calls.last().text;
    }
    // Both the setting and the loaded texts change; open windows relabel only on
    // FormChangeLanguage.
    void setLanguage(const char* language) {
        app().Lang = QLatin1String(language);
        LoadMessageTexts(app().Lang);
    }

private slots:
    void init() {
        // Each test starts with a fresh home and window; a failed start-up reports the home's last
        // error.
        QVERIFY2(startHomeWithProject(), qPrintable(m_home->lastError));
        showMainWindow();
    }

    void cleanup() { closeMainWindow(); }

    // The passes of one region of the real optimization, marked through the filters and [ + ]:
    // window_open 15..25, window_close 10..20, IncreaseFactor 0.2..0.4 (12 passes).
    void rangesOfMarkedPasses() {
        QVX_REQUIRE_SHARED_FIXTURES();
        addPasses(test::realOptimizationLines());
        auto* w = open<OptimizationWindow>("ReportsOptimization");
        QVERIFY(w);
        DataGrid* grid = w->grid();
        QCOMPARE(grid->view().count(), 92);
        // Each filter is a range written low~high, matching the region named above.
        grid->setFilterText(QStringLiteral("Var_window_open"), QStringLiteral("15~25"));
        grid->setFilterText(QStringLiteral("Var_window_close"), QStringLiteral("10~20"));
        grid->setFilterText(QStringLiteral("Var_IncreaseFactor"), QStringLiteral("0.2~0.4"));
        grid->applyFilter();
        QCOMPARE(grid->view().count(), 12);
        click(w, w->kind().controls.markAll);     // [ + ]
        click(w, w->kind().controls.clearFilter); // Clear Filter: all 92 in view again, 12 marked
        QCOMPARE(grid->view().count(), 92);
        // The marks are stored in dataopt's Selected column, so they survive clearing the filter.
        QCOMPARE(column("select count(*) from dataopt where Selected='Y'"), QStringList{"12"});

        // The ranges come from the twelve marked passes, though all 92 are in view again.
        click(w, AnalysisControls::saveRanges);
        const QStringList files = setFiles();
        QCOMPARE(files.size(), 1);
        QVERIFY2(files[0].startsWith(QLatin1String("OPR_Ranges_")), qPrintable(files[0]));
        const QString path = projectSubfolder(app().projectFolder(), QStringLiteral("\\Set\\")) + files[0];
        const QByteArray bytes = test::readFile(path);
        // By hand: the first marked pass in the table (pass 3: 25, 20, 0.4) gives the values; the
        // region's values give start, step and stop; the two fixed inputs are not optimized.
        QCOMPARE(QString::fromLatin1(bytes).split(QStringLiteral("\r\n")),
                 (QStringList{"window_open=25",
                              "window_open,F=1",
                              "window_open,1=15",
                              "window_open,2=5",
                              "window_open,3=25",
                              "window_close=20",
                              "window_close,F=1",
                              "window_close,1=10",
                              "window_close,2=5",
                              "window_close,3=20",
                              "IncreaseFactor=0.40000000",
                              "IncreaseFactor,F=1",
                              "IncreaseFactor,1=0.20000000",
                              "IncreaseFactor,2=0.10000000",
                              "IncreaseFactor,3=0.40000000",
                              "MaximumRisk=0.02000000",
                              "MaximumRisk,F=0",
                              "MaximumRisk,1=0.02000000",
                              "MaximumRisk,2=0.00000000",
                              "MaximumRisk,3=0.02000000",
                              "DecreaseFactor=0.25000000",
                              "DecreaseFactor,F=0",
                              "DecreaseFactor,1=0.25000000",
                              "DecreaseFactor,2=0.00000000",
                              "DecreaseFactor,3=0.25000000",
                              ""}));
        // Three varying inputs of three values each give 3 x 3 x 3 = 27 passes. The two fixed
        // inputs carry step 0 and F=0.
        QVERIFY(lastMessage().contains(QStringLiteral("Inputs that vary: 3")));
        QVERIFY(lastMessage().contains(QStringLiteral("Passes of the new ranges: 27")));
        // The written file is also recorded in the files table under the Set path.
        QCOMPARE(column("select Name from files where Path='\\Set\\'"), files);

        // The command line writes the same bytes.
        const QString program = qEnvironmentVariable("QUORVEX_BIN");
        // Skipping here still leaves the window half checked.
        if (program.isEmpty()) QSKIP("QUORVEX_BIN does not name the program (run through ctest)");
        const QString out = QDir(m_home->path()).filePath(QStringLiteral("verb.set"));
        // Run against the stored project, the verb must write the same bytes as the window.
        const test::Run r = test::runProgram(program, {"save-set", "--home", m_home->path(), "--project", "P",
                                                       "--table", "optimization", "--ranges", out});
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
        QCOMPARE(test::readFile(out), bytes);
        // Without --ranges: the plain .set of the first pass in view (pass 7 of the page), as stored.
        const test::Run plain =
            test::runProgram(program, {"save-set", "--home", m_home->path(), "--project", "P", "--table",
                                       "optimization", "--filter", "Iteration=7", out});
        QVERIFY2(plain.exitCode == 0, qPrintable(plain.output));
        // A plain .set holds the values as stored: no eight-decimal form and no F, 1, 2 or 3
        // lines.
        QCOMPARE(test::readFile(out), QByteArray("window_open=40\r\nwindow_close=30\r\nIncreaseFactor=0.5\r\n"
                                                 "MaximumRisk=0.02\r\nDecreaseFactor=0.25\r\n"));
    }

    // Nothing marked: the reports in view; Save as... keeps the folder under LastSet.
    void rangesOfRowsInViewSavedAs() {
        // Four reports go straight into the table. The one with Lots=9 is named "Other" and is
        // filtered out, leaving three "EA" rows.
        SqliteDb db(app().ProjectFile);
        for (const char* settings :
             {"Lots=0.1\r\nUseTrail=true\r\nComment=a\r\n", "Lots=0.3\r\nUseTrail=false\r\n",
              "Lots=0.2\r\nUseTrail=true\r\nExtra=1\r\n", "Lots=9\r\nUseTrail=true\r\n"}) {
            auto st = db.prepare(
                QStringLiteral("insert into datarep (Name,Symbol,Settings) values (?,'EURUSD',?)"));
            st.bindText(1, QLatin1String(settings).startsWith(QLatin1String("Lots=9")) ? "Other" : "EA")
                .bindText(2, QLatin1String(settings));
            st.run();
        }
        auto* w = open<ReportsWindow>("ReportsStrategyTester");
        QVERIFY(w);
        w->grid()->setFilterText(QStringLiteral("Name"), QStringLiteral("EA"));
        w->grid()->applyFilter();
        QCOMPARE(w->grid()->view().count(), 3);
        const QString chosen = QDir(m_home->path()).filePath(QStringLiteral("next/round.txt"));
        QDir().mkpath(QFileInfo(chosen).absolutePath());
        m_dialogs->paths.push_back(chosen);
        click(w, AnalysisControls::saveRangesAs);
        // The chosen name ends in .txt, but the file is written with the .set extension in the
        // same folder.
        const QByteArray bytes =
            test::readFile(QDir(m_home->path()).filePath(QStringLiteral("next/round.set")));
        // Lots 0.1, 0.3 and 0.2 give start 0.1, step 0.1 and stop 0.3, with the first record's 0.1
        // as the value. UseTrail true, false, true becomes 1, 0..1 step 1. Comment exists only in
        // the first record and is written plainly.
        QCOMPARE(bytes, QByteArray("Lots=0.10000000\r\nLots,F=1\r\nLots,1=0.10000000\r\nLots,2=0.10000000\r\n"
                                   "Lots,3=0.30000000\r\nUseTrail=1\r\nUseTrail,F=1\r\nUseTrail,1=0\r\n"
                                   "UseTrail,2=1\r\nUseTrail,3=1\r\nComment=a\r\n"));
        QVERIFY2(lastMessage().contains(QStringLiteral("Inputs of other records not written: Extra")),
                 qPrintable(lastMessage()));
        // The folder of the chosen file is remembered with a trailing slash.
        QCOMPARE(ReadIniString(app().SettingsFile, QStringLiteral("Folders"), QStringLiteral("LastSet")),
                 QFileInfo(chosen).absolutePath() + QLatin1Char('/'));
    }

    // Above ten million passes the window asks first; No writes nothing.
    void manyPassesAskFirst() {
        // Each input has the values 0, 1 and 1000, so with step 1 it spans 1001 values. That gives
        // 1001 x 1001 x 1001 = 1003003001 passes, far above ten million.
        addPasses(
            {pass(1, 1, "a=0\tb=0\tc=0"), pass(2, 2, "a=1\tb=1\tc=1"), pass(3, 3, "a=1000\tb=1000\tc=1000")});
        auto* w = open<OptimizationWindow>("ReportsOptimization");
        QVERIFY(w);
        // Only the first question is answered No; the second click gets the default Yes.
        m_dialogs->answers.push_back(test::ScriptedDialogs::Answer::No);
        click(w, AnalysisControls::saveRanges);
        QVERIFY(lastMessage().contains(QStringLiteral("1003003001")));
        QVERIFY(setFiles().isEmpty());
        click(w, AnalysisControls::saveRanges); // Yes by default
        QCOMPARE(setFiles().size(), 1);
    }

    // The two verbs through the program: their exit statuses and what --json reports.
    void verbsReportAndRefuse_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        // The expected exit statuses are 0 on success, 2 for a usage error and 1 when no record is
        // in view.
        QTest::newRow("stability") << QStringList{"stability", "--json"} << 0 << "\"nearestRuns\":1";
        QTest::newRow("stability of a text column")
            << QStringList{"stability", "--by", "Settings"} << 2 << "Settings is not a numeric result column";
        QTest::newRow("radius out of range") << QStringList{"stability", "--radius", "3"} << 2 << "Usage:";
        QTest::newRow("unknown option")
            << QStringList{"save-set", "--table", "optimization", "--range", "x.set"} << 2 << "--range";
        // a (1, 3) and b (0.5, 0.7) vary while Mode stays x, hence "varying":2.
        QTest::newRow("ranges as json")
            << QStringList{"save-set", "--table", "optimization", "--ranges", "--json", "x.set"} << 0
            << "\"varying\":2";
        QTest::newRow("nothing in view")
            << QStringList{"save-set", "--table", "optimization", "--filter", "Iteration=99", "x.set"} << 1
            << "No record in view";
    }

    void verbsReportAndRefuse() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, says);
        const QString program = qEnvironmentVariable("QUORVEX_BIN");
        if (program.isEmpty()) QSKIP("QUORVEX_BIN does not name the program (run through ctest)");
        addPasses({pass(1, 10, "a=1\tb=0.5\tMode=x"), pass(2, 20, "a=3\tb=0.7\tMode=x")});
        // A relative .set name is placed inside the scratch home, so the verb never writes into
        // the working folder.
        if (args.last().endsWith(QLatin1String(".set")))
            args.last() = QDir(m_home->path()).filePath(args.last());
        // The home and project options go right after the verb name, ahead of the row's own
        // options.
        args.insert(1, QStringLiteral("--home"));
        args.insert(2, m_home->path());
        args.insert(3, QStringLiteral("--project"));
        args.insert(4, QStringLiteral("P"));
        const test::Run r = test::runProgram(program, args);
        // The output is checked before the exit code, so a failure prints what the program said.
        QVERIFY2(r.output.contains(says), qPrintable(r.output));
        QCOMPARE(r.exitCode, status);
    }

    // A 6 x 6 grid of zeros with a spike of 300 at (2,2) and a 3 x 3 plateau of 100: after Stability...
    // the grid sorted by StabScore shows the plateau's centre first; the summary names the rule.
    void stabilityPutsPlateauFirst() {
        QStringList lines;
        int n = 0;
        for (int a = 1; a <= 6; ++a)
            for (int b = 1; b <= 6; ++b) {
                // Passes are numbered row by row, so the spike at (2,2) is pass 8. The plateau
                // covers a and b from 4 to 6, nine passes.
                const double v = (a == 2 && b == 2) ? 300 : (a >= 4 && b >= 4) ? 100 : 0;
                lines.append(pass(++n, v, QStringLiteral("a=%1\tb=%2").arg(a).arg(b)));
            }
        addPasses(lines);
        auto* w = open<OptimizationWindow>("ReportsOptimization");
        QVERIFY(w);
        QCOMPARE(w->findChild<QPushButton*>(AnalysisControls::stability)->text(),
                 QStringLiteral("Stability..."));
        // The input dialog is answered with the column and radius 1, which the summary repeats.
        m_dialogs->paths.push_back(QStringLiteral("TotalProfit 1 8"));
        click(w, AnalysisControls::stability);
        QCOMPARE(lastMessage(), QStringLiteral("Stability of TotalProfit stored: 36 passes, 1 runs.\n"
                                               "Runs with grid neighbours (radius 1): 1"));
        DataGrid* grid = w->grid();
        const int score = grid->records().columnIndex(QStringLiteral("StabScore"));
        QVERIFY(score >= 0);
        // (5,5) is the only plateau pass whose eight neighbours within radius 1 all lie on the
        // plateau; the spike's neighbours are all zero.
        grid->setSortKeys({{QStringLiteral("StabScore"), true}});
        const int settings = grid->records().columnIndex(QStringLiteral("Settings"));
        QCOMPARE(grid->records().value(grid->view().recordAt(0), settings).toString(),
                 QStringLiteral("a=5\r\nb=5\r\n"));

        // In russian; a column that is no result is refused.
        setLanguage("russian");
        // Relabels the window's buttons from the russian texts just loaded.
        w->FormChangeLanguage();
        QCOMPARE(w->findChild<QPushButton*>(AnalysisControls::stability)->text(),
                 QStringLiteral("Стабильность..."));
        QCOMPARE(w->findChild<QPushButton*>(AnalysisControls::saveRanges)->text(),
                 QStringLiteral("Сохр. диапазоны SET"));
        m_dialogs->paths.push_back(QStringLiteral("ProfitFactor 2 8"));
        click(w, AnalysisControls::stability);
        QCOMPARE(lastMessage(),
                 QStringLiteral("Стабильность по ProfitFactor записана: проходов 36, прогонов 1.\n"
                                "Прогонов с соседями по сетке (радиус 2): 1"));
        // Settings is a text column and is refused. The stored column stays ProfitFactor from the
        // last accepted run.
        m_dialogs->paths.push_back(QStringLiteral("Settings"));
        click(w, AnalysisControls::stability);
        QCOMPARE(lastMessage(), QStringLiteral("Settings не является числовой колонкой результата."));
        QCOMPARE(test::iniValue("Stability", "Column"), QStringLiteral("ProfitFactor"));
    }
};

QTEST_MAIN(AnalysisCommandsTest)
#include "tst_analysis_commands.moc"
