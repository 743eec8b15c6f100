// The tables editor driven headless: the six tables, the remembered choice and its range rule,
// edits written at once, the key column kept read-only, marking, deleting with the question,
// per-table layouts across table changes, the clipboard keys, and values edited here that the
// report import and start-up must survive.

#include "TestSupport.h"

#include "core/base/AppState.h"
#include "core/db/Sqlite.h"
#include "core/i18n/MainTexts.h"
#include "core/reports/ReportImport.h"
#include "core/settings/SettingsStore.h"
#include "core/table/BaseTables.h"
#include "core/table/CellClipboard.h"
#include "core/table/GridLayout.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridHeader.h"
#include "ui/shell/MainForm.h"
#include "ui/tools/TablesEditor.h"
#include "ui/tools/TablesEditorControls.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace qvx;

namespace {

using test::child;
using test::click;

// Finds the editor's grid by its object name.
DataGrid* gridOf(QWidget* w) {
    return child<DataGrid>(w, TablesEditorControls::grid);
}

// Opens the database file for this one statement only. Because the connection is closed on return,
// later reads see the change.
void exec(const QString& file, const QString& sql) {
    SqliteDb db(file);
    db.exec(sql);
}

// Collects the first column of every result row as text, and writes SQL NULL as "<null>" so a null
// can be told apart from an empty string. For example, "select distinct Selected from datarep"
// after marking gives {"Y"}.
QStringList column(const QString& file, const QString& sql) {
    QStringList out;
    SqliteDb db(file);
    auto st = db.prepare(sql);
    while (st.step())
        out.append(st.isNull(0) ? QStringLiteral("<null>") : st.text(0));
    return out;
}

// The table name is appended to the SQL text as it is. If the query yields no row, value(0) is an
// empty string and toInt gives 0.
int count(const QString& file, const QString& table) {
    return column(file, QStringLiteral("select count(*) from ") + table).value(0).toInt();
}

// The record of the grid whose `field` shows `text`.
int recordWith(DataGrid* grid, const QString& field, const QString& text) {
    // Searches only the records in the grid's current view, in view order, comparing display text.
    // It returns -1 when no record matches.
    const int col = grid->records().columnIndex(field);
    for (int r : grid->recordsInView())
        if (grid->records().displayText(r, col) == text) return r;
    return -1;
}

// The view's double-click on a cell, as its mouse handling sends it.
void doubleClickCell(DataGrid* grid, int viewRow, int col) {
    // Emits the view's doubleClicked signal for the model index directly, so the editor's handler
    // runs without relying on cell positions on the screen.
    QTableView* view = grid->tableView();
    emit view->doubleClicked(view->model()->index(viewRow, col));
}

} // namespace

// Every test starts from a new home holding project "P", which init seeds with rows in datarep,
// dataopt and files.
class TablesEditorTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TempHome> m_home;
    // A QPointer becomes null once its window is destroyed, so cleanup deletes only the windows
    // that still exist.
    QList<QPointer<TablesEditor>> m_windows;

    // The language is applied before show, so the texts are in place when the window first
    // appears. A window that is never exposed only logs a warning.
    TablesEditor* openEditor() {
        auto* w = new TablesEditor;
        m_windows.append(w);
        w->FormChangeLanguage();
        w->show();
        if (!QTest::qWaitForWindowExposed(w)) qWarning("editor window not exposed");
        return w;
    }
    // Sets the combo box index, which goes through the same table switch as a user's choice.
    void choose(TablesEditor* w, int index) {
        child<QComboBox>(w, TablesEditorControls::tables)->setCurrentIndex(index);
    }

private slots:
    // English texts are loaded so the compared strings match. Window parameters are switched on so
    // layouts and geometry get stored. Three datarep rows, two dataopt rows (one of them selected)
    // and one files row give each table something to show.
    void init() {
        m_home = std::make_unique<test::TempHome>();
        QVERIFY2(m_home->start(), qPrintable(m_home->lastError));
        test::createProject(QStringLiteral("P"));
        app().Lang = QStringLiteral("english");
        LoadMessageTexts(app().Lang);
        const QString prj = app().ProjectFile;
        exec(prj, QStringLiteral("insert into datarep (Selected, Name, Symbol) values "
                                 "('N','Alpha','EURUSD'), ('N','Beta','GBPUSD'), ('N','Gamma','USDJPY')"));
        exec(prj, QStringLiteral("insert into dataopt (Selected, Name) values ('N','Opt1'), ('Y','Opt2')"));
        WriteIniBool(prj, QStringLiteral("Main"), QStringLiteral("SaveWindowsParameters"), true);
        exec(prj, QStringLiteral(
                      "insert into files (Selected, Name, Path, Ext) values ('N','a.set','\\Set\\','.set')"));
    }
    void cleanup() {
        // Windows are deleted before the home is removed, so anything they write on destruction
        // still lands in the live home.
        for (const QPointer<TablesEditor>& w : m_windows)
            delete w.data();
        m_windows.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_home.reset();
    }

    // Each box line loads its own table from its own database.
    void eachTableIsShown_data() {
        // Columns: the combo index, its English text, whether the table lives in the global
        // settings database (true for indexes 3 and 5) rather than the project, and the table
        // name.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("settingsDb");
        QTest::addColumn<QString>("table");
        QTest::newRow("optimization") << 0 << "Optimization Data" << false << "dataopt";
        QTest::newRow("reports") << 1 << "Strategy Tester Data" << false << "datarep";
        QTest::newRow("files") << 2 << "Project Files" << false << "files";
        QTest::newRow("global") << 3 << "Global Settings" << true << "ini";
        QTest::newRow("project") << 4 << "Project Settings" << false << "ini";
        QTest::newRow("languages") << 5 << "Languages" << true << "lng";
    }
    // Also checks that choosing a table stores its index under Base/BaseIndex, with 3 as the
    // default when the key is absent, and that no database error was recorded.
    void eachTableIsShown() {
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(bool, settingsDb);
        QFETCH(QString, table);
        test::DbErrorRecorder errors;
        auto* w = openEditor();
        QCOMPARE(w->windowTitle(), QStringLiteral("Edit tables"));
        choose(w, index);
        DataGrid* grid = gridOf(w);
        const QString file = settingsDb ? app().SettingsFile : app().ProjectFile;
        QCOMPARE(child<QComboBox>(w, TablesEditorControls::tables)->currentText(), text);
        QCOMPARE(grid->records().source().dbFile, file);
        QCOMPARE(grid->records().source().sql, QStringLiteral("select * from ") + table);
        // Rows may still be fetched as the grid scrolls: load them all to count.
        const_cast<RecordSet&>(grid->records()).fetchAll();
        // With every page fetched, the grid's row count must equal a direct count(*) on the same
        // file and table.
        QCOMPARE(grid->records().rowCount(), count(file, table));
        QVERIFY(grid->records().rowCount() > 0);
        QCOMPARE(ReadIniInteger(app().SettingsFile, QStringLiteral("Base"), QStringLiteral("BaseIndex"), 3),
                 index);
        QVERIFY2(errors.errors.isEmpty(), qPrintable(errors.errors.join('\n')));
    }

    // The first activation seeds both packs once; a language switch refills the box and keeps
    // the table shown.
    void languages() {
        // Opening the editor has already seeded the languages, as the cleared CreateLanguageBase
        // flag and the stored Russian item text show.
        auto* w = openEditor();
        QVERIFY(!ReadIniBool(app().SettingsFile, QStringLiteral("Main"), QStringLiteral("CreateLanguageBase"),
                             true));
        QCOMPARE(
            ReadLng(app().SettingsFile, QStringLiteral("russian"), QStringLiteral("Base.ComboBox1.Item[5]")),
            QStringLiteral("Языки"));
        choose(w, 2);
        // A stored choice edited meanwhile does not make the box name another table than shown.
        WriteIniInteger(app().SettingsFile, QStringLiteral("Base"), QStringLiteral("BaseIndex"), 4);
        // The stored index now says 4 while table 2 is shown. After the switch, the box must still
        // show table 2, so the refill does not reread the stored value.
        app().Lang = QStringLiteral("russian");
        w->FormChangeLanguage();
        auto* box = child<QComboBox>(w, TablesEditorControls::tables);
        QCOMPARE(w->windowTitle(), QStringLiteral("Редактирование таблиц"));
        QCOMPARE(child<QPushButton>(w, TablesEditorControls::deleteAllRows)->text(),
                 QStringLiteral("Удалить Все"));
        QCOMPARE(child<QPushButton>(w, TablesEditorControls::markAll)->text(), QStringLiteral("[ + ]"));
        // The refilled box still has six entries, and the grid still reads the files table.
        QCOMPARE(box->count(), 6);
        QCOMPARE(box->currentIndex(), 2);
        QCOMPARE(box->currentText(), QStringLiteral("Файлы Проекта"));
        QCOMPARE(gridOf(w)->records().source().table, QStringLiteral("files"));
    }

    // The fetch-all settings of the project decide how each table is loaded.
    void fetchAllSettings() {
        // With no keys set, tables 0 and 1 are loaded page by page and table 5 in full.
        // Optimization/FetchAllOnOpen set to true switches table 0, and Base/FetchAllOnOpen set to
        // false switches table 3. Table 1 follows neither key.
        QCOMPARE(baseTableSource(0).fetchAll, false);
        QCOMPARE(baseTableSource(1).fetchAll, false);
        QCOMPARE(baseTableSource(5).fetchAll, true);
        WriteIniBool(app().ProjectFile, QStringLiteral("Optimization"), QStringLiteral("FetchAllOnOpen"),
                     true);
        WriteIniBool(app().ProjectFile, QStringLiteral("Base"), QStringLiteral("FetchAllOnOpen"), false);
        QCOMPARE(baseTableSource(0).fetchAll, true);
        QCOMPARE(baseTableSource(1).fetchAll, false);
        QCOMPARE(baseTableSource(3).fetchAll, false);
    }

    void rangeRule_data() {
        // Columns: the stored value, the index the editor shows, and the value left in the file.
        // Out-of-range values 9, -1 and 6 show 3 and are rewritten as "3". Values 0 and 5 are
        // kept. An absent key shows 3 and stays absent. "abc" shows 3 but is left in the file
        // unchanged.
        QTest::addColumn<QString>("stored"); // empty: absent
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("after");
        QTest::newRow("absent") << "" << 3 << "";
        QTest::newRow("9") << "9" << 3 << "3";
        QTest::newRow("-1") << "-1" << 3 << "3";
        QTest::newRow("6") << "6" << 3 << "3";
        QTest::newRow("0") << "0" << 0 << "0";
        QTest::newRow("5") << "5" << 5 << "5";
        QTest::newRow("no number") << "abc" << 3 << "abc";
    }
    // First checks ApplyBaseIndexRule on its own. It then writes the stored value again, because
    // the rule may have rewritten it, so the editor's own start-up meets the same input. Indexes 3
    // and 5 must load from the settings database and all others from the project.
    void rangeRule() {
        QFETCH(QString, stored);
        QFETCH(int, shown);
        QFETCH(QString, after);
        const QString settings = app().SettingsFile;
        if (!stored.isEmpty())
            WriteIniString(settings, QStringLiteral("Base"), QStringLiteral("BaseIndex"), stored);
        QCOMPARE(ApplyBaseIndexRule(settings), shown);
        QCOMPARE(ReadIniString(settings, QStringLiteral("Base"), QStringLiteral("BaseIndex")), after);

        if (!stored.isEmpty())
            WriteIniString(settings, QStringLiteral("Base"), QStringLiteral("BaseIndex"), stored);
        auto* w = openEditor();
        QCOMPARE(child<QComboBox>(w, TablesEditorControls::tables)->currentIndex(), shown);
        QCOMPARE(w->currentTable(), shown);
        QCOMPARE(gridOf(w)->records().source().dbFile,
                 shown == 3 || shown == 5 ? settings : app().ProjectFile);
    }

    // Sorting Name with the flag true lists the names as Gamma, Beta, Alpha. The Symbol filter for
    // GBPUSD then leaves one row in view.
    void sortAndFilter() {
        auto* w = openEditor();
        choose(w, 1);
        DataGrid* grid = gridOf(w);
        grid->setSortKeys({{QStringLiteral("Name"), true}});
        const int name = grid->records().columnIndex(QStringLiteral("Name"));
        QStringList names;
        for (int r : grid->recordsInView())
            names.append(grid->records().displayText(r, name));
        QCOMPARE(names, (QStringList{"Gamma", "Beta", "Alpha"}));
        grid->setFilterText(QStringLiteral("Symbol"), QStringLiteral("GBPUSD"));
        grid->applyFilter();
        QCOMPARE(grid->rowCountInView(), 1);
    }

    // Double-click toggles the mode and stores it; in field mode every column but `id` is edited,
    // and an edit is in the table at once.
    void fieldModeEditsAtOnce() {
        // The project settings table is used here. In row mode, which the editor opens in, the
        // Value cell is not editable.
        auto* w = openEditor();
        choose(w, 4);
        DataGrid* grid = gridOf(w);
        QAbstractItemModel* model = grid->tableView()->model();
        const int value = grid->records().columnIndex(QStringLiteral("Value"));
        const int id = grid->records().columnIndex(QStringLiteral("id"));
        QVERIFY(!w->isFieldMode());
        QVERIFY(!(model->flags(model->index(0, value)) & Qt::ItemIsEditable));

        // The double-click switches to field mode, turns off row selection and stores
        // Base/FieldEdit as true.
        doubleClickCell(grid, 0, value);
        QVERIFY(w->isFieldMode());
        QVERIFY(!grid->isRowSelectMode());
        QVERIFY(ReadIniBool(app().SettingsFile, QStringLiteral("Base"), QStringLiteral("FieldEdit"), false));
        // The id column stays read-only in field mode: its flags lack ItemIsEditable and setData
        // on it is refused.
        QVERIFY(!(model->flags(model->index(0, id)) & Qt::ItemIsEditable));
        QVERIFY(!model->setData(model->index(0, id), 999, Qt::EditRole));
        for (int c = 0; c < grid->records().columnCount(); ++c)
            if (c != id) QVERIFY(model->flags(model->index(0, c)) & Qt::ItemIsEditable);

        // The row's id is taken before the edit. The value, quotes included, must reach the
        // project's ini table at once and read back unchanged.
        const QString rowId = grid->records().displayText(grid->recordsInView()[0], id);
        QVERIFY(model->setData(model->index(0, value), QStringLiteral("edited 'value'"), Qt::EditRole));
        QCOMPARE(column(app().ProjectFile, QStringLiteral("select Value from ini where id=") + rowId),
                 QStringList{"edited 'value'"});

        // The mode is stored: the window opens in it again.
        w->close();
        // The new window reads the stored FieldEdit flag and opens in field mode. Another
        // double-click switches back and stores false.
        auto* again = openEditor();
        QVERIFY(again->isFieldMode());
        doubleClickCell(gridOf(again), 0, 1);
        QVERIFY(!again->isFieldMode());
        QVERIFY(gridOf(again)->isRowSelectMode());
        QVERIFY(!ReadIniBool(app().SettingsFile, QStringLiteral("Base"), QStringLiteral("FieldEdit"), true));
    }

    // [ + ] and [ - ] over `Selected`; a table without it is left as it is.
    void marking() {
        // markAll sets Selected to 'Y' in every datarep row, both in the database and in the
        // loaded records, and unmarkAll sets 'N'. The lng table has no Selected column, so marking
        // it leaves its contents unchanged and records no database error.
        test::DbErrorRecorder errors;
        auto* w = openEditor();
        choose(w, 1);
        click(w, TablesEditorControls::markAll);
        QCOMPARE(column(app().ProjectFile, QStringLiteral("select distinct Selected from datarep")),
                 QStringList{"Y"});
        QVERIFY(
            gridOf(w)->records().boolValue(0, gridOf(w)->records().columnIndex(QStringLiteral("Selected"))));
        click(w, TablesEditorControls::unmarkAll);
        QCOMPARE(column(app().ProjectFile, QStringLiteral("select distinct Selected from datarep")),
                 QStringList{"N"});
        QVERIFY(child<QWidget>(w, TablesEditorControls::panel)->isEnabled());

        choose(w, 5);
        const QStringList before =
            column(app().SettingsFile, QStringLiteral("select * from lng order by id"));
        click(w, TablesEditorControls::markAll);
        QCOMPARE(column(app().SettingsFile, QStringLiteral("select * from lng order by id")), before);
        QVERIFY(errors.errors.isEmpty());
    }

    void deleteAsks_data() {
        // Columns: a button's object name or "key" for the Delete key, whether the question is
        // answered Ok, and the names left afterwards. Only Beta is current, so a confirmed single
        // delete removes Beta and a confirmed Delete All removes every row.
        QTest::addColumn<QString>("how"); // a button's objectName or the grid's delete key
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("delete no") << TablesEditorControls::deleteRows << false
                                   << QStringList{"Alpha", "Beta", "Gamma"};
        QTest::newRow("delete yes") << TablesEditorControls::deleteRows << true
                                    << QStringList{"Alpha", "Gamma"};
        QTest::newRow("delete all no")
            << TablesEditorControls::deleteAllRows << false << QStringList{"Alpha", "Beta", "Gamma"};
        QTest::newRow("delete all yes") << TablesEditorControls::deleteAllRows << true << QStringList{};
        QTest::newRow("key no") << "key" << false << QStringList{"Alpha", "Beta", "Gamma"};
        QTest::newRow("key yes") << "key" << true << QStringList{"Alpha", "Gamma"};
    }
    // The answer is queued before the editor opens. Every path must ask exactly one question with
    // the same text, and the database and the loaded records must agree afterwards.
    void deleteAsks() {
        QFETCH(QString, how);
        QFETCH(bool, yes);
        QFETCH(QStringList, left);
        test::ScriptedDialogs dialogs;
        dialogs.answers.push_back(yes ? Dialogs::Answer::Ok : Dialogs::Answer::Cancel);
        auto* w = openEditor();
        choose(w, 1);
        DataGrid* grid = gridOf(w);
        grid->setCurrentRecord(recordWith(grid, QStringLiteral("Name"), QStringLiteral("Beta")));
        if (how == QLatin1String("key"))
            QTest::keyClick(grid->tableView(), Qt::Key_Delete);
        else
            click(w, qPrintable(how));
        QCOMPARE(dialogs.count(QStringLiteral("message")), 1);
        QCOMPARE(dialogs.calls.last().text, QStringLiteral("Are you sure? Delete all selected records?"));
        QCOMPARE(column(app().ProjectFile, QStringLiteral("select Name from datarep order by Name")), left);
        QCOMPARE(grid->records().rowCount(), left.size());
    }

    // A table loaded page by page: marking and Delete All reach the rows not fetched yet.
    void allRowsOfAPagedTable() {
        // The recursive CTE adds 2500 rows named P1 to P2500, so table 0, which is loaded page by
        // page by default, still has rows to fetch. Marking and Delete All must reach those
        // unfetched rows in the database.
        exec(app().ProjectFile,
             QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                            "where i < 2500) insert into dataopt (Selected, Name) "
                            "select 'N', 'P' || i from n"));
        test::ScriptedDialogs dialogs;
        auto* w = openEditor();
        choose(w, 0);
        QVERIFY(gridOf(w)->records().canFetchMore());
        click(w, TablesEditorControls::markAll);
        QCOMPARE(column(app().ProjectFile, QStringLiteral("select distinct Selected from dataopt")),
                 QStringList{"Y"});
        click(w, TablesEditorControls::deleteAllRows);
        QCOMPARE(count(app().ProjectFile, QStringLiteral("dataopt")), 0);
    }

    // Leaving a table keeps its layout (recorded in the project), coming back restores it, and a
    // table never arranged is fitted to its rows.
    void layoutsFollowTheTable() {
        // The project paths are taken once to locate the per-table layout files.
        const ProjectPaths project = ProjectPaths::current();
        auto* w = openEditor();
        choose(w, 1);
        DataGrid* grid = gridOf(w);
        // Table 1 gets a known arrangement: Name 211 wide and moved to the first position, sorted
        // by Symbol.
        grid->setColumnWidth(QStringLiteral("Name"), 211);
        grid->moveColumn(QStringLiteral("Name"), 0);
        grid->setSortKeys({{QStringLiteral("Symbol"), true}});

        // Leaving table 1 stores its layout. Table 5 has no layout file, so its columns are fitted
        // to its rows. A second autoFitColumns(20) that changes no width shows they were already
        // fitted that way.
        choose(w, 5);
        QVERIFY(!QFileInfo::exists(baseLayoutFile(project, 5)));
        const QList<int> fitted = [&] {
            QList<int> widths;
            for (const QString& name : grid->records().columnNames())
                widths.append(grid->columnWidth(name));
            return widths;
        }();
        grid->autoFitColumns(20);
        for (int i = 0; i < fitted.size(); ++i)
            QCOMPARE(grid->columnWidth(grid->records().columnNames()[i]), fitted[i]);

        // Table 1's layout is stored under GridBase1, and the project's files table lists
        // GridBase1.ini with the path \INI\.
        const QString file = baseLayoutFile(project, 1);
        GridLayoutData saved;
        QVERIFY(loadGridLayout(file, QStringLiteral("GridBase1"), saved));
        QCOMPARE(
            column(app().ProjectFile, QStringLiteral("select Path from files where Name='GridBase1.ini'")),
            QStringList{"\\INI\\"});

        // Coming back restores the width, the column order and the Symbol sort marker.
        choose(w, 1);
        QCOMPARE(grid->columnWidth(QStringLiteral("Name")), 211);
        QCOMPARE(grid->header()->logicalIndex(0), grid->records().columnIndex(QStringLiteral("Name")));
        QCOMPARE(grid->sortMarker(QStringLiteral("Symbol")), 2);

        // Align fits the columns and keeps the result at once.
        click(w, TablesEditorControls::alignColumns);
        // Align fits the columns and writes the layout file at once, so the stored width of Name
        // equals the current one and is no longer 211.
        QVERIFY(loadGridLayout(file, QStringLiteral("GridBase1"), saved));
        const auto name =
            std::find_if(saved.columns.begin(), saved.columns.end(),
                         [](const GridColumnLayout& c) { return c.field == QLatin1String("Name"); });
        QCOMPARE(name->width, grid->columnWidth(QStringLiteral("Name")));
        QVERIFY(name->width != 211);

        // Closing keeps the table shown and its layout.
        choose(w, 2);
        // Closing while table 2 is shown stores index 2 and table 2's layout, so the reopened
        // window shows table 2 with the Path width 177.
        grid->setColumnWidth(QStringLiteral("Path"), 177);
        w->close();
        QCOMPARE(ReadIniInteger(app().SettingsFile, QStringLiteral("Base"), QStringLiteral("BaseIndex"), -1),
                 2);
        auto* again = openEditor();
        QCOMPARE(again->currentTable(), 2);
        QCOMPARE(gridOf(again)->columnWidth(QStringLiteral("Path")), 177);
    }

    // The clipboard commands inside the real main window: keys sent to the focused control and
    // the Edit menu's actions, in row mode, in field mode and in a text field (the main window's
    // Edit keys and a key binding of the grid's own once made every key ambiguous).
    void clipboardKeys() {
        // The editor is opened through the main window as TMDIChildBase, so the real menu actions
        // and shortcuts compete for the keys. trigger fails when the named action is missing or
        // disabled. key sends Ctrl plus the key to whichever widget has focus.
        MainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* w = qobject_cast<TablesEditor*>(form.openWindow(QStringLiteral("TMDIChildBase")));
        QVERIFY(w);
        choose(w, 1);
        DataGrid* grid = gridOf(w);
        QTableView* view = grid->tableView();
        const auto trigger = [&](const char* name) {
            auto* action = form.findChild<QAction*>(QLatin1String(name));
            QVERIFY2(action && action->isEnabled(), name);
            action->trigger();
        };
        const auto key = [&](int k) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            QTest::keyClick(focus, Qt::Key(k), Qt::ControlModifier);
        };
        // Only Name and Symbol stay visible, sorted by Name with false, which gives the order
        // Alpha, Beta, Gamma. A copy holds only the visible columns, separated by tabs, with CRLF
        // after each row.
        grid->setSortKeys({{QStringLiteral("Name"), false}});
        for (const QString& name : grid->records().columnNames())
            if (name != QLatin1String("Name") && name != QLatin1String("Symbol"))
                grid->setColumnVisible(name, false);
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        view->setFocus();
        QCOMPARE(QApplication::focusWidget(), view);
        grid->setCurrentRecord(recordWith(grid, QStringLiteral("Name"), QStringLiteral("Alpha")));

        // Clearing the clipboard first means a stale clipboard cannot satisfy the comparison.
        QApplication::clipboard()->clear();
        key(Qt::Key_C);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Alpha\tEURUSD\r\n"));
        // Ctrl+A selects all three records, and EditCopy then copies them in view order.
        // EditSelectAll after moving the current record does the same through the menu.
        key(Qt::Key_A);
        QCOMPARE(grid->selectedRecords().size(), size_t(3));
        QApplication::clipboard()->clear();
        trigger("EditCopy");
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Alpha\tEURUSD\r\nBeta\tGBPUSD\r\nGamma\tUSDJPY\r\n"));
        grid->setCurrentRecord(recordWith(grid, QStringLiteral("Name"), QStringLiteral("Beta")));
        trigger("EditSelectAll");
        QCOMPARE(grid->selectedRecords().size(), size_t(3));

        // Row mode pastes nothing; field mode writes the block from the current cell on.
        QApplication::clipboard()->setText(QStringLiteral("Zed\tXAUUSD\r\nYps\tXAGUSD\r\n"));
        // In row mode neither Ctrl+V nor EditPaste changes the table.
        key(Qt::Key_V);
        trigger("EditPaste");
        QCOMPARE(column(app().ProjectFile, QStringLiteral("select Name from datarep order by id")),
                 (QStringList{"Alpha", "Beta", "Gamma"}));
        // In field mode, a 2×2 block pasted at view row 1 of Name fills Name and Symbol of rows 1
        // and 2 and leaves row 0 alone. The single cell "Ace" pasted at row 0 changes only that
        // Name.
        doubleClickCell(grid, 0, grid->records().columnIndex(QStringLiteral("Name")));
        QVERIFY(w->isFieldMode());
        view->setCurrentIndex(view->model()->index(1, grid->records().columnIndex(QStringLiteral("Name"))));
        view->setFocus();
        key(Qt::Key_V);
        QCOMPARE(column(app().ProjectFile,
                        QStringLiteral("select Name || ' ' || Symbol from datarep order by id")),
                 (QStringList{"Alpha EURUSD", "Zed XAUUSD", "Yps XAGUSD"}));
        QApplication::clipboard()->setText(QStringLiteral("Ace"));
        view->setCurrentIndex(view->model()->index(0, grid->records().columnIndex(QStringLiteral("Name"))));
        trigger("EditPaste");
        QCOMPARE(column(app().ProjectFile, QStringLiteral("select Name from datarep order by id")),
                 (QStringList{"Ace", "Zed", "Yps"}));

        // Cut in field mode empties the cell it copied.
        view->selectionModel()->setCurrentIndex(
            view->model()->index(0, grid->records().columnIndex(QStringLiteral("Symbol"))),
            QItemSelectionModel::ClearAndSelect);
        // Cut copies the one cell's text followed by CRLF and stores NULL, not an empty string, in
        // the database. Ctrl+X and EditCut behave alike.
        key(Qt::Key_X);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("EURUSD\r\n"));
        QCOMPARE(column(app().ProjectFile, QStringLiteral("select Symbol from datarep where Name='Ace'")),
                 QStringList{"<null>"});
        view->selectionModel()->setCurrentIndex(
            view->model()->index(1, grid->records().columnIndex(QStringLiteral("Symbol"))),
            QItemSelectionModel::ClearAndSelect);
        trigger("EditCut");
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("XAUUSD\r\n"));
        QCOMPARE(column(app().ProjectFile, QStringLiteral("select Symbol from datarep where Name='Zed'")),
                 QStringList{"<null>"});

        // A text field keeps the usual meaning of the same keys and commands.
        QLineEdit* search = grid->searchBox();
        // With the search box focused, the same keys and actions edit its text instead. Select all
        // and copy give "Yps", cut empties the box, and two pastes give "YpsYps", while the
        // table's names stay as they were.
        search->setFocus();
        QCOMPARE(QApplication::focusWidget(), search);
        QTest::keyClicks(search, QStringLiteral("Yps"));
        key(Qt::Key_A);
        key(Qt::Key_C);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Yps"));
        trigger("EditCut");
        QCOMPARE(search->text(), QString());
        trigger("EditPaste");
        trigger("EditPaste");
        QCOMPARE(search->text(), QStringLiteral("YpsYps"));
        QCOMPARE(column(app().ProjectFile, QStringLiteral("select Name from datarep order by id")),
                 (QStringList{"Ace", "Zed", "Yps"}));
        form.close();
    }

    void clipboardText() {
        // Inside a cell, a tab becomes one space and CRLF becomes two spaces ("d\r\ne" gives "d
        // e"). An empty first cell leaves a leading tab. When reading, LF and CRLF both end a row,
        // no empty row is added after the last one, and empty text gives an empty block.
        const CellBlock block{{"a", "b\tc"}, {"", "d\r\ne"}};
        QCOMPARE(cellBlockToText(block), QStringLiteral("a\tb c\r\n\td  e\r\n"));
        QCOMPARE(textToCellBlock(QStringLiteral("x\ty\ny\r\n")), (CellBlock{{"x", "y"}, {"y"}}));
        QCOMPARE(textToCellBlock(QString()), CellBlock{});
        // Cut at the last row and column; refused columns left out.
        const auto writes =
            planPaste({{"1", "2", "3"}, {"4", "5", "6"}}, 1, 2, 1, {7, 8, 9}, [](int c) { return c != 9; });
        // Of the block, only its first cell "1" is written, at view row 1 and column 8. Every
        // other cell is dropped, either beyond the cut or in column 9, which the callback refuses.
        QCOMPARE(writes.size(), size_t(1));
        QCOMPARE(writes[0].viewRow, 1);
        QCOMPARE(writes[0].column, 8);
        QCOMPARE(writes[0].text, QStringLiteral("1"));
    }

    // Values edited here into the keyword table or the settings must not break the readers: the
    // import still stores the page (or says why not), start-up still starts.
    void editedValuesDoNotBreakReaders_data() {
        // Columns: which STRField row of the global ini table (matched by its Subsection), which
        // column of that row is edited, and the new value. The values are one with quotes and SQL
        // text, the column name "id", an empty string, and separators only.
        QTest::addColumn<QString>("subsection"); // the STRField row edited
        QTest::addColumn<QString>("field");      // column of that row
        QTest::addColumn<QString>("value");
        QTest::newRow("field with quotes") << "Symbol"
                                           << "Subsection"
                                           << "x\"); drop table datarep; --";
        QTest::newRow("key column") << "Symbol"
                                    << "Subsection"
                                    << "id";
        QTest::newRow("empty label") << "Name"
                                     << "Value"
                                     << "";
        QTest::newRow("only separators") << "Name"
                                         << "Value"
                                         << "|||";
        QTest::newRow("empty field") << "Period"
                                     << "Subsection"
                                     << "";
    }
    // The edit goes through the grid into the global settings. A fixture report is then imported:
    // either it is stored, and datarep grows from 3 to 4 rows, or it fails with a stated reason
    // and stays at 3. Finally Version.Major is made non-numeric and the home is started again,
    // which must succeed and keep project P.
    void editedValuesDoNotBreakReaders() {
        QFETCH(QString, subsection);
        QFETCH(QString, field);
        QFETCH(QString, value);
        test::DbErrorRecorder errors;
        auto* w = openEditor();
        choose(w, 3);
        DataGrid* grid = gridOf(w);
        // An empty lookup would mean the seeded STRField row is missing, and the QVERIFY below
        // stops the test.
        const QString rowId =
            column(app().SettingsFile,
                   QStringLiteral("select id from ini where Section='STRField' and Subsection='") +
                       subsection + QLatin1Char('\''))
                .value(0);
        QVERIFY(!rowId.isEmpty());
        // rowOfId maps the database id to the grid's record before the value is set.
        QVERIFY(grid->setValue(grid->records().rowOfId(rowId.toLongLong()), field, value));
        w->close();

        ReportImporter importer(ProjectPaths::current(), app().SettingsFile);
        const ReportFileOutcome outcome =
            importer.importFile(test::localFixture(QStringLiteral("reports/en_super_model.htm")));
        QVERIFY2(outcome.status == ReportFileStatus::Imported ||
                     (outcome.status == ReportFileStatus::Failed && !outcome.detail.isEmpty()),
                 qPrintable(outcome.detail));
        QCOMPARE(count(app().ProjectFile, QStringLiteral("datarep")),
                 outcome.status == ReportFileStatus::Imported ? 4 : 3);

        // A setting start-up reads as a number, edited into text.
        WriteIniString(app().SettingsFile, QStringLiteral("Main"), QStringLiteral("Version.Major"),
                       QStringLiteral("one"));
        QVERIFY2(m_home->start(), qPrintable(m_home->lastError));
        QCOMPARE(app().Project, QStringLiteral("P"));
    }
};

QTEST_MAIN(TablesEditorTest)
#include "tst_tables_editor.moc"
