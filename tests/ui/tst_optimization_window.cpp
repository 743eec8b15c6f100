// The optimization window driven headless through the main window's command: opening and its
// view rule, texts, the known symbols, the import panel (fields kept per project, the date rule),
// pasted passes imported with progress and Cancel, bad text, saved optimization report pages
// opened or dropped, and the double click on either
// browser grid grouping the other window (opening one when none is open).

#include "MainWindowTest.h"
#include "TestSupport.h"

#include "core/base/AppState.h"
#include "core/db/SqlQuote.h"
#include "core/db/Sqlite.h"
#include "core/i18n/MainTexts.h"
#include "core/optimization/OptimizationImport.h"
#include "core/settings/SettingsStore.h"
#include "ui/grid/DataGrid.h"
#include "ui/optimization/OptimizationImportPanel.h"
#include "ui/optimization/TMDIChildOptimization.h"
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

// One pasted pass: the seven result cells, then the inputs.
QString pass(int number, const QString& profit, const QStringList& inputs) {
    return QStringList{QString::number(number), profit,
                       QStringLiteral("10"),    QStringLiteral("1.5"),
                       QStringLiteral("2.5"),   QStringLiteral("30"),
                       QStringLiteral("3%")}
               .join(QLatin1Char('\t')) +
           (inputs.isEmpty() ? QString() : QLatin1Char('\t') + inputs.join(QLatin1Char('\t')));
}

// Stores passes the way the window's import does.
void addPasses(const QStringList& lines) {
    OptimizationRunInfo run;
    run.name = QStringLiteral("EA");
    GetData(ProjectPaths::current(), run, lines.join(QLatin1Char('\n')), 0);
}

// A report record with the given inputs; the input columns are added once.
void addReport(const QString& name, double lots, int step) {
    SqliteDb db(app().ProjectFile);
    for (const QString& c : {QStringLiteral("Var_Lots double"), QStringLiteral("Var_Step double")}) {
        try {
            db.exec(QStringLiteral("ALTER TABLE datarep ADD ") + c);
        } catch (const SqlError&) {
        }
    }
    db.exec(QStringLiteral("insert into datarep (Name,Symbol,Period,Model,DateFrom,DateTo,TotalProfit,"
                           "MaxDrawdown,Settings,Var_Lots,Var_Step) values (%1,'EURUSD','H1','Every tick',"
                           "'2013-01-01','2013-12-31',100,50,%2,%3,%4)")
                .arg(quoteLiteral(name),
                     quoteLiteral(QStringLiteral("Lots=%1\r\nStep=%2\r\n").arg(lots).arg(step)),
                     QString::number(lots), QString::number(step)));
}

QStringList shownNames(DataGrid* grid) {
    QStringList names;
    const int col = grid->records().columnIndex(QStringLiteral("Name"));
    for (int r : grid->view().rows())
        names.append(grid->records().displayText(r, col));
    return names;
}

QStringList shownValues(DataGrid* grid, const QString& field) {
    QStringList values;
    const int col = grid->records().columnIndex(field);
    for (int r : grid->view().rows())
        values.append(grid->records().displayText(r, col));
    return values;
}

void doubleClickRecord(DataGrid* grid, int id) {
    grid->setCurrentRecord(grid->records().rowOfId(id));
    QTableView* view = grid->tableView();
    emit view->doubleClicked(view->currentIndex());
}

} // namespace

class OptimizationWindowTest : public test::MainWindowTest {
    Q_OBJECT

    template <typename W> QList<W*> windows() const {
        QList<W*> list;
        for (MdiChild* c : m_form->childWindows())
            if (auto* w = qobject_cast<W*>(c)) list.append(w);
        return list;
    }
    TMDIChildOptimization* open() {
        m_form->findChild<QAction*>(QStringLiteral("ReportsOptimization"))->trigger();
        const auto list = windows<TMDIChildOptimization>();
        return list.isEmpty() ? nullptr : list.last();
    }
    ReportsWindow* openReports() {
        m_form->findChild<QAction*>(QStringLiteral("ReportsStrategyTester"))->trigger();
        const auto list = windows<ReportsWindow>();
        return list.isEmpty() ? nullptr : list.last();
    }
    void closeWindow(QWidget* w) {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString lastMessage() const {
        return m_dialogs->calls.isEmpty() ? QString() : m_dialogs->calls.last().text;
    }
    // Opens the import panel, pastes the text and presses Import.
    void importText(TMDIChildOptimization* w, const QString& text) {
        click(w, "Button7");
        child<QPlainTextEdit>(w, "Memo5")->setPlainText(text);
        click(w, "Button6");
    }

private slots:
    void init() {
        QVERIFY2(startHomeWithProject(), qPrintable(m_home->lastError));
        showMainWindow();
    }

    void cleanup() { closeMainWindow(); }

    void emptyTableLayoutTextsAndSymbols() {
        TMDIChildOptimization* w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(),
                 QStringLiteral("Optimization Reports (Add or analyze Optimization Reports)"));
        QCOMPARE(m_dialogs->calls.size(), 1);
        QCOMPARE(m_dialogs->calls[0].text,
                 QStringLiteral("There are not any data. Please add reports or clear filter."));
        QCOMPARE(iniValue("Optimization", "DataWindow"), QStringLiteral("1"));
        QCOMPARE(iniValue("Optimization", "ScreenWindow"), QStringLiteral("0"));
        QCOMPARE(iniValue("Reports", "DataWindow"), QStringLiteral("<none>"));
        QVERIFY(child<QWidget>(w, "DBGridEh1")->isVisible());
        QVERIFY(!child<QWidget>(w, "ScreenPanel")->isVisible());

        // No pictures, GIF commands or Group button; the kind's own mapping of Align and Save All SET.
        for (const char* absent : {"Image1", "Button27", "Edit1", "GridPanel11"})
            QVERIFY2(!w->findChild<QWidget*>(QLatin1String(absent)), absent);
        QCOMPARE(child<QPushButton>(w, "Button25")->text(), QStringLiteral("Align"));
        QCOMPARE(child<QPushButton>(w, "Button26")->text(), QStringLiteral("Save All SET"));
        QCOMPARE(child<QPushButton>(w, "Button6")->text(), QStringLiteral("Import"));
        QCOMPARE(child<QPushButton>(w, "Button24")->text(), QStringLiteral("Cancel"));
        QCOMPARE(child<QLabel>(w, "Label9")->text(), QStringLiteral("Comment"));
        QCOMPARE(child<QPlainTextEdit>(w, "Memo6")->toPlainText(), QStringLiteral("0 %"));
        QVERIFY(!child<QWidget>(w, "GridPanel6")->isVisible());
        QVERIFY(!child<QWidget>(w, "GridPanel10")->isVisible());

        // The symbols seeded at first activation, once.
        const QStringList seeded = {"AUDUSD", "EURUSD", "GBPUSD", "USDCAD", "USDCHF", "USDJPY"};
        QCOMPARE(column("select Value from ini where Section='Symbols' order by id"), seeded);
        QCOMPARE(iniValue("Optimization", "Symbol"), QStringLiteral("EURUSD"));
        auto* symbols = child<QComboBox>(w, "ComboBox5");
        QCOMPARE(symbols->count(), 6);
        exec("delete from ini where Section='Symbols' and Value<>'USDJPY'");
        TMDIChildOptimization* second = open();
        QCOMPARE(column("select Value from ini where Section='Symbols'"), QStringList{"USDJPY"});
        QCOMPARE(child<QComboBox>(second, "ComboBox5")->count(), 1);

        // The two fallbacks that differ from the english texts.
        {
            SqliteDb settings(app().SettingsFile);
            settings.exec("delete from lng where Subsection in ('Optimization.Button8.Hint',"
                          "'Optimization.Button26.Hint','Optimization.Button23.Hint')");
        }
        app().Lang = QStringLiteral("russian");
        LoadMessageTexts(app().Lang);
        w->FormChangeLanguage();
        QCOMPARE(child<QPushButton>(w, "Button8")->toolTip(), QStringLiteral("Delete selected records"));
        QCOMPARE(child<QPushButton>(w, "Button26")->toolTip(), QStringLiteral("Save all SETs to files"));
        QCOMPARE(child<QPushButton>(w, "Button23")->toolTip(),
                 QStringLiteral("Reload all data from database"));
        QCOMPARE(child<QPushButton>(w, "Button12")->text(), QStringLiteral("Выход"));
        app().Lang = QStringLiteral("english");
        LoadMessageTexts(app().Lang);
    }

    void viewRuleAndReloadOfAnEmptySet() {
        addPasses({pass(1, "5", {"a=1"})});
        WriteIniBool(app().ProjectFile, "Optimization", "DataWindow", false);
        WriteIniBool(app().ProjectFile, "Optimization", "ScreenWindow", false);
        TMDIChildOptimization* w = open();
        QCOMPARE(m_dialogs->calls.size(), 0);
        // Both flags off: only the data window comes back (the reports window would show both).
        QCOMPARE(iniValue("Optimization", "DataWindow"), QStringLiteral("1"));
        QCOMPARE(iniValue("Optimization", "ScreenWindow"), QStringLiteral("0"));
        QVERIFY(child<QWidget>(w, "DBGridEh1")->isVisible());
        QVERIFY(!child<QWidget>(w, "ScreenPanel")->isVisible());
        click(w, "Button4");
        QVERIFY(child<QWidget>(w, "ScreenPanel")->isVisible());
        QVERIFY(child<QPlainTextEdit>(w, "Memo1")->toPlainText().startsWith(QStringLiteral("a=1")));

        exec("delete from dataopt");
        click(w, "Button23");
        QCOMPARE(m_dialogs->calls.last().caption, QStringLiteral("DataBase"));
        QCOMPARE(iniValue("Optimization", "DataWindow"), QStringLiteral("1"));
        QCOMPARE(iniValue("Optimization", "ScreenWindow"), QStringLiteral("0"));
        QVERIFY(!child<QWidget>(w, "ScreenPanel")->isVisible());
    }

    // Values stored in the settings that no field can hold are not shown and not imported: the
    // panel shows its default and the passes get it.
    void invalidStoredValuesFallBack_data() {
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
        WriteIniString(app().ProjectFile, QStringLiteral("Optimization"), key, stored);
        TMDIChildOptimization* w = open();
        click(w, "Button7");
        child<QPlainTextEdit>(w, "Memo5")->setPlainText(pass(1, "10", {"Lots=0.1"}));
        click(w, "Button6");
        QCOMPARE(
            test::column(QStringLiteral("select ") + column + QStringLiteral(" from dataopt where id=1")),
            QStringList{imported});
    }

    void importWithProgressAndFieldsKeptPerProject() {
        TMDIChildOptimization* w = open();
        auto* panel = child<QWidget>(w, "GridPanel6");
        click(w, "Button7");
        QVERIFY(panel->isVisible());
        for (const char* locked :
             {"Button8", "Button23", "Button25", "Button26", "DBGridEh1", "ComboBox1", "Memo4"})
            QVERIFY2(!child<QWidget>(w, QLatin1String(locked))->isEnabled(), locked);
        // The defaults of a project that never imported.
        QCOMPARE(child<QComboBox>(w, "ComboBox5")->currentText(), QStringLiteral("EURUSD"));
        QCOMPARE(child<QLineEdit>(w, "Edit2")->text(), QStringLiteral("10000"));
        QCOMPARE(child<QLineEdit>(w, "Edit3")->text(), QStringLiteral("P"));
        QCOMPARE(child<QLineEdit>(w, "Edit4")->text(), QStringLiteral("P"));
        QCOMPARE(child<QDateEdit>(w, "DateTimePicker1")->date(), QDate::currentDate());

        child<QComboBox>(w, "ComboBox5")->setEditText(QStringLiteral("GBPUSD"));
        child<QComboBox>(w, "ComboBox2")->setCurrentIndex(4);
        child<QComboBox>(w, "ComboBox3")->setCurrentIndex(2);
        child<QDateEdit>(w, "DateTimePicker1")->setDate(QDate(2024, 1, 2));
        child<QDateEdit>(w, "DateTimePicker2")->setDate(QDate(2024, 3, 4));
        child<QLineEdit>(w, "Edit2")->setText(QStringLiteral("5000"));
        child<QLineEdit>(w, "Edit3")->setText(QStringLiteral("MyEA"));
        child<QLineEdit>(w, "Edit4")->setText(QStringLiteral("run"));
        QStringList lines;
        for (int i = 1; i <= 10; ++i)
            lines.append(pass(i, QString::number(i * 10), {QStringLiteral("Lots=0.%1").arg(i), "Step=5"}));
        child<QPlainTextEdit>(w, "Memo5")->setPlainText(lines.join(QLatin1Char('\n')));
        QStringList progress;
        connect(child<QPlainTextEdit>(w, "Memo6"), &QPlainTextEdit::textChanged, this,
                [&] { progress.append(child<QPlainTextEdit>(w, "Memo6")->toPlainText()); });
        click(w, "Button6");

        QCOMPARE(progress, (QStringList{"0 %", "11 %", "22 %", "33 %", "44 %", "55 %", "66 %", "77 %", "88 %",
                                        "100 %"}));
        QCOMPARE(child<QPlainTextEdit>(w, "Memo6")->toPlainText(), QStringLiteral("100 %"));
        QVERIFY(!panel->isVisible());
        QVERIFY(!child<QWidget>(w, "GridPanel10")->isVisible());
        QVERIFY(child<QPlainTextEdit>(w, "Memo5")->toPlainText().isEmpty());
        for (const char* enabled : {"Button8", "Button23", "Button26", "DBGridEh1"})
            QVERIFY2(child<QWidget>(w, QLatin1String(enabled))->isEnabled(), enabled);
        QCOMPARE(w->grid()->rowCountInView(), 10);
        QCOMPARE(w->grid()->currentText("id"), QStringLiteral("10"));
        QVERIFY(w->grid()->fieldExists("Var_Lots"));
        QCOMPARE(
            column("select Symbol||'|'||Period||'|'||DateFrom||'|'||DateTo||'|'||Model||'|'||Deposit||'|'||"
                   "Name||'|'||Comment from dataopt where id=1"),
            QStringList{"GBPUSD|H1|2024-01-02|2024-03-04|Open prices only|5000.0|MyEA|run"});
        const QStringList copies = QDir(app().projectFolder() + "/Reports").entryList({"Opt_*.txt"});
        QCOMPARE(copies.size(), 1);
        QVERIFY2(copies[0].startsWith("Opt_1_MyEA_GBPUSD_H1_02012024-04032024_run_"), qPrintable(copies[0]));
        QCOMPARE(column("select Path from files where Name like 'Opt_%'"), QStringList{"\\Reports\\"});

        // The fields come back in a new window of the same project; one line shows 100 % at once.
        closeWindow(w);
        w = open();
        click(w, "Button7");
        QCOMPARE(child<QComboBox>(w, "ComboBox5")->currentText(), QStringLiteral("GBPUSD"));
        QCOMPARE(child<QComboBox>(w, "ComboBox2")->currentText(), QStringLiteral("H1"));
        QCOMPARE(child<QComboBox>(w, "ComboBox3")->currentIndex(), 2);
        QCOMPARE(child<QDateEdit>(w, "DateTimePicker2")->date(), QDate(2024, 3, 4));
        QCOMPARE(child<QLineEdit>(w, "Edit2")->text(), QStringLiteral("5000"));
        QCOMPARE(child<QLineEdit>(w, "Edit3")->text(), QStringLiteral("MyEA"));
        child<QPlainTextEdit>(w, "Memo5")->setPlainText(pass(11, "7", {"Lots=0.9", "Step=9"}));
        click(w, "Button6");
        QCOMPARE(child<QPlainTextEdit>(w, "Memo6")->toPlainText(), QStringLiteral("100 %"));
        QCOMPARE(w->grid()->currentText("id"), QStringLiteral("11"));
        QVERIFY(QDir(app().projectFolder() + "/Reports").entryList({"Opt_11_*.txt"}).size() == 1);

        // Cancel on the import panel stores nothing and unlocks the window.
        click(w, "Button7");
        child<QPlainTextEdit>(w, "Memo5")->setPlainText(pass(12, "7", {"Lots=5"}));
        click(w, "Button12");
        QVERIFY(!child<QWidget>(w, "GridPanel6")->isVisible());
        QVERIFY(child<QWidget>(w, "Button8")->isEnabled());
        QVERIFY(child<QPlainTextEdit>(w, "Memo5")->toPlainText().isEmpty());
        QCOMPARE(column("select count(*) from dataopt"), QStringList{"11"});
    }

    void badTextSaysDataIncorrect_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("first line without TAB") << QStringLiteral("Pass Profit Trades\n1\t2\t3");
    }

    void badTextSaysDataIncorrect() {
        QFETCH(QString, text);
        TMDIChildOptimization* w = open();
        importText(w, text);
        QCOMPARE(m_dialogs->calls.last().caption, QStringLiteral("Application"));
        QCOMPARE(lastMessage(), QStringLiteral("No data or data incorrect."));
        QCOMPARE(column("select count(*) from dataopt"), QStringList{"0"});
        QVERIFY(QDir(app().projectFolder() + "/Reports").entryList(QDir::Files).isEmpty());
        QVERIFY(!child<QWidget>(w, "GridPanel6")->isVisible());
        QVERIFY(!child<QWidget>(w, "GridPanel10")->isVisible());
        QVERIFY(child<QWidget>(w, "Button7")->isEnabled());
    }

    void cancelKeepsStoredPassesAndTheWindowOpen() {
        TMDIChildOptimization* w = open();
        QStringList lines;
        for (int i = 1; i <= 50; ++i)
            lines.append(pass(i, "1", {QStringLiteral("x=%1").arg(i)}));
        bool tried = false;
        connect(child<QPlainTextEdit>(w, "Memo6"), &QPlainTextEdit::textChanged, this, [&] {
            if (tried) return;
            tried = true;
            QVERIFY(child<QWidget>(w, "GridPanel10")->isVisible());
            w->frame()->close(); // refused while the import runs
            click(w, "Button24");
        });
        importText(w, lines.join(QLatin1Char('\n')));
        QVERIFY(tried);
        QCOMPARE(windows<TMDIChildOptimization>().size(), 1);
        QCOMPARE(column("select count(*) from dataopt"), QStringList{"2"});
        QVERIFY(QDir(app().projectFolder() + "/Reports").entryList(QDir::Files).isEmpty());
        QCOMPARE(w->grid()->rowCountInView(), 2);
        QCOMPARE(w->grid()->currentText("id"), QStringLiteral("2"));
        QVERIFY(!child<QWidget>(w, "GridPanel10")->isVisible());
        QVERIFY(child<QWidget>(w, "Button7")->isEnabled());
    }

    void symbolListAndDateRule() {
        TMDIChildOptimization* w = open();
        click(w, "Button7");
        auto* symbols = child<QComboBox>(w, "ComboBox5");
        symbols->setEditText(QStringLiteral("XAUUSD"));
        QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
        QCoreApplication::sendEvent(symbols, &popup);
        QCOMPARE(symbols->count(), 6); // opening the drop-down is no leaving
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(symbols, &out);
        QCOMPARE(symbols->count(), 7);
        QCOMPARE(symbols->currentText(), QStringLiteral("XAUUSD"));
        QCOMPARE(iniValue("Symbols", "XAUUSD"), QStringLiteral("XAUUSD"));
        QCOMPARE(symbols->maxVisibleItems(), 7);
        for (int i = 0; i < 20; ++i)
            WriteIniString(app().ProjectFile, "Symbols", QStringLiteral("S%1").arg(i),
                           QStringLiteral("S%1").arg(i));
        w->importPanel()->GetComboboxSymbols();
        QCOMPARE(symbols->count(), 27);
        QCOMPARE(symbols->maxVisibleItems(), 15);

        auto* from = child<QDateEdit>(w, "DateTimePicker1");
        auto* to = child<QDateEdit>(w, "DateTimePicker2");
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
        TMDIChildOptimization* w = open();
        click(w, "Button7");
        auto* openReport = child<QPushButton>(w, "Button28");
        QCOMPARE(openReport->text(), QStringLiteral("Open report..."));
        m_dialogs->pathLists.push_back(
            {test::sharedFixture("optimization/en_b1340_reverse-4w_D1_optimization.htm"),
             test::localFixture("optimization/ru_owl_h1_optimization.htm")});
        const int messages = m_dialogs->count("message"); // the empty table's notice
        click(w, "Button28");
        QCOMPARE(m_dialogs->count("openFiles"), 1);
        QVERIFY2(m_dialogs->count("message") == messages, qPrintable(lastMessage()));
        QCOMPARE(w->grid()->rowCountInView(), 95);
        QVERIFY(w->grid()->fieldExists("Var_window_open"));
        QVERIFY(!child<QWidget>(w, "GridPanel6")->isVisible());
        QVERIFY(child<QWidget>(w, "Button8")->isEnabled());
        click(w, "Button7");
        QCOMPARE(child<QComboBox>(w, "ComboBox5")->currentText(), QStringLiteral("EURUSD"));
        QCOMPARE(child<QComboBox>(w, "ComboBox2")->currentText(), QStringLiteral("H1"));
        QCOMPARE(child<QComboBox>(w, "ComboBox3")->currentText(), QStringLiteral("Open prices only"));
        QCOMPARE(child<QDateEdit>(w, "DateTimePicker1")->date(), QDate(2023, 6, 19));
        QCOMPARE(child<QLineEdit>(w, "Edit3")->text(), QStringLiteral("Сова_v2"));
        QCOMPARE(child<QLineEdit>(w, "Edit2")->text(), QStringLiteral("5000"));
        click(w, "Button12");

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
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &drop);
        QCOMPARE(w->grid()->rowCountInView(), 98);
        QCOMPARE(m_dialogs->count("message"), messages + 1);
        QVERIFY2(lastMessage().contains("Optimization pages: 1, passes stored: 3"),
                 qPrintable(lastMessage()));
        QVERIFY2(lastMessage().contains("notes.htm: not an optimization report page"),
                 qPrintable(lastMessage()));
    }

    void doubleClickOnAPassGroupsTheReportsWindow() {
        addReport("A", 0.1, 25);
        addReport("B", 0.2, 25);
        addReport("C", 0.1, 25);
        addPasses({pass(1, "5", {"Lots=0.1", "Step=25"}), pass(2, "6", {"Lots=0.2", "Step=25"})});
        // The reports window's filter state stored last: what its Ungroup brings back.
        ReportsWindow* reports = openReports();
        reports->grid()->setFilterText("Name", "A|B");
        reports->grid()->applyFilter();
        closeWindow(reports);

        TMDIChildOptimization* w = open();
        doubleClickRecord(w->grid(), 1);
        QCOMPARE(windows<ReportsWindow>().size(), 1); // none was open: one is opened
        reports = windows<ReportsWindow>().first();
        QVERIFY(reports->isGrouped());
        QCOMPARE(child<QPushButton>(reports, "Button26")->text(), QStringLiteral("Ungroup"));
        QCOMPARE(shownNames(reports->grid()), (QStringList{"A", "C"}));
        QCOMPARE(shownValues(w->grid(), "Iteration"), QStringList{"1"});
        QVERIFY(child<QWidget>(reports, "MainPanel")->isVisible());
        QVERIFY(child<QWidget>(w, "MainPanel")->isVisible());

        // With the window open it is grouped again, not opened twice.
        click(w, "Button22"); // Clear Filter: every pass again
        QCOMPARE(w->grid()->rowCountInView(), 2);
        doubleClickRecord(w->grid(), 2);
        QCOMPARE(windows<ReportsWindow>().size(), 1);
        QCOMPARE(shownNames(reports->grid()), QStringList{"B"});
        click(reports, "Button26");
        QCOMPARE(child<QPushButton>(reports, "Button26")->text(), QStringLiteral("Group"));
        QCOMPARE(reports->grid()->filterText("Name"), QStringLiteral("A|B"));
        QCOMPARE(reports->grid()->filterText("Var_Lots"), QString());
    }

    void doubleClickOnAReportGroupsTheOptimizationWindow() {
        addReport("A", 0.1, 25);
        addReport("B", 0.2, 30);
        addPasses({pass(1, "5", {"Lots=0.1", "Step=25"}), pass(2, "6", {"Lots=0.2", "Step=30"}),
                   pass(3, "7", {"Lots=0.1", "Step=30"})});
        ReportsWindow* reports = openReports();
        doubleClickRecord(reports->grid(), 1);
        QCOMPARE(windows<TMDIChildOptimization>().size(), 1);
        TMDIChildOptimization* w = windows<TMDIChildOptimization>().first();
        QCOMPARE(shownValues(w->grid(), "Iteration"), QStringList{"1"});
        QVERIFY(reports->isGrouped());
        QCOMPARE(child<QPushButton>(reports, "Button26")->text(), QStringLiteral("Ungroup"));
        QCOMPARE(shownNames(reports->grid()), QStringList{"A"});
        QVERIFY(child<QWidget>(w, "MainPanel")->isVisible());

        click(reports, "Button26"); // Ungroup: every report again
        QCOMPARE(shownNames(reports->grid()), (QStringList{"A", "B"}));
        doubleClickRecord(reports->grid(), 2);
        QCOMPARE(windows<TMDIChildOptimization>().size(), 1);
        QCOMPARE(shownValues(w->grid(), "Iteration"), QStringList{"2"});
    }
};

QTEST_MAIN(OptimizationWindowTest)
#include "tst_optimization_window.moc"
