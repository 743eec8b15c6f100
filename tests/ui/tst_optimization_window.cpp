// The optimization window driven headless through the main window's command: opening and its
// view rule, texts, the known symbols, the import panel (fields kept per project, the date rule),
// pasted passes imported with progress and Cancel, bad text, inputs past the column limit named,
// saved optimization report pages opened or dropped, and the double click on either browser grid
// grouping the other window (opening one when none is open).

#include "MainWindowTest.h"
#include "TestSupport.h"

#include "core/base/AppState.h"
#include "core/db/SqlQuote.h"
#include "core/db/Sqlite.h"
#include "core/i18n/MainTexts.h"
#include "core/optimization/OptimizationImport.h"
#include "core/settings/SettingsStore.h"
#include "core/table/BrowserKind.h"
#include "ui/grid/DataGrid.h"
#include "ui/optimization/OptimizationImportControls.h"
#include "ui/optimization/OptimizationImportPanel.h"
#include "ui/optimization/OptimizationWindow.h"
#include "ui/reports/ReportsWindow.h"
#include "ui/shell/MainForm.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QUrl>
#include <QtTest>

using namespace qvx;

namespace {

using test::child;
using test::click;
using test::column;
using test::exec;
using test::iniValue;

// The window's controls by purpose: the browser's shared commands and the window's own.
const BrowserControls& browser = BrowserKind::optimization().controls;
// The reports kind's control names, used both to check that the optimization window has none of
// the reports-only widgets and to press the reports window's Group button in the grouping tests.
const BrowserControls& reportsControls = BrowserKind::reports().controls;
using Import = OptimizationImportControls;

// One pasted pass: the seven result cells, then the inputs.
QString pass(int number, const QString& profit, const QStringList& inputs) {
    // Example: pass(1, "5", {"a=1"}) gives "1\t5\t10\t1.5\t2.5\t30\t3%\ta=1"; with no inputs the
    // line ends after "3%", with no trailing TAB.
    return QStringList{QString::number(number), profit,
                       QStringLiteral("10"),    QStringLiteral("1.5"),
                       QStringLiteral("2.5"),   QStringLiteral("30"),
                       QStringLiteral("3%")}
               .join(QLatin1Char('\t')) +
           (inputs.isEmpty() ? QString() : QLatin1Char('\t') + inputs.join(QLatin1Char('\t')));
}

// Stores passes the way the window's import does.
void addPasses(const QStringList& lines) {
    // The run is named EA, and the lines go to GetData joined by newlines as one text, the form a
    // pasted import takes.
    OptimizationRunInfo run;
    run.name = QStringLiteral("EA");
    GetData(ProjectPaths::current(), run, lines.join(QLatin1Char('\n')), 0);
}

// A report record with the given inputs; the input columns are added once.
void addReport(const QString& name, double lots, int step) {
    SqliteDb db(app().ProjectFile);
    // Every call tries to add both columns; from the second report on, SQLite refuses a duplicate
    // column name, and the empty catch lets the insert go on.
    for (const QString& c : {QStringLiteral("Var_Lots double"), QStringLiteral("Var_Step double")}) {
        try {
            db.exec(QStringLiteral("ALTER TABLE datarep ADD ") + c);
        } catch (const SqlError&) {
        }
    }
    // The inputs are stored twice, as Settings text and as Var_ columns. Example: addReport("A",
    // 0.1, 25) stores Settings "Lots=0.1\r\nStep=25\r\n" with Var_Lots 0.1 and Var_Step 25, the
    // same values a pass built with {"Lots=0.1", "Step=25"} carries.
    db.exec(QStringLiteral("insert into datarep (Name,Symbol,Period,Model,DateFrom,DateTo,TotalProfit,"
                           "MaxDrawdown,Settings,Var_Lots,Var_Step) values (%1,'EURUSD','H1','Every tick',"
                           "'2013-01-01','2013-12-31',100,50,%2,%3,%4)")
                .arg(quoteLiteral(name),
                     quoteLiteral(QStringLiteral("Lots=%1\r\nStep=%2\r\n").arg(lots).arg(step)),
                     QString::number(lots), QString::number(step)));
}

// The names in the order of the grid's view rows, so only the records the current filter or
// grouping leaves shown.
QStringList shownNames(DataGrid* grid) {
    QStringList names;
    const int col = grid->records().columnIndex(QStringLiteral("Name"));
    for (int r : grid->view().rows())
        names.append(grid->records().displayText(r, col));
    return names;
}

// Same as shownNames for any field, read as display text, so numbers compare as the grid shows
// them.
QStringList shownValues(DataGrid* grid, const QString& field) {
    QStringList values;
    const int col = grid->records().columnIndex(field);
    for (int r : grid->view().rows())
        values.append(grid->records().displayText(r, col));
    return values;
}

// The record is found by id, not by row, so it holds however the view is sorted or filtered; the
// view's doubleClicked signal is then emitted on the current index instead of sending mouse
// events.
void doubleClickRecord(DataGrid* grid, int id) {
    grid->setCurrentRecord(grid->records().rowOfId(id));
    QTableView* view = grid->tableView();
    emit view->doubleClicked(view->currentIndex());
}

} // namespace

// Each test gets a fresh home and project from init and ends with the main window closed by
// cleanup; m_dialogs records every dialog the code asks for, and the tests read its calls for
// captions and texts and queue file lists in it for the open dialogs.
class OptimizationWindowTest : public test::MainWindowTest {
    Q_OBJECT

    template <typename W> QList<W*> windows() const {
        // The main form's child windows of type W, kept in the order childWindows lists them.
        QList<W*> list;
        for (MdiChild* c : m_form->childWindows())
            if (auto* w = qobject_cast<W*>(c)) list.append(w);
        return list;
    }
    OptimizationWindow* open() {
        // The menu action opens the window the way a user would; the last OptimizationWindow
        // listed is returned, or null when there is none.
        m_form->findChild<QAction*>(QStringLiteral("ReportsOptimization"))->trigger();
        const auto list = windows<OptimizationWindow>();
        return list.isEmpty() ? nullptr : list.last();
    }
    ReportsWindow* openReports() {
        // Same as open for the reports window, through its own action.
        m_form->findChild<QAction*>(QStringLiteral("ReportsStrategyTester"))->trigger();
        const auto list = windows<ReportsWindow>();
        return list.isEmpty() ? nullptr : list.last();
    }
    void closeWindow(QWidget* w) {
        w->close();
        // Closing may only schedule deletion; posting the deferred deletes now makes the closed
        // window gone before the test counts windows or opens one again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString lastMessage() const {
        // Empty when no dialog was recorded yet, so a test can compare it without checking the
        // count first.
        return m_dialogs->calls.isEmpty() ? QString() : m_dialogs->calls.last().text;
    }
    // Opens the import panel, pastes the text and presses Import.
    void importText(OptimizationWindow* w, const QString& text) {
        click(w, browser.add);
        child<QPlainTextEdit>(w, Import::pastedText)->setPlainText(text);
        click(w, Import::import);
    }

private slots:
    void init() {
        // A failed start reports the home's last error as the failure message.
        QVERIFY2(startHomeWithProject(), qPrintable(m_home->lastError));
        showMainWindow();
    }

    // Closing the main window here ends every test in the same state, whether it passed or not.
    void cleanup() { closeMainWindow(); }

    void emptyTableLayoutTextsAndSymbols() {
        OptimizationWindow* w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(),
                 QStringLiteral("Optimization Reports (Add or analyze Optimization Reports)"));
        // Opening on an empty table raises exactly one dialog, the no-data notice.
        QCOMPARE(m_dialogs->calls.size(), 1);
        QCOMPARE(m_dialogs->calls[0].text,
                 QStringLiteral("There are not any data. Please add reports or clear filter."));
        // Opening stores the data view on and the screen view off for this window, while the
        // reports window's keys stay untouched.
        QCOMPARE(iniValue("Optimization", "DataWindow"), QStringLiteral("1"));
        QCOMPARE(iniValue("Optimization", "ScreenWindow"), QStringLiteral("0"));
        QCOMPARE(iniValue("Reports", "DataWindow"), QStringLiteral("<none>"));
        QVERIFY(child<QWidget>(w, "DBGridEh1")->isVisible());
        QVERIFY(!child<QWidget>(w, "ScreenPanel")->isVisible());

        // No pictures, GIF commands or Group button; the kind's own mapping of Align and Save All SET.
        for (const QString& absent : {reportsControls.picture, reportsControls.importCancel,
                                      reportsControls.note, QStringLiteral("GridPanel11")})
            QVERIFY2(!w->findChild<QWidget*>(absent), qPrintable(absent));
        QCOMPARE(child<QPushButton>(w, browser.align)->text(), QStringLiteral("Align"));
        QCOMPARE(child<QPushButton>(w, browser.saveAllSets)->text(), QStringLiteral("Save All SET"));
        QCOMPARE(child<QPushButton>(w, Import::import)->text(), QStringLiteral("Import"));
        QCOMPARE(child<QPushButton>(w, browser.importCancel)->text(), QStringLiteral("Cancel"));
        QCOMPARE(child<QLabel>(w, Import::commentLabel)->text(), QStringLiteral("Comment"));
        QCOMPARE(child<QPlainTextEdit>(w, browser.progressBox)->toPlainText(), QStringLiteral("0 %"));
        QVERIFY(!child<QWidget>(w, Import::panel)->isVisible());
        QVERIFY(!child<QWidget>(w, Import::progressPanel)->isVisible());

        // The symbols seeded at first activation, once.
        const QStringList seeded = {"AUDUSD", "EURUSD", "GBPUSD", "USDCAD", "USDCHF", "USDJPY"};
        // The seeded symbols are rows of the ini table's Symbols section, read in insert order.
        QCOMPARE(column("select Value from ini where Section='Symbols' order by id"), seeded);
        QCOMPARE(iniValue("Optimization", "Symbol"), QStringLiteral("EURUSD"));
        auto* symbols = child<QComboBox>(w, Import::symbol);
        QCOMPARE(symbols->count(), 6);
        // With five of the six symbols deleted, a second window neither seeds them again nor keeps
        // the old six: its box lists the one stored symbol.
        exec("delete from ini where Section='Symbols' and Value<>'USDJPY'");
        OptimizationWindow* second = open();
        QCOMPARE(column("select Value from ini where Section='Symbols'"), QStringList{"USDJPY"});
        QCOMPARE(child<QComboBox>(second, Import::symbol)->count(), 1);

        // The two fallbacks that differ from the english texts.
        {
            // These three hint texts are removed from the language table so the russian pack lacks
            // them; the braces end this connection before the texts are loaded.
            SqliteDb settings(app().SettingsFile);
            settings.exec("delete from lng where Subsection in ('Optimization.Button8.Hint',"
                          "'Optimization.Button26.Hint','Optimization.Button23.Hint')");
        }
        app().Lang = QStringLiteral("russian");
        LoadMessageTexts(app().Lang);
        // FormChangeLanguage applies the newly loaded pack to the open window, so the tooltips
        // below are the fallbacks and the Cancel text comes from the pack.
        w->FormChangeLanguage();
        QCOMPARE(child<QPushButton>(w, browser.deleteRows)->toolTip(),
                 QStringLiteral("Delete selected records"));
        QCOMPARE(child<QPushButton>(w, browser.saveAllSets)->toolTip(),
                 QStringLiteral("Save all SETs to files"));
        QCOMPARE(child<QPushButton>(w, browser.reload)->toolTip(),
                 QStringLiteral("Reload all data from database"));
        QCOMPARE(child<QPushButton>(w, Import::cancel)->text(), QStringLiteral("Выход"));
        // English is put back for the tests that follow, which compare english texts.
        app().Lang = QStringLiteral("english");
        LoadMessageTexts(app().Lang);
    }

    void viewRuleAndReloadOfAnEmptySet() {
        // One stored pass, so opening raises no notice.
        addPasses({pass(1, "5", {"a=1"})});
        WriteIniBool(app().ProjectFile, "Optimization", "DataWindow", false);
        WriteIniBool(app().ProjectFile, "Optimization", "ScreenWindow", false);
        // Both view flags were written off before opening.
        OptimizationWindow* w = open();
        QCOMPARE(m_dialogs->calls.size(), 0);
        // Both flags off: only the data window comes back (the reports window would show both).
        QCOMPARE(iniValue("Optimization", "DataWindow"), QStringLiteral("1"));
        QCOMPARE(iniValue("Optimization", "ScreenWindow"), QStringLiteral("0"));
        QVERIFY(child<QWidget>(w, "DBGridEh1")->isVisible());
        QVERIFY(!child<QWidget>(w, "ScreenPanel")->isVisible());
        // Showing the screen fills the settings box from the current pass, whose only input is
        // a=1.
        click(w, browser.showScreen);
        QVERIFY(child<QWidget>(w, "ScreenPanel")->isVisible());
        QVERIFY(
            child<QPlainTextEdit>(w, browser.settingsBox)->toPlainText().startsWith(QStringLiteral("a=1")));

        // With the table emptied, Reload raises a DataBase dialog and the view falls back to the
        // data window alone, rewriting both flags.
        exec("delete from dataopt");
        click(w, browser.reload);
        QCOMPARE(m_dialogs->calls.last().caption, QStringLiteral("DataBase"));
        QCOMPARE(iniValue("Optimization", "DataWindow"), QStringLiteral("1"));
        QCOMPARE(iniValue("Optimization", "ScreenWindow"), QStringLiteral("0"));
        QVERIFY(!child<QWidget>(w, "ScreenPanel")->isVisible());
    }

    // Values stored in the settings that no field can hold are not shown and not imported: the
    // panel shows its default and the passes get it.
    void invalidStoredValuesFallBack_data() {
        // key is the Optimization setting written before opening, stored its raw text, column the
        // dataopt field read back and imported the value the first pass must get.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("imported");
        QTest::newRow("deposit") << "Deposit"
                                 << "1e5x"
                                 << "Deposit"
                                 << "10000.0";
        QTest::newRow("deposit blank") << "Deposit"
                                       << " "
                                       << "Deposit"
                                       << "10000.0";
        QTest::newRow("period") << "Period"
                                << "abc"
                                << "Period"
                                << "M1";
        QTest::newRow("period out of range") << "Period"
                                             << "99"
                                             << "Period"
                                             << "M1";
        QTest::newRow("model out of range") << "Model"
                                            << "7"
                                            << "Model"
                                            << "Every tick";
        QTest::newRow("model negative") << "Model"
                                        << "-1"
                                        << "Model"
                                        << "Every tick";
        // A valid stored index is used: 1 reads Control points, so Model is kept as an index into
        // the list and stored in passes as its text.
        QTest::newRow("valid model") << "Model"
                                     << "1"
                                     << "Model"
                                     << "Control points";
    }

    void invalidStoredValuesFallBack() {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, column);
        QFETCH(QString, imported);
        // The raw text is written before the window opens, so the panel's fields have to read it
        // from the settings.
        WriteIniString(app().ProjectFile, QStringLiteral("Optimization"), key, stored);
        OptimizationWindow* w = open();
        click(w, browser.add);
        child<QPlainTextEdit>(w, Import::pastedText)->setPlainText(pass(1, "10", {"Lots=0.1"}));
        click(w, Import::import);
        // The project had no passes, so the pasted one is id 1.
        QCOMPARE(
            test::column(QStringLiteral("select ") + column + QStringLiteral(" from dataopt where id=1")),
            QStringList{imported});
    }

    void importWithProgressAndFieldsKeptPerProject() {
        OptimizationWindow* w = open();
        auto* panel = child<QWidget>(w, Import::panel);
        click(w, browser.add);
        QVERIFY(panel->isVisible());
        // While the import panel is open every other command, the grid and the compare box are
        // disabled.
        for (const QString& locked : {browser.deleteRows, browser.reload, browser.align, browser.saveAllSets,
                                      QStringLiteral("DBGridEh1"), browser.formats, browser.compareBox})
            QVERIFY2(!child<QWidget>(w, locked)->isEnabled(), qPrintable(locked));
        // The defaults of a project that never imported.
        QCOMPARE(child<QComboBox>(w, Import::symbol)->currentText(), QStringLiteral("EURUSD"));
        QCOMPARE(child<QLineEdit>(w, Import::deposit)->text(), QStringLiteral("10000"));
        QCOMPARE(child<QLineEdit>(w, Import::name)->text(), QStringLiteral("P"));
        QCOMPARE(child<QLineEdit>(w, Import::comment)->text(), QStringLiteral("P"));
        // A project that never imported starts both dates on today.
        QCOMPARE(child<QDateEdit>(w, Import::dateFrom)->date(), QDate::currentDate());

        child<QComboBox>(w, Import::symbol)->setEditText(QStringLiteral("GBPUSD"));
        // Index 4 of the period list and index 2 of the model list read back as H1 and Open prices
        // only in the stored pass.
        child<QComboBox>(w, Import::period)->setCurrentIndex(4);
        child<QComboBox>(w, Import::model)->setCurrentIndex(2);
        child<QDateEdit>(w, Import::dateFrom)->setDate(QDate(2024, 1, 2));
        child<QDateEdit>(w, Import::dateTo)->setDate(QDate(2024, 3, 4));
        child<QLineEdit>(w, Import::deposit)->setText(QStringLiteral("5000"));
        child<QLineEdit>(w, Import::name)->setText(QStringLiteral("MyEA"));
        child<QLineEdit>(w, Import::comment)->setText(QStringLiteral("run"));
        QStringList lines;
        for (int i = 1; i <= 10; ++i)
            lines.append(pass(i, QString::number(i * 10), {QStringLiteral("Lots=0.%1").arg(i), "Step=5"}));
        child<QPlainTextEdit>(w, Import::pastedText)->setPlainText(lines.join(QLatin1Char('\n')));
        QStringList progress;
        // Each text the progress box takes is recorded in order, so the whole run from 0 % to 100
        // % is compared and not only its end.
        connect(child<QPlainTextEdit>(w, browser.progressBox), &QPlainTextEdit::textChanged, this,
                [&] { progress.append(child<QPlainTextEdit>(w, browser.progressBox)->toPlainText()); });
        click(w, Import::import);

        QCOMPARE(progress, (QStringList{"0 %", "11 %", "22 %", "33 %", "44 %", "55 %", "66 %", "77 %", "88 %",
                                        "100 %"}));
        QCOMPARE(child<QPlainTextEdit>(w, browser.progressBox)->toPlainText(), QStringLiteral("100 %"));
        QVERIFY(!panel->isVisible());
        QVERIFY(!child<QWidget>(w, Import::progressPanel)->isVisible());
        QVERIFY(child<QPlainTextEdit>(w, Import::pastedText)->toPlainText().isEmpty());
        for (const QString& enabled :
             {browser.deleteRows, browser.reload, browser.saveAllSets, QStringLiteral("DBGridEh1")})
            QVERIFY2(child<QWidget>(w, enabled)->isEnabled(), qPrintable(enabled));
        // Ten rows, with the last stored pass current, and the input Lots became the column
        // Var_Lots.
        QCOMPARE(w->grid()->rowCountInView(), 10);
        QCOMPARE(w->grid()->currentText("id"), QStringLiteral("10"));
        QVERIFY(w->grid()->fieldExists("Var_Lots"));
        // One pass read as a single joined string: the deposit 5000 comes back as 5000.0, the
        // model as its text and the dates as year-month-day.
        QCOMPARE(
            column("select Symbol||'|'||Period||'|'||DateFrom||'|'||DateTo||'|'||Model||'|'||Deposit||'|'||"
                   "Name||'|'||Comment from dataopt where id=1"),
            QStringList{"GBPUSD|H1|2024-01-02|2024-03-04|Open prices only|5000.0|MyEA|run"});
        // The pasted text is kept as one file whose name joins the first pass, name, symbol,
        // period, both dates as day-month-year and the comment; the rest of the name is not
        // compared, and the files table records its folder.
        const QStringList copies = QDir(app().projectFolder() + "/Reports").entryList({"Opt_*.txt"});
        QCOMPARE(copies.size(), 1);
        QVERIFY2(copies[0].startsWith("Opt_1_MyEA_GBPUSD_H1_02012024-04032024_run_"), qPrintable(copies[0]));
        QCOMPARE(column("select Path from files where Name like 'Opt_%'"), QStringList{"\\Reports\\"});

        // The fields come back in a new window of the same project; one line shows 100 % at once.
        closeWindow(w);
        // The new window reads back what the import stored for this project.
        w = open();
        click(w, browser.add);
        QCOMPARE(child<QComboBox>(w, Import::symbol)->currentText(), QStringLiteral("GBPUSD"));
        QCOMPARE(child<QComboBox>(w, Import::period)->currentText(), QStringLiteral("H1"));
        QCOMPARE(child<QComboBox>(w, Import::model)->currentIndex(), 2);
        QCOMPARE(child<QDateEdit>(w, Import::dateTo)->date(), QDate(2024, 3, 4));
        QCOMPARE(child<QLineEdit>(w, Import::deposit)->text(), QStringLiteral("5000"));
        QCOMPARE(child<QLineEdit>(w, Import::name)->text(), QStringLiteral("MyEA"));
        // A single pass shows 100 % as its final value and becomes current with id 11, with its
        // own copy of the text.
        child<QPlainTextEdit>(w, Import::pastedText)->setPlainText(pass(11, "7", {"Lots=0.9", "Step=9"}));
        click(w, Import::import);
        QCOMPARE(child<QPlainTextEdit>(w, browser.progressBox)->toPlainText(), QStringLiteral("100 %"));
        QCOMPARE(w->grid()->currentText("id"), QStringLiteral("11"));
        QVERIFY(QDir(app().projectFolder() + "/Reports").entryList({"Opt_11_*.txt"}).size() == 1);

        // Cancel on the import panel stores nothing and unlocks the window.
        click(w, browser.add);
        child<QPlainTextEdit>(w, Import::pastedText)->setPlainText(pass(12, "7", {"Lots=5"}));
        // Cancel hides the panel, enables the commands and clears the pasted text, and the count
        // stays at the eleven passes stored before.
        click(w, Import::cancel);
        QVERIFY(!child<QWidget>(w, Import::panel)->isVisible());
        QVERIFY(child<QWidget>(w, browser.deleteRows)->isEnabled());
        QVERIFY(child<QPlainTextEdit>(w, Import::pastedText)->toPlainText().isEmpty());
        QCOMPARE(column("select count(*) from dataopt"), QStringList{"11"});
    }

    void badTextSaysDataIncorrect_data() {
        QTest::addColumn<QString>("text");
        // An empty text, and a text whose first line has no TAB though the second line has.
        QTest::newRow("empty") << QString();
        QTest::newRow("first line without TAB") << QStringLiteral("Pass Profit Trades\n1\t2\t3");
    }

    void badTextSaysDataIncorrect() {
        QFETCH(QString, text);
        OptimizationWindow* w = open();
        importText(w, text);
        // The refusal comes as an Application dialog, and nothing is stored in the table or in the
        // Reports folder.
        QCOMPARE(m_dialogs->calls.last().caption, QStringLiteral("Application"));
        QCOMPARE(lastMessage(), QStringLiteral("No data or data incorrect."));
        QCOMPARE(column("select count(*) from dataopt"), QStringList{"0"});
        QVERIFY(QDir(app().projectFolder() + "/Reports").entryList(QDir::Files).isEmpty());
        // After a refusal the panels are hidden and Add works again.
        QVERIFY(!child<QWidget>(w, Import::panel)->isVisible());
        QVERIFY(!child<QWidget>(w, Import::progressPanel)->isVisible());
        QVERIFY(child<QWidget>(w, browser.add)->isEnabled());
    }

    void cancelKeepsStoredPassesAndTheWindowOpen() {
        OptimizationWindow* w = open();
        QStringList lines;
        // Fifty passes give the import enough steps for Cancel to arrive while it runs.
        for (int i = 1; i <= 50; ++i)
            lines.append(pass(i, "1", {QStringLiteral("x=%1").arg(i)}));
        bool tried = false;
        connect(child<QPlainTextEdit>(w, browser.progressBox), &QPlainTextEdit::textChanged, this, [&] {
            // Only the first progress change acts, so closing and Cancel happen once, during the
            // import.
            if (tried) return;
            tried = true;
            QVERIFY(child<QWidget>(w, Import::progressPanel)->isVisible());
            w->frame()->close(); // refused while the import runs
            click(w, browser.importCancel);
        });
        // Cancel pressed at the first progress change still leaves two passes stored and current,
        // writes no copy of the text and keeps the window open.
        importText(w, lines.join(QLatin1Char('\n')));
        QVERIFY(tried);
        QCOMPARE(windows<OptimizationWindow>().size(), 1);
        QCOMPARE(column("select count(*) from dataopt"), QStringList{"2"});
        QVERIFY(QDir(app().projectFolder() + "/Reports").entryList(QDir::Files).isEmpty());
        QCOMPARE(w->grid()->rowCountInView(), 2);
        QCOMPARE(w->grid()->currentText("id"), QStringLiteral("2"));
        QVERIFY(!child<QWidget>(w, Import::progressPanel)->isVisible());
        QVERIFY(child<QWidget>(w, browser.add)->isEnabled());
    }

    void symbolListAndDateRule() {
        OptimizationWindow* w = open();
        click(w, browser.add);
        auto* symbols = child<QComboBox>(w, Import::symbol);
        symbols->setEditText(QStringLiteral("XAUUSD"));
        // A focus loss with the popup reason is what opening the drop-down sends, and the edited
        // symbol is not yet added.
        QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
        QCoreApplication::sendEvent(symbols, &popup);
        QCOMPARE(symbols->count(), 6); // opening the drop-down is no leaving
        // A real focus loss adds the typed symbol to the box and stores it as a key of the Symbols
        // section.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(symbols, &out);
        QCOMPARE(symbols->count(), 7);
        QCOMPARE(symbols->currentText(), QStringLiteral("XAUUSD"));
        QCOMPARE(iniValue("Symbols", "XAUUSD"), QStringLiteral("XAUUSD"));
        // The drop-down shows every symbol while there are few: 7 for 7 here, and 15 for the 27
        // after twenty more are stored.
        QCOMPARE(symbols->maxVisibleItems(), 7);
        for (int i = 0; i < 20; ++i)
            WriteIniString(app().ProjectFile, "Symbols", QStringLiteral("S%1").arg(i),
                           QStringLiteral("S%1").arg(i));
        // The twenty symbols are written straight to the settings, so the list only changes when
        // the panel loads the known symbols again.
        w->importPanel()->loadKnownSymbols();
        QCOMPARE(symbols->count(), 27);
        QCOMPARE(symbols->maxVisibleItems(), 15);

        auto* from = child<QDateEdit>(w, Import::dateFrom);
        auto* to = child<QDateEdit>(w, Import::dateTo);
        from->setDate(QDate(2024, 1, 1));
        to->setDate(QDate(2024, 6, 1));
        from->setDate(QDate(2024, 8, 1)); // the last date follows
        QCOMPARE(to->date(), QDate(2024, 8, 1));
        to->setDate(QDate(2023, 5, 5)); // the first date follows
        QCOMPARE(from->date(), QDate(2023, 5, 5));
        to->setDate(QDate(2023, 9, 9)); // a later last date leaves the first alone
        QCOMPARE(from->date(), QDate(2023, 5, 5));
    }

    // "Open report..." on the import panel takes the terminal's saved pages (several at once): the
    // passes in the grid, the panel showing the last page's run; a folder dropped on the window is
    // imported too, and a page that is not one of these is named in the summary.
    void openReportAndDroppedFolder() {
        QVX_REQUIRE_SHARED_FIXTURES();
        OptimizationWindow* w = open();
        click(w, browser.add);
        auto* openReport = child<QPushButton>(w, Import::openReport);
        QCOMPARE(openReport->text(), QStringLiteral("Open report..."));
        // The queued list answers the next open-files dialog: an english page and a russian one,
        // chosen together.
        m_dialogs->pathLists.push_back(
            {test::sharedFixture("optimization/en_b1340_reverse-4w_D1_optimization.htm"),
             test::localFixture("optimization/ru_owl_h1_optimization.htm")});
        const int messages = m_dialogs->count("message"); // the empty table's notice
        click(w, Import::openReport);
        QCOMPARE(m_dialogs->count("openFiles"), 1);
        // A good import raises no dialog of its own, only the empty table's notice counted before.
        QVERIFY2(m_dialogs->count("message") == messages, qPrintable(lastMessage()));
        // Both pages together give 95 passes in the grid, with inputs as Var_ columns, and the
        // panel closes with the commands enabled.
        QCOMPARE(w->grid()->rowCountInView(), 95);
        QVERIFY(w->grid()->fieldExists("Var_window_open"));
        QVERIFY(!child<QWidget>(w, Import::panel)->isVisible());
        QVERIFY(child<QWidget>(w, browser.deleteRows)->isEnabled());
        click(w, browser.add);
        // Reopened, the panel shows the run of the last page chosen, the russian one, with its
        // symbol, period, model, start date, name and deposit.
        QCOMPARE(child<QComboBox>(w, Import::symbol)->currentText(), QStringLiteral("EURUSD"));
        QCOMPARE(child<QComboBox>(w, Import::period)->currentText(), QStringLiteral("H1"));
        QCOMPARE(child<QComboBox>(w, Import::model)->currentText(), QStringLiteral("Open prices only"));
        QCOMPARE(child<QDateEdit>(w, Import::dateFrom)->date(), QDate(2023, 6, 19));
        QCOMPARE(child<QLineEdit>(w, Import::name)->text(), QStringLiteral("Сова_v2"));
        QCOMPARE(child<QLineEdit>(w, Import::deposit)->text(), QStringLiteral("5000"));
        click(w, Import::cancel);

        // A folder with a copy of the russian page that differs only in its symbol, next to a page
        // that is no optimization report.
        const QString folder = m_home->path() + QStringLiteral("/pages");
        QVERIFY(QDir().mkpath(folder));
        QFile page(folder + QStringLiteral("/grid.htm"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        QFile fixture(test::localFixture("optimization/ru_owl_h1_optimization.htm"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        page.write(fixture.readAll().replace("EURUSD", "AUDUSD"));
        page.close();
        QFile other(folder + QStringLiteral("/notes.htm"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("<html><body>notes</body></html>");
        other.close();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(folder)});
        // The drag must be accepted on enter before the drop is sent, as a real drag would be.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &drop);
        // 95 + 3: the copied page adds its three passes, and one summary dialog names the pages,
        // the passes and the page it refused.
        QCOMPARE(w->grid()->rowCountInView(), 98);
        QCOMPARE(m_dialogs->count("message"), messages + 1);
        QVERIFY2(lastMessage().contains("Optimization pages: 1, passes stored: 3"),
                 qPrintable(lastMessage()));
        QVERIFY2(lastMessage().contains("notes.htm: not an optimization report page"),
                 qPrintable(lastMessage()));
    }

    // A project one column below SQLite's limit: the first new input takes the last column, the
    // passes are stored, and the window names the inputs left without one, in the current pack.
    void inputsPastTheColumnLimitAreNamed_data() {
        // page picks Open report over pasted text; lastColumn must exist after the import,
        // keptInput is the text looked for in Settings, and note is the exact dialog.
        QTest::addColumn<bool>("page");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("lastColumn");
        QTest::addColumn<QString>("keptInput");
        QTest::addColumn<QString>("note");
        QTest::newRow("pasted, english")
            << false << "english"
            << "Var_Lots"
            << "Depth="
            << "2 inputs got no column of their own (the table has reached SQLite's limit of columns); "
               "their values are kept in Settings: Step, Depth";
        // Read with the russian pack, the russian page leaves its last two inputs without a
        // column.
        QTest::newRow("page, russian")
            << true << "russian"
            << "Var_Loty" << QString::fromUtf8("Период=")
            << QString::fromUtf8("Параметров без своей колонки: 2 (в таблице достигнут предел числа колонок "
                                 "SQLite); их значения сохранены в Settings: Комментарий, Период");
    }

    void inputsPastTheColumnLimitAreNamed() {
        QFETCH(bool, page);
        QFETCH(QString, language);
        QFETCH(QString, lastColumn);
        QFETCH(QString, keptInput);
        QFETCH(QString, note);
        {
            // The filler columns bring dataopt to 1999 columns in one transaction; one more
            // reaches 2000, SQLite's default column limit, so only the first new input gets a
            // column.
            QStringList names, types;
            GetTableFields(app().ProjectFile, QStringLiteral("dataopt"), names, types);
            SqliteDb db(app().ProjectFile);
            db.exec(QStringLiteral("BEGIN"));
            for (qsizetype i = names.size(); i < 1999; ++i)
                db.exec(QStringLiteral("ALTER TABLE dataopt ADD Var_Fill%1 double").arg(i));
            db.exec(QStringLiteral("COMMIT"));
        }
        // The guard puts english back even when a failed check returns early.
        const auto english = qScopeGuard([] {
            app().Lang = QStringLiteral("english");
            LoadMessageTexts(app().Lang);
        });
        app().Lang = language;
        LoadMessageTexts(app().Lang);
        OptimizationWindow* w = open();
        const int messages = m_dialogs->count("message"); // the empty table's notice
        if (page) {
            click(w, browser.add);
            m_dialogs->pathLists.push_back({test::localFixture("optimization/ru_owl_h1_optimization.htm")});
            click(w, Import::openReport);
        } else {
            // Two passes with three inputs each: Lots takes the last column, Step and Depth are
            // named in the note.
            importText(w, QStringList{pass(1, "5", {"Lots=0.1", "Step=5", "Depth=3"}),
                                      pass(2, "6", {"Lots=0.2", "Step=5", "Depth=4"})}
                              .join(QLatin1Char('\n')));
        }
        QCOMPARE(m_dialogs->count("message"), messages + 1);
        QCOMPARE(lastMessage(), note);
        // The russian page holds three passes, the paste two.
        const QString stored = page ? QStringLiteral("3") : QStringLiteral("2");
        QCOMPARE(QString::number(w->grid()->rowCountInView()), stored);
        QVERIFY(w->grid()->fieldExists(lastColumn));
        // Every stored pass keeps the input left without a column in its Settings text, so the
        // count equals the number of passes.
        QCOMPARE(column(QStringLiteral("select count(*) from dataopt where instr(Settings, %1) > 0")
                            .arg(quoteLiteral(keptInput))),
                 QStringList{stored});
    }

    void doubleClickOnAPassGroupsTheReportsWindow() {
        // Reports A and C share Lots 0.1 and Step 25, B has Lots 0.2; pass 1 matches A and C, pass
        // 2 matches B.
        addReport("A", 0.1, 25);
        addReport("B", 0.2, 25);
        addReport("C", 0.1, 25);
        addPasses({pass(1, "5", {"Lots=0.1", "Step=25"}), pass(2, "6", {"Lots=0.2", "Step=25"})});
        // The reports window's filter state stored last: what its Ungroup brings back.
        ReportsWindow* reports = openReports();
        reports->grid()->setFilterText("Name", "A|B");
        reports->grid()->applyFilter();
        closeWindow(reports);

        OptimizationWindow* w = open();
        // With no reports window open, one is opened and grouped to pass 1: A and C shown, and the
        // optimization grid narrowed to that pass.
        doubleClickRecord(w->grid(), 1);
        QCOMPARE(windows<ReportsWindow>().size(), 1); // none was open: one is opened
        reports = windows<ReportsWindow>().first();
        QVERIFY(reports->isGrouped());
        QCOMPARE(child<QPushButton>(reports, reportsControls.group)->text(), QStringLiteral("Ungroup"));
        QCOMPARE(shownNames(reports->grid()), (QStringList{"A", "C"}));
        QCOMPARE(shownValues(w->grid(), "Iteration"), QStringList{"1"});
        QVERIFY(child<QWidget>(reports, "MainPanel")->isVisible());
        QVERIFY(child<QWidget>(w, "MainPanel")->isVisible());

        // With the window open it is grouped again, not opened twice.
        click(w, browser.clearFilter); // Clear Filter: every pass again
        QCOMPARE(w->grid()->rowCountInView(), 2);
        // The open window is grouped again for pass 2, now showing only B.
        doubleClickRecord(w->grid(), 2);
        QCOMPARE(windows<ReportsWindow>().size(), 1);
        QCOMPARE(shownNames(reports->grid()), QStringList{"B"});
        // Ungroup brings back the Name filter stored before grouping and leaves no filter on
        // Var_Lots.
        click(reports, reportsControls.group);
        QCOMPARE(child<QPushButton>(reports, reportsControls.group)->text(), QStringLiteral("Group"));
        QCOMPARE(reports->grid()->filterText("Name"), QStringLiteral("A|B"));
        QCOMPARE(reports->grid()->filterText("Var_Lots"), QString());
    }

    void doubleClickOnAReportGroupsTheOptimizationWindow() {
        // Pass 3 shares A's Lots but not its Step, so grouping must match on both inputs to leave
        // only pass 1.
        addReport("A", 0.1, 25);
        addReport("B", 0.2, 30);
        addPasses({pass(1, "5", {"Lots=0.1", "Step=25"}), pass(2, "6", {"Lots=0.2", "Step=30"}),
                   pass(3, "7", {"Lots=0.1", "Step=30"})});
        ReportsWindow* reports = openReports();
        // A double click on report A opens one optimization window showing only pass 1 and groups
        // the reports window to A.
        doubleClickRecord(reports->grid(), 1);
        QCOMPARE(windows<OptimizationWindow>().size(), 1);
        OptimizationWindow* w = windows<OptimizationWindow>().first();
        QCOMPARE(shownValues(w->grid(), "Iteration"), QStringList{"1"});
        QVERIFY(reports->isGrouped());
        QCOMPARE(child<QPushButton>(reports, reportsControls.group)->text(), QStringLiteral("Ungroup"));
        QCOMPARE(shownNames(reports->grid()), QStringList{"A"});
        QVERIFY(child<QWidget>(w, "MainPanel")->isVisible());

        // After Ungroup, report B leads to pass 2 in the same window, without opening another.
        click(reports, reportsControls.group); // Ungroup: every report again
        QCOMPARE(shownNames(reports->grid()), (QStringList{"A", "B"}));
        doubleClickRecord(reports->grid(), 2);
        QCOMPARE(windows<OptimizationWindow>().size(), 1);
        QCOMPARE(shownValues(w->grid(), "Iteration"), QStringList{"2"});
    }
};

QTEST_MAIN(OptimizationWindowTest)
#include "tst_optimization_window.moc"
