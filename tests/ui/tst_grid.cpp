/*
 * Tests the DataGrid widget against a SQLite table of 60 rows that initTestCase writes once into a
 * temporary directory. Each test builds its own grid through makeGrid, which attaches a
 * QAbstractItemModelTester to the table model, shows the grid at 700 x 500 and opens the shared
 * query. The tests drive the grid through real clicks and keys, read back its state and grab its
 * pixels: filter cells, title sorting and its painted markers, single-line cells, fitted widths,
 * the column chooser, saved layouts, selection and marks, and the detail panel. The tests share
 * only the database file and the layout files written beside it.
 */
#include "TestSupport.h"

#include "core/db/Sqlite.h"
#include "ui/grid/ColumnChooser.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/DetailPanel.h"
#include "ui/grid/GridHeader.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

class GridTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Path of grid.db inside m_dir; initTestCase fills it, and every later call to source()
    // depends on that.
    QString m_db;

    // The source is the database path, the table name and a query returning every row of t.
    RecordSet::Source source() const {
        return {m_db, QStringLiteral("t"), QStringLiteral("select * from t")};
    }
    // A grid shown at a fixed size with the model tester attached.
    std::unique_ptr<DataGrid> makeGrid() {
        auto grid = std::make_unique<DataGrid>();
        // The tester is a child of the grid, so it is deleted with it; in QtTest mode any
        // inconsistent model signal fails the running test.
        new QAbstractItemModelTester(grid->tableView()->model(),
                                     QAbstractItemModelTester::FailureReportingMode::QtTest, grid.get());
        grid->resize(700, 500);
        grid->show();
        // QVERIFY returns from the enclosing function on failure, which a function returning a
        // unique_ptr cannot do; the lambdas take that return, so the test is still failed but
        // makeGrid goes on.
        [&] { QVERIFY(QTest::qWaitForWindowExposed(grid.get())); }();
        [&] { QVERIFY(grid->open(source())); }();
        return grid;
    }
    // Filter cells carry the object name "Filter_" plus the field; the result is nullptr for an
    // unknown field.
    QLineEdit* filterCell(DataGrid& g, const QString& field) {
        return g.header()->findChild<QLineEdit*>(QStringLiteral("Filter_") + field);
    }

private slots:
    void initTestCase() {
        m_db = m_dir.filePath(QStringLiteral("grid.db"));
        // Rows written here stay for every test, since initTestCase runs once before them all.
        SqliteDb db(m_db, SqliteDb::Mode::ReadWriteCreate);
        db.exec(QStringLiteral("CREATE TABLE t (id integer primary key, Selected bool, Name varchar(255), "
                               "Profit double, Comment varchar(255), Screen blob)"));
        // Row i has Selected Y when i is odd, Name "name" plus i % 7, Profit i * 10.5 and Screen
        // NULL; for example i = 7 gives name0 and 73.5, and only i = 5 has the long comment.
        for (int i = 1; i <= 60; ++i)
            db.exec(
                QStringLiteral("INSERT INTO t VALUES (%1, '%2', 'name%3', %4, '%5', NULL)")
                    .arg(i)
                    .arg(i % 2 ? QStringLiteral("Y") : QStringLiteral("N"))
                    .arg(i % 7)
                    .arg(i * 10.5)
                    .arg(i == 5 ? QStringLiteral("a rather long comment text here") : QStringLiteral("c")));
    }

    void filterCellsFollowMovedResizedScrolledColumns() {
        auto g = makeGrid();
        GridHeader* h = g->header();
        QLineEdit* name = filterCell(*g, QStringLiteral("Name"));
        QVERIFY(name);
        const int logical = g->records().columnIndex(QStringLiteral("Name"));
        // A cell is aligned when it starts at its section's viewport x, has the section's width
        // and lies in the bottom band of the header.
        auto aligned = [&] {
            return name->isVisible() && name->x() == h->sectionViewportPosition(logical) &&
                   name->width() == h->sectionSize(logical) && name->y() >= h->height() - name->height() - 1;
        };
        QVERIFY(aligned());
        // Moving Name to visual index 0 must bring its filter cell to x 0.
        g->moveColumn(QStringLiteral("Name"), 0);
        QCOMPARE(h->visualIndex(logical), 0);
        QCOMPARE(name->x(), 0);
        QVERIFY(aligned());
        g->setColumnWidth(QStringLiteral("Name"), 333);
        QCOMPARE(name->width(), 333);
        // A 900-pixel Comment column makes the table wider than the 700-pixel grid; processing
        // events lets the scroll bar take its new range before setValue, which is clamped to that
        // range.
        g->setColumnWidth(QStringLiteral("Comment"), 900);
        QCoreApplication::processEvents();
        QScrollBar* bar = g->tableView()->horizontalScrollBar();
        bar->setValue(120);
        QCOMPARE(bar->value(), 120);
        QVERIFY(aligned());
        // Name is the first section, so a scroll of 120 places its cell at -120.
        QCOMPARE(name->x(), -120);
        g->setColumnVisible(QStringLiteral("Name"), false);
        QVERIFY(!name->isVisible());

        // Typing filters after a pause; Enter applies at once; a bad expression marks its cell.
        QLineEdit* profit = filterCell(*g, QStringLiteral("Profit"));
        profit->setFocus();
        QTest::keyClicks(profit, QStringLiteral(">600"));
        // Profit > 600 holds for i = 58, 59 and 60 (57 * 10.5 is 598.5), so 3 rows; QTRY waits out
        // the typing pause.
        QTRY_COMPARE(g->rowCountInView(), 3);
        // Enter applies at once: ='21' matches only id 2, whose Profit is 21.
        profit->setText(QStringLiteral("='21'"));
        QTest::keyClick(profit, Qt::Key_Return);
        QCOMPARE(g->rowCountInView(), 1);
        // An unbalanced quote is not a valid expression, so the filter on Profit is dropped and
        // all 60 rows show.
        profit->setText(QStringLiteral(">'"));
        QTest::keyClick(profit, Qt::Key_Return);
        QCOMPARE(g->rowCountInView(), 60);
        QVERIFY(profit->property("invalid").toBool());
        QVERIFY(!g->isFilterValid(QStringLiteral("Profit")));
    }

    void sortByTitleClicksWithCtrl() {
        auto g = makeGrid();
        GridHeader* h = g->header();
        // Clicks the middle of a title 5 pixels from the top, above the filter cells.
        auto click = [&](const QString& field, Qt::KeyboardModifiers mods = {}) {
            const int logical = g->records().columnIndex(field);
            const QPoint p(h->sectionViewportPosition(logical) + h->sectionSize(logical) / 2, 5);
            QTest::mouseClick(h->viewport(), Qt::LeftButton, mods, p);
        };
        click(QStringLiteral("Name"));
        QCOMPARE(g->sortMarker(QStringLiteral("Name")), 1);
        // The first Ctrl click adds Profit as a second key and the second turns it around, so it
        // sorts descending at index 2.
        click(QStringLiteral("Profit"), Qt::ControlModifier);
        click(QStringLiteral("Profit"), Qt::ControlModifier);
        QCOMPARE(g->sortKeys(),
                 (QList<SortKey>{{QStringLiteral("Name"), false}, {QStringLiteral("Profit"), true}}));
        QCOMPARE(g->sortIndex(QStringLiteral("Profit")), 2);
        // name0 rows are 7, 14, ..., 56; Profit descending puts 56 first.
        QCOMPARE(g->records().recordId(g->recordsInView().front()), 56);
        // A click without Ctrl replaces the whole sort with a single key.
        click(QStringLiteral("Comment"));
        QCOMPARE(g->sortKeys().size(), 1);
    }

    // The markers of a sort (set by title clicks or restored) are painted in the titles: the
    // arrow at the right end of the title, and the sort index when several columns sort.
    void sortMarkersArePainted() {
        auto g = makeGrid();
        GridHeader* h = g->header();
        const int name = g->records().columnIndex(QStringLiteral("Name"));
        const int profit = g->records().columnIndex(QStringLiteral("Profit"));
        g->setColumnWidth(QStringLiteral("Name"), 120);
        g->setColumnWidth(QStringLiteral("Profit"), 120);
        // The right end of a title, above the filter cells, in header coordinates.
        const auto titleEnd = [&](int logical) {
            // A 30-pixel-wide strip ending 2 pixels before the section's right edge, from the top
            // of the viewport down to the filter row.
            const int top = h->viewport()->y();
            return QRect(h->viewport()->x() + h->sectionViewportPosition(logical) + h->sectionSize(logical) -
                             32,
                         top, 30, h->height() - h->filterRowHeight() - top);
        };
        const auto painted = [&](int logical) {
            QCoreApplication::processEvents();
            return h->grab(titleEnd(logical)).toImage();
        };
        // The plain titles are kept to compare against; the widths set above must not change
        // afterwards, or the grabbed strips would no longer match pixel for pixel.
        const QImage nameBefore = painted(name), profitBefore = painted(profit);
        // Dark pixels that the plain title does not have.
        const auto marks = [](const QImage& before, const QImage& after) {
            int n = 0;
            for (int y = 0; y < after.height(); ++y)
                for (int x = 0; x < after.width(); ++x)
                    if (after.pixel(x, y) != before.pixel(x, y) && qGray(after.pixel(x, y)) < 128) ++n;
            return n;
        };
        // With no sort, a repaint adds no dark pixels, so the count measures the markers alone.
        QCOMPARE(marks(nameBefore, painted(name)), 0);

        // The first click sorts Name ascending and the second descending; the arrows must differ.
        const QPoint click(h->sectionViewportPosition(name) + 10, 5);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, click);
        QCOMPARE(g->sortMarker(QStringLiteral("Name")), 1);
        const QImage up = painted(name);
        QVERIFY2(marks(nameBefore, up) >= 6, "no ascending arrow in the title");
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, click);
        const QImage down = painted(name);
        QVERIFY2(marks(nameBefore, down) >= 6, "no descending arrow in the title");
        QVERIFY(up != down);

        // Two sorted columns: both titles carry an arrow and an index.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          QPoint(h->sectionViewportPosition(profit) + 10, 5));
        QCOMPARE(g->sortIndex(QStringLiteral("Profit")), 2);
        // A second sort key paints an index beside the arrow, hence the higher threshold of 10.
        QVERIFY2(marks(profitBefore, painted(profit)) >= 10, "no arrow and index in the second title");
        // With two keys, Name's title gains its own index and so differs from the single-key
        // image.
        QVERIFY(painted(name) != down);

        // A sort restored from the layout shows without any click.
        auto again = makeGrid();
        // The second grid has the same table, so profit is still the right logical index and
        // profitBefore the right reference at width 120.
        again->setSortKeys({{QStringLiteral("Profit"), true}});
        again->setColumnWidth(QStringLiteral("Profit"), 120);
        h = again->header();
        QVERIFY2(marks(profitBefore, painted(profit)) >= 6, "a restored sort shows no arrow");
    }

    // A text with spaces in a narrow column stays on its one line (ending in an ellipsis): no
    // part of a second line shows at the bottom of the row.
    void cellsShowOneLine() {
        auto g = makeGrid();
        QTableView* t = g->tableView();
        // Sorting by id ascending puts id 5, the only long comment, at model row 4.
        g->setSortKeys({{QStringLiteral("id"), false}});
        g->setColumnWidth(QStringLiteral("Comment"), 70);
        const int comment = g->records().columnIndex(QStringLiteral("Comment"));
        const QRect cell = t->visualRect(t->model()->index(4, comment)); // "a rather long comment ..."
        QCoreApplication::processEvents();
        const QImage image = t->viewport()->grab(cell).toImage();
        int top = 0, bottom = 0;
        // The last column of pixels is left out; the top half must hold the text's dark pixels and
        // the three rows above the bottom grid line none.
        for (int x = 0; x < image.width() - 1; ++x) {
            for (int y = 0; y < image.height() / 2; ++y)
                top += qGray(image.pixel(x, y)) < 128;
            // The lowest pixels above the grid line.
            for (int y = image.height() - 4; y < image.height() - 1; ++y)
                bottom += qGray(image.pixel(x, y)) < 128;
        }
        QVERIFY2(top > 10, "the text is not painted");
        QCOMPARE(bottom, 0);
    }

    // Columns fitted while the table had no rows carry no stored width: the first load with rows
    // fits them, whether the layout was stored meanwhile or not.
    void columnsFittedOnceRowsCome() {
        const QString file = m_dir.filePath(QStringLiteral("INI/Fit.ini"));
        {
            SqliteDb db(m_db, SqliteDb::Mode::ReadWrite);
            // Table e starts with no rows, so the first fit can use only the titles.
            db.exec(QStringLiteral("CREATE TABLE e (id integer primary key, Model varchar(255))"));
        }
        const RecordSet::Source empty{m_db, QStringLiteral("e"), QStringLiteral("select * from e")};
        DataGrid g;
        g.resize(600, 300);
        g.show();
        QVERIFY(g.open(empty));
        g.autoFitColumns(20);
        QCOMPARE(g.columnWidth(QStringLiteral("id")), g.autoFitWidth(QStringLiteral("id"), true));
        // Saved while empty, the layout keeps no width for the fitted columns.
        QVERIFY(g.saveLayout(file, QStringLiteral("Grid")));
        {
            SqliteDb db(m_db, SqliteDb::Mode::ReadWrite);
            db.exec(QStringLiteral("INSERT INTO e VALUES (23564, 'Every tick (the most precise method)')"));
        }
        const int idWidth = g.autoFitWidth(QStringLiteral("23564"), false);
        const int modelWidth = g.autoFitWidth(QStringLiteral("Every tick (the most precise method)"), false);
        // Reopening reads the inserted row and fits again: id takes the larger of its value's and
        // its title's width, and Model its value's width.
        QVERIFY(g.open(empty));
        QCOMPARE(g.columnWidth(QStringLiteral("id")), std::max(idWidth, g.autoFitWidth("id", true)));
        QCOMPARE(g.columnWidth(QStringLiteral("Model")), modelWidth);

        DataGrid again;
        again.resize(600, 300);
        again.show();
        QVERIFY(again.open(empty));
        // Restoring the layout saved while empty does not undo the fit.
        QVERIFY(again.restoreLayout(file, QStringLiteral("Grid")));
        QCOMPARE(again.columnWidth(QStringLiteral("Model")), modelWidth);
        // A width the user gave is kept and stored.
        again.setColumnWidth(QStringLiteral("Model"), 90);
        QVERIFY(again.saveLayout(file, QStringLiteral("Grid")));
        DataGrid third;
        QVERIFY(third.open(empty));
        QVERIFY(third.restoreLayout(file, QStringLiteral("Grid")));
        QCOMPARE(third.columnWidth(QStringLiteral("Model")), 90);
    }

    // The titles' context menu opens the column chooser: the filter box narrows the list, a
    // ticked box shows its column, "Show all" and "Hide columns empty in every row in view"
    // act on the grid; the choice goes into the layout and the exports follow it.
    void columnChooser() {
        auto g = makeGrid();
        GridHeader* h = g->header();
        // The chooser is opened by a right click sent to the window, which needs the window
        // active.
        g->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(g.get()));
        const auto openChooser = [&]() -> ColumnChooser* {
            const int name = g->records().columnIndex(QStringLiteral("Name"));
            // Through the window, as the platform delivers it: the press and release make the
            // context menu event.
            const QPoint at = h->viewport()->mapTo(g.get(), QPoint(h->sectionViewportPosition(name) + 10, 5));
            // The click goes to the QWindow in the grid's coordinates, so the platform turns it
            // into the context menu event.
            QTest::mouseClick(g->windowHandle(), Qt::RightButton, {}, at);
            auto* chooser = g->findChild<ColumnChooser*>();
            // nullptr when no chooser appeared or it never got shown, so QVERIFY2 reports the
            // failure.
            if (chooser && !QTest::qWaitForWindowExposed(chooser)) return nullptr;
            return chooser && chooser->isVisible() ? chooser : nullptr;
        };
        ColumnChooser* chooser = openChooser();
        QVERIFY2(chooser, "right click on a title opened no chooser");
        auto* list = chooser->findChild<QListWidget*>(QStringLiteral("ColumnList"));
        // One entry per column of t, in table order.
        QCOMPARE(list->count(), 6);
        QCOMPARE(list->item(0)->text(), QStringLiteral("id"));
        QCOMPARE(QApplication::focusWidget(), chooser->findChild<QLineEdit*>(QStringLiteral("ColumnFilter")));
        // Matching ignores case: "Comment" holds "co" only as "Co", yet it is the one entry left
        // listed.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("co"));
        QStringList listed;
        for (int i = 0; i < list->count(); ++i)
            if (!list->item(i)->isHidden()) listed.append(list->item(i)->text());
        QCOMPARE(listed, QStringList{QStringLiteral("Comment")});

        // Space on the listed column unticks it and hides the column.
        const int comment = g->records().columnIndex(QStringLiteral("Comment"));
        list->setFocus();
        // Item 4 is Comment in table order.
        list->setCurrentItem(list->item(4));
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(list->item(4)->checkState(), Qt::Unchecked);
        QVERIFY(h->isSectionHidden(comment));
        QTest::keyClick(list, Qt::Key_Space);
        QVERIFY(!h->isSectionHidden(comment));

        // Screen is empty in every row: hidden; the filter on Name leaves Comment empty in view.
        g->setFilterText(QStringLiteral("Name"), QStringLiteral("=name6"));
        g->applyFilter();
        QTest::mouseClick(chooser->findChild<QPushButton*>(QStringLiteral("HideEmptyColumns")),
                          Qt::LeftButton);
        QVERIFY(h->isSectionHidden(g->records().columnIndex(QStringLiteral("Screen"))));
        QVERIFY(!h->isSectionHidden(comment)); // "c" in every row
        QVERIFY(!h->isSectionHidden(g->records().columnIndex(QStringLiteral("Profit"))));
        // Item 5 is Screen; hiding its column also unticks its box.
        QCOMPARE(list->item(5)->checkState(), Qt::Unchecked);
        QTest::keyClick(chooser, Qt::Key_Escape);
        // Escape closes the chooser, and it is gone once it is deleted.
        QVERIFY(QTest::qWaitFor([&] { return !g->findChild<ColumnChooser*>(); }));

        // The layout keeps the choice; the export lists the visible columns only.
        g->setColumnVisible(QStringLiteral("Selected"), false);
        const QString file = m_dir.filePath(QStringLiteral("INI/Chooser.ini"));
        QVERIFY(g->saveLayout(file, QStringLiteral("Grid")));
        const QString csv = m_dir.filePath(QStringLiteral("chosen.csv"));
        // The first line of the CSV holds the column names, so it shows which columns were
        // exported.
        QVERIFY(g->exportTo(ExportFormat::Csv, csv));
        QFile out(csv);
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QString firstLine = QString::fromUtf8(out.readLine()).trimmed();
        QVERIFY2(!firstLine.contains(QLatin1String("Screen")) &&
                     !firstLine.contains(QLatin1String("Selected")) &&
                     firstLine.contains(QLatin1String("Comment")),
                 qPrintable(firstLine));

        auto again = makeGrid();
        QVERIFY(again->restoreLayout(file, QStringLiteral("Grid")));
        QVERIFY(again->header()->isSectionHidden(again->records().columnIndex(QStringLiteral("Screen"))));
        QVERIFY(again->header()->isSectionHidden(again->records().columnIndex(QStringLiteral("Selected"))));
        // Moving destroys the first grid, so h must be read again from the new one.
        g = std::move(again);
        h = g->header();
        g->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(g.get()));
        chooser = openChooser();
        QVERIFY(chooser);
        list = chooser->findChild<QListWidget*>(QStringLiteral("ColumnList"));
        // Item 1 is Selected, left hidden by the restored layout.
        QCOMPARE(list->item(1)->checkState(), Qt::Unchecked);
        QTest::mouseClick(chooser->findChild<QPushButton*>(QStringLiteral("ShowAllColumns")), Qt::LeftButton);
        QCOMPARE(g->visibleColumnsInOrder().size(), size_t(6));
        QCOMPARE(list->item(1)->checkState(), Qt::Checked);
    }

    void layoutRoundTrip() {
        const QString file = m_dir.filePath(QStringLiteral("INI/GridSTR.ini"));
        {
            auto g = makeGrid();
            g->moveColumn(QStringLiteral("Profit"), 0);
            g->setColumnWidth(QStringLiteral("Name"), 171);
            g->setColumnVisible(QStringLiteral("Comment"), false);
            // Selected sorts descending and Profit ascending as the second key.
            g->setSortKeys({{QStringLiteral("Selected"), true}, {QStringLiteral("Profit"), false}});
            g->tableView()->verticalHeader()->setDefaultSectionSize(27);
            QVERIFY(g->saveLayout(file, QStringLiteral("Grid")));
            // The layout goes into two sections of one file; a section never written, such as
            // "Other", fails to restore.
            QVERIFY(g->saveLayout(file, QStringLiteral("GridBase3")));
        }
        auto g = makeGrid();
        QVERIFY(!g->restoreLayout(file, QStringLiteral("Other")));
        QVERIFY(g->restoreLayout(file, QStringLiteral("Grid")));
        QCOMPARE(g->header()->visualIndex(g->records().columnIndex(QStringLiteral("Profit"))), 0);
        QCOMPARE(g->columnWidth(QStringLiteral("Name")), 171);
        QVERIFY(g->header()->isSectionHidden(g->records().columnIndex(QStringLiteral("Comment"))));
        QCOMPARE(g->sortKeys(),
                 (QList<SortKey>{{QStringLiteral("Selected"), true}, {QStringLiteral("Profit"), false}}));
        QCOMPARE(g->tableView()->verticalHeader()->defaultSectionSize(), 27);
        // The filter state lists every column in shown order.
        const QList<ColumnFilterState> state = g->filterState();
        // The state covers all 6 columns, hidden Comment included; Profit comes first because it
        // was moved to 0, with ascending marker 1 and sort index 2.
        QCOMPARE(state.size(), 6);
        QCOMPARE(state.first().field, QStringLiteral("Profit"));
        QCOMPARE(state.first().sortMarker, 1);
        QCOMPARE(state.first().sortIndex, 2);
    }

    void multiRowSelectionMarksAndDelete() {
        auto g = makeGrid();
        QTableView* t = g->tableView();
        t->setFocus();
        // Row 0 is current; a Ctrl click adds row 2 and a Shift click extends from 2 to 4, giving
        // rows 0, 2, 3 and 4.
        g->goFirst();
        const QModelIndex second = t->model()->index(2, 1);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::ControlModifier, t->visualRect(second).center());
        const QModelIndex third = t->model()->index(4, 1);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::ShiftModifier, t->visualRect(third).center());
        const std::vector<int> selected = g->selectedRecords();
        QCOMPARE(selected.size(), size_t(4)); // row 0, then rows 2..4
        QCOMPARE(g->records().recordId(selected[1]), 3);

        // Boolean columns show as check boxes.
        const int sel = g->records().columnIndex(QStringLiteral("Selected"));
        // Id 1 is odd, so Selected is Y and shows as checked, with no display text.
        QCOMPARE(t->model()->index(0, sel).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(!t->model()->index(0, sel).data(Qt::DisplayRole).isValid());

        // =name3 keeps ids 3, 10, 17, 24, 31, 38, 45, 52 and 59; setMarks(false) unmarks the rows
        // in view only.
        g->setFilterText(QStringLiteral("Name"), QStringLiteral("=name3"));
        g->applyFilter();
        QVERIFY(g->setMarks(false));
        g->setFilterText(QStringLiteral("Name"), QString());
        g->applyFilter();
        int marked = 0;
        for (int r : g->recordsInView())
            marked += g->records().boolValue(r, sel);
        // Of the 30 marked (odd) ids, those passing the filter (3, 17, 31, 45, 59) were cleared.
        QCOMPARE(marked, 30 - 5);
    }

    void autoFitAndDetailPanel() {
        auto g = makeGrid();
        g->autoFitColumns(20);
        QCOMPARE(g->columnWidth(QStringLiteral("Comment")),
                 g->autoFitWidth(QStringLiteral("a rather long comment text here"), false));
        QCOMPARE(g->columnWidth(QStringLiteral("Name")),
                 std::max(g->autoFitWidth(QStringLiteral("Name"), true),
                          g->autoFitWidth(QStringLiteral("name1"), false)));
        // Screen is NULL in every row, so only its title sets its width.
        QCOMPARE(g->columnWidth(QStringLiteral("Screen")), g->autoFitWidth(QStringLiteral("Screen"), true));

        // Counts each opening of the detail panel, including a move to another row.
        QSignalSpy opened(g.get(), &DataGrid::detailPanelOpened);
        g->goFirst();
        g->setDetailPanelOpen(true);
        QCOMPARE(opened.size(), 1);
        DetailPanel* panel = g->detailPanel();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->height(), 300);
        QTableView* t = g->tableView();
        // The panel sits inside the current row, which grows by the panel's 300 pixels.
        QCOMPARE(t->rowHeight(0), t->verticalHeader()->defaultSectionSize() + 300);
        QCOMPARE(panel->y(), t->rowViewportPosition(0) + t->verticalHeader()->defaultSectionSize());
        // Moving down reopens the panel under row 1 and gives row 0 its default height back.
        QTest::keyClick(t, Qt::Key_Down);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(t->rowHeight(0), t->verticalHeader()->defaultSectionSize());
        QCOMPARE(t->rowHeight(1), t->verticalHeader()->defaultSectionSize() + 300);
        panel->setText(QStringLiteral("Lots=0.1"));
        // Bytes that are not an image are refused with false.
        QVERIFY(!panel->setPictureBytes("not a picture"));
    }
};

QTEST_MAIN(GridTest)
#include "tst_grid.moc"
