/*
 * Gives screen readers an accessible table for the QTableView inside a DataGrid, installed once as
 * a factory through install(). Cells, titles (row -1) and row numbers (column -1) are
 * DataGridCellAccessible objects created on demand by cellInterface and cached by a (row, column)
 * key, with the oldest evicted first. The children listing covers only what is on screen: the
 * titles first, then each shown row as its optional row-number cell followed by its shown columns.
 * The table interface instead counts every model row and every non-hidden column in shown order.
 * watchModel empties the cache whenever the model's rows or columns change, and announceCurrent
 * and announceSelection send focus and selection events for single cells.
 */
#include "ui/grid/DataGridAccessible.h"

#include "ui/grid/DataGrid.h"
#include "ui/grid/DataGridCellAccessible.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <set>

namespace qvx {

namespace {

// Only the table of a DataGrid; every other view keeps Qt's own interface.
QAccessibleInterface* createForGridTable(const QString&, QObject* object) {
    // A null result leaves the object to the other factories and to Qt's own table interface.
    auto* view = qobject_cast<QTableView*>(object);
    if (!view || !qobject_cast<DataGrid*>(view->parent())) return nullptr;
    return new DataGridAccessible(view);
}

// Null when the view's interface was not built by createForGridTable, for example a table whose
// parent is not a DataGrid.
DataGridAccessible* gridInterface(QTableView* view) {
    return dynamic_cast<DataGridAccessible*>(QAccessible::queryAccessibleInterface(view));
}

// No event is sent for an invalid index, or when cellInterface refuses the address.
void announce(DataGridAccessible* grid, const QModelIndex& index, QAccessible::Event type) {
    if (!index.isValid()) return;
    if (QAccessibleInterface* cell = grid->cellInterface(index.row(), index.column())) {
        QAccessibleEvent event(cell, type);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace

DataGridAccessible::DataGridAccessible(QTableView* view)
    : QAccessibleWidget(view, QAccessible::Table) {}

DataGridAccessible::~DataGridAccessible() {
    clearCache();
}

void DataGridAccessible::install() {
    // The static local's initializer runs only once, so the factory is installed a single time
    // however often install() is called.
    static const bool installed = [] {
        QAccessible::installFactory(createForGridTable);
        return true;
    }();
    Q_UNUSED(installed);
}

bool DataGridAccessible::announceCurrent(QTableView* view, const QModelIndex& current) {
    // With no accessibility client active there is nothing to announce, and that counts as
    // success; false means only that the view has no grid interface.
    if (!QAccessible::isActive()) return true;
    DataGridAccessible* grid = gridInterface(view);
    if (!grid) return false;
    announce(grid, current, QAccessible::Focus);
    return true;
}

bool DataGridAccessible::announceSelection(QTableView* view, const QItemSelection& selected,
                                           const QItemSelection& deselected) {
    if (!QAccessible::isActive()) return true;
    DataGridAccessible* grid = gridInterface(view);
    if (!grid) return false;
    // Like Qt's table: the first cell of each change stands for it (a whole row selected in a
    // grid of 300 columns must not send 300 events).
    if (!selected.isEmpty()) announce(grid, selected.first().topLeft(), QAccessible::SelectionAdd);
    if (!deselected.isEmpty()) announce(grid, deselected.first().topLeft(), QAccessible::SelectionRemove);
    return true;
}

QTableView* DataGridAccessible::view() const {
    return static_cast<QTableView*>(object());
}

QAbstractItemModel* DataGridAccessible::model() const {
    return view() ? view()->model() : nullptr;
}

QHeaderView* DataGridAccessible::titles() const {
    return view()->horizontalHeader();
}

QHeaderView* DataGridAccessible::rowNumbers() const {
    return view()->verticalHeader();
}

bool DataGridAccessible::hasRowNumbers() const {
    return view() && !rowNumbers()->isHidden();
}

quint64 DataGridAccessible::keyOf(int row, int logicalColumn) {
    // Both parts are shifted by one so that -1 (title row or row-number column) becomes 0. For
    // example, row -1 and column 2 give key 3; row 4 and column -1 give 5 << 32.
    return (quint64(quint32(row + 1)) << 32) | quint32(logicalColumn + 1);
}

QAccessibleInterface* DataGridAccessible::cellInterface(int row, int logicalColumn) const {
    const QAbstractItemModel* m = model();
    // Either address may be -1 (a title or a row-number cell), but not both; anything at or past
    // the model's row or column count is refused.
    if (!m || row < -1 || logicalColumn < -1 || (row < 0 && logicalColumn < 0) || row >= m->rowCount() ||
        logicalColumn >= m->columnCount())
        return nullptr;
    // Runs before the cache lookup so that a model swap or a structural change empties the cache
    // before a stale cell could be returned.
    watchModel();
    const quint64 key = keyOf(row, logicalColumn);
    if (const auto it = m_ids.constFind(key); it != m_ids.constEnd())
        if (QAccessibleInterface* cached = QAccessible::accessibleInterface(it.value())) return cached;
    auto* cell = new DataGridCellAccessible(view(), row, logicalColumn);
    m_ids.insert(key, QAccessible::registerAccessibleInterface(cell));
    m_order.push_back(key);
    // The oldest cells go first; a client that still holds one gets "no such object" from the
    // bridge and asks again. The cells on screen always fit, so that one listing of the children
    // never names a cell it has already dropped.
    if (m_ids.size() <= kCacheLimit) return cell;
    // The limit grows with the screen: with 285 children on screen it is at least 570, so one full
    // listing of the children never evicts a cell it just returned.
    const int limit = std::max<int>(kCacheLimit, 2 * childCount());
    while (m_ids.size() > limit && !m_order.empty()) {
        const auto old = m_ids.constFind(m_order.front());
        m_order.pop_front();
        // An order entry whose key is no longer in the map is skipped.
        if (old == m_ids.constEnd()) continue;
        QAccessible::deleteAccessibleInterface(old.value());
        m_ids.erase(old);
    }
    return cell;
}

// A cell is an address (row, column); once rows or columns move, the addresses name other records,
// so the cache starts again.
void DataGridAccessible::watchModel() const {
    QAbstractItemModel* m = model();
    // Nothing is reconnected while the same model stays attached; its connections from earlier
    // calls remain.
    if (m == m_watchedModel) return;
    // Only the connections to m_modelWatch are dropped, so other receivers of the old model keep
    // theirs.
    if (m_watchedModel) m_watchedModel->disconnect(&m_modelWatch);
    clearCache();
    m_watchedModel = m;
    const auto clear = [this] { clearCache(); };
    // m_modelWatch is the context object, so these lambdas stop firing once it is destroyed or
    // disconnected.
    QObject::connect(m, &QAbstractItemModel::modelReset, &m_modelWatch, clear);
    QObject::connect(m, &QAbstractItemModel::layoutChanged, &m_modelWatch, clear);
    QObject::connect(m, &QAbstractItemModel::rowsInserted, &m_modelWatch, clear);
    QObject::connect(m, &QAbstractItemModel::rowsRemoved, &m_modelWatch, clear);
    QObject::connect(m, &QAbstractItemModel::rowsMoved, &m_modelWatch, clear);
    QObject::connect(m, &QAbstractItemModel::columnsInserted, &m_modelWatch, clear);
    QObject::connect(m, &QAbstractItemModel::columnsRemoved, &m_modelWatch, clear);
    QObject::connect(m, &QAbstractItemModel::columnsMoved, &m_modelWatch, clear);
}

void DataGridAccessible::clearCache() const {
    // Deleting through QAccessible also removes each id from Qt's registry; the destructor calls
    // this so that no cell outlives the table.
    for (const QAccessible::Id id : std::as_const(m_ids))
        QAccessible::deleteAccessibleInterface(id);
    m_ids.clear();
    m_order.clear();
}

void DataGridAccessible::modelChange(QAccessibleTableModelChangeEvent*) {
    // Nothing: the model watch (watchModel) empties the cache, also while no bridge is on to
    // deliver this. Changed values need nothing either: texts are read on demand.
}

// --- What is on screen -------------------------------------------------------------------------

DataGridAccessible::OnScreen DataGridAccessible::onScreen() const {
    OnScreen shown;
    const QAbstractItemModel* m = model();
    if (!m) return shown;
    const QWidget* area = view()->viewport();
    // rowAt gives -1 at the bottom edge when the rows end above it; the last row of the model is
    // then taken as the last shown row.
    int first = view()->rowAt(0);
    int last = view()->rowAt(area->height() - 1);
    // With no row at the top edge (no rows at all), no rows are listed.
    if (first >= 0) {
        if (last < 0) last = m->rowCount() - 1;
        for (int r = first; r <= last; ++r)
            if (!view()->isRowHidden(r)) shown.rows.push_back(r);
    }
    // Columns are walked in visual order but stored as logical indexes, skipping hidden sections.
    first = titles()->visualIndexAt(0);
    last = titles()->visualIndexAt(area->width() - 1);
    if (first >= 0) {
        if (last < 0) last = titles()->count() - 1;
        for (int v = first; v <= last; ++v) {
            const int logical = titles()->logicalIndex(v);
            if (!titles()->isSectionHidden(logical)) shown.columns.push_back(logical);
        }
    }
    return shown;
}

int DataGridAccessible::titleCount(const OnScreen& shown) const {
    // Hidden titles contribute no title children.
    return titles()->isHidden() ? 0 : int(shown.columns.size());
}

int DataGridAccessible::rowStride(const OnScreen& shown) const {
    // One child per shown column, plus the row-number cell when row numbers are visible.
    return int(shown.columns.size()) + (hasRowNumbers() ? 1 : 0);
}

int DataGridAccessible::childCount() const {
    if (!model()) return 0;
    const OnScreen shown = onScreen();
    // Example: 10 shown columns, titles and row numbers visible, 25 rows on screen give 10 + 25 ×
    // 11 = 285 children.
    return titleCount(shown) + int(shown.rows.size()) * rowStride(shown);
}

QAccessibleInterface* DataGridAccessible::child(int index) const {
    if (index < 0 || !model()) return nullptr;
    const OnScreen shown = onScreen();
    const int titleChildren = titleCount(shown);
    // With the numbers above, index 23 becomes 13 after the titles, which is row shown.rows[1] at
    // position 2. The row-number slot takes position 0, so this is shown.columns[1], while index
    // 21 would be that row's number cell.
    if (index < titleChildren) return cellInterface(-1, shown.columns[index]);
    index -= titleChildren;
    const int stride = rowStride(shown);
    // A zero stride means no shown columns and no row numbers, so there are no row children.
    if (stride == 0 || index / stride >= int(shown.rows.size())) return nullptr;
    const int row = shown.rows[index / stride];
    int column = index % stride;
    if (hasRowNumbers()) {
        if (column == 0) return cellInterface(row, -1);
        --column;
    }
    return cellInterface(row, shown.columns[column]);
}

int DataGridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* cell = dynamic_cast<const DataGridCellAccessible*>(child);
    // Only cells of this table are found, and only while they are on screen; any other cell gives
    // -1.
    if (!cell || cell->parent() != this) return -1;
    const OnScreen shown = onScreen();
    const auto column = std::find(shown.columns.begin(), shown.columns.end(), cell->logicalColumn());
    const int columnAt = int(column - shown.columns.begin());
    // A title cell maps to its position among the shown columns, or to -1 when its column is off
    // screen or the titles are hidden.
    if (cell->row() < 0) return column == shown.columns.end() || titles()->isHidden() ? -1 : columnAt;
    const auto row = std::find(shown.rows.begin(), shown.rows.end(), cell->row());
    if (row == shown.rows.end()) return -1;
    const int rowStart = titleCount(shown) + int(row - shown.rows.begin()) * rowStride(shown);
    if (cell->logicalColumn() < 0) return hasRowNumbers() ? rowStart : -1;
    if (column == shown.columns.end()) return -1;
    return rowStart + (hasRowNumbers() ? 1 : 0) + columnAt;
}

QAccessibleInterface* DataGridAccessible::childAt(int x, int y) const {
    if (!model()) return nullptr;
    // x and y are global screen coordinates; the cell area is tried first, then the titles, then
    // the row numbers.
    const QPoint global(x, y);
    const QPoint inCells = view()->viewport()->mapFromGlobal(global);
    if (view()->viewport()->rect().contains(inCells)) {
        const QModelIndex index = view()->indexAt(inCells);
        return index.isValid() ? cellInterface(index.row(), index.column()) : nullptr;
    }
    const QPoint inTitles = titles()->viewport()->mapFromGlobal(global);
    if (titles()->isVisible() && titles()->viewport()->rect().contains(inTitles))
        return cellInterface(-1, titles()->logicalIndexAt(inTitles.x()));
    const QPoint inNumbers = rowNumbers()->viewport()->mapFromGlobal(global);
    if (rowNumbers()->isVisible() && rowNumbers()->viewport()->rect().contains(inNumbers))
        return cellInterface(rowNumbers()->logicalIndexAt(inNumbers.y()), -1);
    return nullptr;
}

QAccessibleInterface* DataGridAccessible::focusChild() const {
    const QModelIndex current = view() ? view()->currentIndex() : QModelIndex();
    // The current cell counts as focused only while the view itself has keyboard focus; otherwise
    // the widget's default applies.
    if (view() && view()->hasFocus() && current.isValid())
        return cellInterface(current.row(), current.column());
    return QAccessibleWidget::focusChild();
}

QAccessible::State DataGridAccessible::state() const {
    QAccessible::State st = QAccessibleWidget::state();
    if (view()) {
        // MultiSelection toggles cells one by one, while ExtendedSelection selects ranges with
        // Shift and Ctrl; each maps to its own state flag.
        st.multiSelectable = view()->selectionMode() == QAbstractItemView::MultiSelection;
        st.extSelectable = view()->selectionMode() == QAbstractItemView::ExtendedSelection;
    }
    return st;
}

void* DataGridAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Without this cast, clients would not see the table interface and would get only a plain
    // widget.
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

// --- Table: rows are view rows, columns the shown columns in shown order -----------------------

std::vector<int> DataGridAccessible::shownColumns() const {
    std::vector<int> columns;
    // Table column n is the n-th non-hidden section in visual order.
    for (int v = 0; v < titles()->count(); ++v) {
        const int logical = titles()->logicalIndex(v);
        if (!titles()->isSectionHidden(logical)) columns.push_back(logical);
    }
    return columns;
}

int DataGridAccessible::logicalOfTableColumn(int column) const {
    if (column < 0 || !view()) return -1;
    const std::vector<int> columns = shownColumns();
    return column < int(columns.size()) ? columns[column] : -1;
}

int DataGridAccessible::tableColumnOf(int logicalColumn) const {
    if (!view() || logicalColumn < 0 || logicalColumn >= titles()->count() ||
        titles()->isSectionHidden(logicalColumn))
        return -1;
    const int visual = titles()->visualIndex(logicalColumn);
    int hiddenBefore = 0;
    for (int v = 0; v < visual; ++v)
        if (titles()->isSectionHidden(titles()->logicalIndex(v))) ++hiddenBefore;
    // Example: a column at visual 4, with the sections at visual 1 and 3 hidden, is table column
    // 2.
    return visual - hiddenBefore;
}

int DataGridAccessible::columnCount() const {
    return view() ? titles()->count() - titles()->hiddenSectionCount() : 0;
}

int DataGridAccessible::rowCount() const {
    // Counts every model row, including rows the view hides.
    return model() ? model()->rowCount() : 0;
}

QAccessibleInterface* DataGridAccessible::cellAt(int row, int column) const {
    const int logical = logicalOfTableColumn(column);
    return logical >= 0 && row >= 0 ? cellInterface(row, logical) : nullptr;
}

QString DataGridAccessible::columnDescription(int column) const {
    const int logical = logicalOfTableColumn(column);
    return logical >= 0 ? model()->headerData(logical, Qt::Horizontal).toString() : QString();
}

QString DataGridAccessible::rowDescription(int row) const {
    return model() && row >= 0 && row < rowCount() ? model()->headerData(row, Qt::Vertical).toString()
                                                   : QString();
}

int DataGridAccessible::selectedCellCount() const {
    if (!view() || !view()->selectionModel()) return 0;
    // Counted from the selection's ranges: a selected row of 300 columns is one range, not 300
    // indexes.
    int count = 0;
    for (const QItemSelectionRange& range : view()->selectionModel()->selection()) {
        int shown = 0;
        for (int c = range.left(); c <= range.right(); ++c)
            if (!titles()->isSectionHidden(c)) ++shown;
        // Example: a range over rows 5–9 and 300 columns, 20 of them hidden, counts 280 × 5 = 1400
        // cells.
        count += shown * range.height();
    }
    return count;
}

QList<QAccessibleInterface*> DataGridAccessible::selectedCells() const {
    // At most half the cache, so that the answer itself does not evict its first cells.
    QList<QAccessibleInterface*> cells;
    if (!view() || !view()->selectionModel()) return cells;
    for (const QItemSelectionRange& range : view()->selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            for (int c = range.left(); c <= range.right(); ++c) {
                // The limit is checked before each cell, so at most kCacheLimit / 2 cells are
                // returned even when more are selected.
                if (cells.size() >= kCacheLimit / 2) return cells;
                if (!titles()->isSectionHidden(c))
                    if (QAccessibleInterface* cell = cellInterface(r, c)) cells.append(cell);
            }
    return cells;
}

QList<int> DataGridAccessible::selectedRows() const {
    QList<int> rows;
    if (!view() || !view()->selectionModel()) return rows;
    // The set removes rows covered by several ranges and sorts them; isRowSelected then keeps only
    // rows selected in every column.
    std::set<int> candidates;
    for (const QItemSelectionRange& range : view()->selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            candidates.insert(r);
    for (int r : candidates)
        if (isRowSelected(r)) rows.append(r);
    return rows;
}

QList<int> DataGridAccessible::selectedColumns() const {
    QList<int> columns;
    if (!view() || !view()->selectionModel()) return columns;
    std::set<int> candidates;
    for (const QItemSelectionRange& range : view()->selectionModel()->selection())
        for (int c = range.left(); c <= range.right(); ++c)
            if (const int column = tableColumnOf(c); column >= 0) candidates.insert(column);
    for (int c : candidates)
        if (isColumnSelected(c)) columns.append(c);
    return columns;
}

int DataGridAccessible::selectedRowCount() const {
    return int(selectedRows().size());
}

int DataGridAccessible::selectedColumnCount() const {
    return int(selectedColumns().size());
}

bool DataGridAccessible::isRowSelected(int row) const {
    return view() && view()->selectionModel() && view()->selectionModel()->isRowSelected(row, {});
}

bool DataGridAccessible::isColumnSelected(int column) const {
    const int logical = logicalOfTableColumn(column);
    return logical >= 0 && view()->selectionModel() &&
           view()->selectionModel()->isColumnSelected(logical, {});
}

bool DataGridAccessible::selectRow(int row) {
    // Refused when nothing may be selected or when selection works by columns.
    if (!model() || row < 0 || row >= rowCount() ||
        view()->selectionMode() == QAbstractItemView::NoSelection ||
        view()->selectionBehavior() == QAbstractItemView::SelectColumns)
        return false;
    // In single-selection mode the old selection must go first, so that only one row stays
    // selected.
    if (view()->selectionMode() == QAbstractItemView::SingleSelection) view()->clearSelection();
    // The Rows flag widens the index at column 0 to the whole row.
    view()->selectionModel()->select(model()->index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return true;
}

bool DataGridAccessible::selectColumn(int column) {
    const int logical = logicalOfTableColumn(column);
    // An index needs at least one row, so an empty model cannot select a column.
    if (logical < 0 || rowCount() == 0 || view()->selectionMode() == QAbstractItemView::NoSelection ||
        view()->selectionBehavior() == QAbstractItemView::SelectRows)
        return false;
    if (view()->selectionMode() == QAbstractItemView::SingleSelection) view()->clearSelection();
    view()->selectionModel()->select(model()->index(0, logical),
                                     QItemSelectionModel::Select | QItemSelectionModel::Columns);
    return true;
}

bool DataGridAccessible::unselectRow(int row) {
    // False when the row was not fully selected, so a partly selected row is left unchanged.
    if (!model() || row < 0 || row >= rowCount() || !isRowSelected(row)) return false;
    view()->selectionModel()->select(model()->index(row, 0),
                                     QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    return true;
}

bool DataGridAccessible::unselectColumn(int column) {
    const int logical = logicalOfTableColumn(column);
    // As in selectColumn, an empty model gives no index to deselect with.
    if (logical < 0 || rowCount() == 0 || !isColumnSelected(column)) return false;
    view()->selectionModel()->select(model()->index(0, logical),
                                     QItemSelectionModel::Deselect | QItemSelectionModel::Columns);
    return true;
}

} // namespace qvx
