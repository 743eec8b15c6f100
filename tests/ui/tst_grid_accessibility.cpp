// The data grid with accessibility on, as a screen reader's bridge sees it: a reports window of
// thousands of records and hundreds of columns inside a real main window, walked as AT-SPI does
// (childCount, child(i), texts, states). What the walk builds stays bounded by what is on screen,
// the table interface still reaches every record, texts are the grid's, and the focus follows
// the keys.

#include "MainWindowTest.h"
#include "TestSupport.h"

#include "core/base/AppState.h"
#include "core/db/SqlQuote.h"
#include "core/db/Sqlite.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/DataGridAccessible.h"
#include "ui/reports/ReportsWindow.h"
#include "ui/shell/MainForm.h"

#include <QAccessible>
#include <QAction>
#include <QHeaderView>
#include <QSet>
#include <QTableView>
#include <QtTest>

#include <vector>

using namespace qvx;

namespace {

constexpr int kRecords = 3000;
constexpr int kInputs = 250; // with the report's own ~50 columns: ~300, as in real projects

// Records named R0..R2999 with inputs In0..In249 (In<k> of record r holds r*1000+k); the even
// ones are marked Selected.
void addRecords() {
    SqliteDb db(app().ProjectFile);
    db.exec(QStringLiteral("BEGIN"));
    QString columns, marks;
    for (int k = 0; k < kInputs; ++k) {
        const QString name = QStringLiteral("Var_In%1").arg(k);
        db.exec(QStringLiteral("ALTER TABLE datarep ADD %1 integer").arg(quoteIdent(name)));
        columns += QLatin1Char(',') + quoteIdent(name);
        marks += QStringLiteral(",?");
    }
    SqliteStatement insert =
        db.prepare(QStringLiteral("insert into datarep (Name,Symbol,TotalProfit,Selected%1) "
                                  "values (?,'EURUSD',?,?%2)")
                       .arg(columns, marks));
    for (int r = 0; r < kRecords; ++r) {
        insert.reset();
        insert.bindText(1, QStringLiteral("R%1").arg(r)).bindDouble(2, r).bindInt64(3, r % 2 == 0);
        for (int k = 0; k < kInputs; ++k)
            insert.bindInt64(4 + k, qint64(r) * 1000 + k);
        insert.run();
    }
    db.exec(QStringLiteral("COMMIT"));
}

// What one walk of the accessible tree met, as an AT-SPI client walks it: every node's child
// count, children, name, role and state.
struct Walk {
    int nodes = 0;
    bool capped = false;
    QSet<QAccessibleInterface*> seen;
};

Walk walkTree(QAccessibleInterface* root, int maxNodes) {
    Walk walk;
    std::vector<QAccessibleInterface*> stack{root};
    while (!stack.empty()) {
        if (walk.nodes == maxNodes) {
            walk.capped = true;
            break;
        }
        QAccessibleInterface* node = stack.back();
        stack.pop_back();
        ++walk.nodes;
        walk.seen.insert(node);
        (void)node->text(QAccessible::Name);
        (void)node->role();
        (void)node->state();
        for (int i = node->childCount() - 1; i >= 0; --i)
            if (QAccessibleInterface* c = node->child(i)) stack.push_back(c);
    }
    return walk;
}

// Focus events the program sends, with what a bridge reads of them at once.
struct FocusEvent {
    QString name;
    int row = -1;
    int column = -1;
    bool byChildIndex = false; // named by the view plus an index among its children
};
QList<FocusEvent> g_focus;

void recordEvent(QAccessibleEvent* event) {
    if (event->type() != QAccessible::Focus) return;
    QAccessibleInterface* iface = event->accessibleInterface();
    FocusEvent e;
    e.byChildIndex = event->child() >= 0;
    if (iface) {
        e.name = iface->text(QAccessible::Name);
        if (QAccessibleTableCellInterface* cell = iface->tableCellInterface()) {
            e.row = cell->rowIndex();
            e.column = cell->columnIndex();
        }
    }
    g_focus.append(e);
}

} // namespace

class GridAccessibilityTest : public test::MainWindowTest {
    Q_OBJECT
    DataGrid* m_grid = nullptr;
    QTableView* m_view = nullptr;

    QAccessibleInterface* table() const { return QAccessible::queryAccessibleInterface(m_view); }
    DataGridAccessible* grid() const { return dynamic_cast<DataGridAccessible*>(table()); }
    QString modelText(int row, int logical) const {
        return m_view->model()->index(row, logical).data().toString();
    }
    QString headerName(int column) const { return table()->tableInterface()->columnDescription(column); }
    // A click on the first record's name, then Down, three pages down and Up: the current cell
    // ends on the name of a record far below the first screen.
    void moveWithKeysFromTheFirstName() {
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        const QModelIndex first =
            m_view->model()->index(0, m_grid->records().columnIndex(QStringLiteral("Name")));
        m_view->scrollTo(first);
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, m_view->visualRect(first).center());
        QVERIFY(m_view->hasFocus());
        QTest::keyClick(m_view, Qt::Key_Down);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(m_view, Qt::Key_PageDown);
        QTest::keyClick(m_view, Qt::Key_Up);
    }

private slots:
    void initTestCase() { QAccessible::installUpdateHandler(recordEvent); }
    void cleanupTestCase() { QAccessible::installUpdateHandler(nullptr); }

    void init() {
        QVERIFY2(startHomeWithProject(), qPrintable(m_home->lastError));
        addRecords();
        showMainWindow(QSize(1200, 800));
        m_form->findChild<QAction*>(QStringLiteral("ReportsStrategyTester"))->trigger();
        QList<MdiChild*> children = m_form->childWindows();
        QVERIFY(!children.isEmpty());
        m_grid = test::child<DataGrid>(children.last(), "DBGridEh1");
        m_view = m_grid->tableView();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QCOMPARE(m_view->model()->rowCount(), kRecords);
        QVERIFY(m_view->model()->columnCount() >= kInputs);
        g_focus.clear();
    }

    void cleanup() { closeMainWindow(); }

    // The whole main window is walked the way an AT-SPI client lists it; the grid offers only
    // what is on screen, so the walk ends and builds a few hundred cells, not a million.
    void aWalkOfTheWindowBuildsOnlyWhatIsOnScreen() {
        QAccessibleInterface* t = table();
        QVERIFY(t);
        const int rowsOnScreen =
            m_view->viewport()->height() / m_view->verticalHeader()->defaultSectionSize() + 2;
        int columnsOnScreen = 0;
        for (int c = 0; c < m_view->model()->columnCount(); ++c)
            if (!m_view->isColumnHidden(c) &&
                m_view->columnViewportPosition(c) < m_view->viewport()->width() &&
                m_view->columnViewportPosition(c) + m_view->columnWidth(c) > 0)
                ++columnsOnScreen;
        QVERIFY(columnsOnScreen > 0 && rowsOnScreen > 2);
        QVERIFY2(t->childCount() <= (rowsOnScreen + 1) * (columnsOnScreen + 1),
                 qPrintable(QStringLiteral("%1 children").arg(t->childCount())));

        const Walk walk = walkTree(QAccessible::queryAccessibleInterface(m_form.get()), 50000);
        QVERIFY(!walk.capped);
        QVERIFY2(walk.nodes < 5000, qPrintable(QString::number(walk.nodes)));
        QVERIFY(grid()->cachedCellCount() <= (rowsOnScreen + 1) * (columnsOnScreen + 1));

        // The children are the titles of the columns on screen, then each row on screen with its
        // row number and its cells: the texts a screen reader reads.
        int titles = 0;
        while (t->child(titles) && t->child(titles)->role() == QAccessible::ColumnHeader)
            ++titles;
        QVERIFY(titles > 0 && titles <= columnsOnScreen);
        const int first = m_view->horizontalHeader()->logicalIndexAt(0);
        QCOMPARE(t->child(0)->text(QAccessible::Name),
                 m_view->model()->headerData(first, Qt::Horizontal).toString());
        QAccessibleInterface* number = t->child(titles);
        QCOMPARE(number->role(), QAccessible::RowHeader);
        QCOMPARE(number->text(QAccessible::Name), QStringLiteral("1"));
        const int secondRowFirstCell = titles + (titles + 1) + 1;
        QAccessibleInterface* cell = t->child(secondRowFirstCell);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->text(QAccessible::Name), modelText(1, first));
        QCOMPARE(t->indexOfChild(cell), secondRowFirstCell);
        QCOMPARE(cell->parent(), t);
        QVERIFY(!cell->state().invisible);
    }

    // Reading every record through the table interface (as a reader moving down a column does)
    // reaches the last record with the right texts while the cells kept alive stay bounded.
    void everyRecordIsReachableWithABoundedCache() {
        QAccessibleTableInterface* t = table()->tableInterface();
        QVERIFY(t);
        QCOMPARE(t->rowCount(), kRecords);
        QCOMPARE(t->columnCount(),
                 m_view->model()->columnCount() - m_view->horizontalHeader()->hiddenSectionCount());
        const int name = m_grid->records().columnIndex(QStringLiteral("Name"));
        const int lastInput = m_grid->records().columnIndex(QStringLiteral("Var_In%1").arg(kInputs - 1));
        QVERIFY(name >= 0 && lastInput >= 0);
        const int nameColumn = grid()->tableColumnOf(name);
        const int inputColumn = grid()->tableColumnOf(lastInput);
        QCOMPARE(headerName(nameColumn), QStringLiteral("Name"));
        for (int r = 0; r < kRecords; ++r) {
            QAccessibleInterface* a = t->cellAt(r, nameColumn);
            QAccessibleInterface* b = t->cellAt(r, inputColumn);
            QVERIFY(a && b);
            QCOMPARE(a->text(QAccessible::Name), modelText(r, name));
            QCOMPARE(b->text(QAccessible::Name), modelText(r, lastInput));
            QCOMPARE(b->tableCellInterface()->rowIndex(), r);
            QCOMPARE(b->tableCellInterface()->columnIndex(), inputColumn);
            QCOMPARE(b->tableCellInterface()->columnHeaderCells().value(0)->text(QAccessible::Name),
                     QStringLiteral("Var_In%1").arg(kInputs - 1));
            QVERIFY(grid()->cachedCellCount() <= DataGridAccessible::kCacheLimit);
        }
        QVERIFY(t->cellAt(kRecords, nameColumn) == nullptr);
        QVERIFY(t->cellAt(0, t->columnCount()) == nullptr);
    }

    // Keys move the current cell; what a reader asks next (the focused child, its place among
    // the children, its texts) names the cell the keys reached.
    void theFocusedChildIsTheCellTheKeysReach() {
        moveWithKeysFromTheFirstName();
        const QModelIndex current = m_view->currentIndex();
        QVERIFY(current.row() > 2 * m_view->viewport()->height() / m_view->rowHeight(0));
        QAccessibleInterface* focused = table()->focusChild();
        QVERIFY(focused && focused->tableCellInterface());
        QCOMPARE(focused->text(QAccessible::Name), QStringLiteral("R%1").arg(current.row()));
        QCOMPARE(focused->tableCellInterface()->rowIndex(), current.row());
        QCOMPARE(focused->tableCellInterface()->columnIndex(), grid()->tableColumnOf(current.column()));
        QVERIFY(focused->state().focused);
        QVERIFY(focused->state().selected); // row mode: the current row is selected
        // Scrolled into view, so it is one of the table's children.
        const int index = table()->indexOfChild(focused);
        QVERIFY(index >= 0);
        QCOMPARE(table()->child(index), focused);
    }

    // Each move is announced as a focus event naming the cell itself, never a child index
    // counted over the whole model. Events flow only with a platform bridge switched on (run this
    // test on xcb inside an AT-SPI session; offscreen has none).
    void focusEventsNameTheCellItself() {
        if (!QAccessible::isActive()) QSKIP("no accessibility bridge on this platform");
        g_focus.clear();
        moveWithKeysFromTheFirstName();
        QVERIFY(g_focus.size() >= 4);
        const QModelIndex current = m_view->currentIndex();
        const FocusEvent last = g_focus.last();
        QCOMPARE(last.row, current.row());
        QCOMPARE(last.column, grid()->tableColumnOf(current.column()));
        QCOMPARE(last.name, modelText(current.row(), current.column()));
        for (const FocusEvent& e : std::as_const(g_focus))
            QVERIFY(!e.byChildIndex);
    }

    // A click on a title sorts (a model reset): the cells built before are dropped and the
    // first row's cell reads the new first record.
    void sortingDropsTheBuiltCells() {
        QAccessibleTableInterface* t = table()->tableInterface();
        const int profit = m_grid->records().columnIndex(QStringLiteral("TotalProfit"));
        const int column = grid()->tableColumnOf(profit);
        QAccessibleInterface* before = t->cellAt(0, column);
        QCOMPARE(before->text(QAccessible::Name), modelText(0, profit));
        const QAccessible::Id beforeId = QAccessible::uniqueId(before);
        QHeaderView* titles = m_view->horizontalHeader();
        const auto clickTitle = [&] {
            m_view->scrollTo(m_view->model()->index(0, profit));
            const QPoint middle(titles->sectionViewportPosition(profit) + titles->sectionSize(profit) / 2, 5);
            QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, middle);
        };
        clickTitle(); // ascending
        clickTitle(); // descending
        QCOMPARE(m_grid->sortMarker(QStringLiteral("TotalProfit")), 2);
        QVERIFY(QAccessible::accessibleInterface(beforeId) == nullptr);
        QCOMPARE(t->cellAt(0, column)->text(QAccessible::Name), modelText(0, profit));
        QCOMPARE(modelText(0, m_grid->records().columnIndex(QStringLiteral("Name"))),
                 QStringLiteral("R%1").arg(kRecords - 1));
    }

    // A boolean column shows check boxes: its cells have no text but read as checkable, checked
    // where the record is marked.
    void booleanCellsReadAsCheckBoxes() {
        QAccessibleTableInterface* t = table()->tableInterface();
        const int selected = m_grid->records().columnIndex(QStringLiteral("Selected"));
        const int column = grid()->tableColumnOf(selected);
        QVERIFY(column >= 0);
        QCOMPARE(t->columnDescription(column), QStringLiteral("Selected"));
        for (int r : {0, 1, kRecords - 2, kRecords - 1}) {
            QAccessibleInterface* cell = t->cellAt(r, column);
            QCOMPARE(cell->text(QAccessible::Name), QString());
            const QAccessible::State st = cell->state();
            QVERIFY(st.checkable);
            QCOMPARE(bool(st.checked), r % 2 == 0);
        }
    }

    // Hidden columns are left out and moved ones follow the shown order.
    void tableColumnsFollowTheShownOrder() {
        QAccessibleTableInterface* t = table()->tableInterface();
        const int before = t->columnCount();
        m_grid->setColumnVisible(QStringLiteral("Symbol"), false);
        m_grid->moveColumn(QStringLiteral("Var_In7"), 0);
        QCOMPARE(t->columnCount(), before - 1);
        QCOMPARE(t->columnDescription(0), QStringLiteral("Var_In7"));
        QCOMPARE(t->cellAt(5, 0)->text(QAccessible::Name),
                 modelText(5, m_grid->records().columnIndex(QStringLiteral("Var_In7"))));
        for (int c = 0; c < t->columnCount(); ++c)
            QVERIFY(t->columnDescription(c) != QStringLiteral("Symbol"));
    }
};

QTEST_MAIN(GridAccessibilityTest)
#include "tst_grid_accessibility.moc"
