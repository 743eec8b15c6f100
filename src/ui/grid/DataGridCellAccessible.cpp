/*
 * Answers each accessibility query for one grid cell by asking the view and its model at call
 * time, using only the stored row and logical column. A negative row marks a column title and a
 * negative column a row number, and isValid, index and the isTitle/isRowNumber checks send each
 * method to header data, header geometry or a model index accordingly. The table-cell links
 * (header cells, column index) go back through the grid's own interface, found by querying the
 * view for it.
 */
#include "ui/grid/DataGridCellAccessible.h"

#include "ui/grid/DataGridAccessible.h"

#include <QHeaderView>
#include <QTableView>
#include <QWindow>

namespace qvx {

DataGridCellAccessible::DataGridCellAccessible(QTableView* view, int row, int logicalColumn)
    : m_view(view)
    , m_row(row)
    , m_column(logicalColumn) {}

// Null when the view is gone or its interface is not a DataGridAccessible, so the callers below
// fall back to an empty list or -1.
DataGridAccessible* DataGridCellAccessible::grid() const {
    return m_view ? dynamic_cast<DataGridAccessible*>(QAccessible::queryAccessibleInterface(m_view.data()))
                  : nullptr;
}

QModelIndex DataGridCellAccessible::index() const {
    // Titles and row numbers have no model index; the empty index returned for them makes flags()
    // and data() give nothing.
    if (!m_view || !m_view->model() || isTitle() || isRowNumber()) return {};
    return m_view->model()->index(m_row, m_column);
}

bool DataGridCellAccessible::isValid() const {
    if (!m_view || !m_view->model()) return false;
    const QAbstractItemModel* model = m_view->model();
    // The upper bounds are checked against the live model, so a cell that outlives a row or column
    // removal turns invalid. The last clause rejects (-1, -1), which is neither a title nor a row
    // number; in a 10×5 model (-1, 4) is a valid title and (10, 0) is invalid.
    return m_row < model->rowCount() && m_column < model->columnCount() && (m_row >= 0 || m_column >= 0);
}

QWindow* DataGridCellAccessible::window() const {
    // The top-level widget's window handle, which can be null before that window is shown.
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface* DataGridCellAccessible::parent() const {
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

QString DataGridCellAccessible::text(QAccessible::Text t) const {
    if (!isValid() || t != QAccessible::Name) return {};
    const QAbstractItemModel* model = m_view->model();
    // Titles read the horizontal header data by logical column, row numbers the vertical header
    // data by row.
    if (isTitle()) return model->headerData(m_column, Qt::Horizontal).toString();
    if (isRowNumber()) return model->headerData(m_row, Qt::Vertical).toString();
    return model->data(index(), Qt::DisplayRole).toString();
}

QRect DataGridCellAccessible::rect() const {
    if (!isValid()) return {};
    // Each kind is measured in the viewport that paints it and mapped to global coordinates;
    // sectionViewportPosition includes scrolling, so a title scrolled off the left edge gets a
    // negative x.
    if (isTitle()) {
        const QHeaderView* h = m_view->horizontalHeader();
        const QRect r(h->sectionViewportPosition(m_column), 0, h->sectionSize(m_column), h->height());
        return QRect(h->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    if (isRowNumber()) {
        const QHeaderView* h = m_view->verticalHeader();
        const QRect r(0, h->sectionViewportPosition(m_row), h->width(), h->sectionSize(m_row));
        return QRect(h->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    // Data cells use the view's visual rect, which is also scrolled and viewport-relative.
    const QRect r = m_view->visualRect(index());
    return QRect(m_view->viewport()->mapToGlobal(r.topLeft()), r.size());
}

QAccessible::Role DataGridCellAccessible::role() const {
    if (isTitle()) return QAccessible::ColumnHeader;
    if (isRowNumber()) return QAccessible::RowHeader;
    return QAccessible::Cell;
}

QAccessible::State DataGridCellAccessible::state() const {
    QAccessible::State st;
    if (!isValid()) {
        st.invalid = true;
        return st;
    }
    // Titles and row numbers are painted in their header's viewport, cells in the view's.
    const QWidget* area = isTitle()       ? m_view->horizontalHeader()->viewport()
                          : isRowNumber() ? m_view->verticalHeader()->viewport()
                                          : m_view->viewport();
    const QRect onScreen(area->mapToGlobal(QPoint(0, 0)), area->size());
    // Off screen when the painting area is hidden or the cell's global rect misses it, as for a
    // row scrolled below the viewport.
    if (!area->isVisible() || !onScreen.intersects(rect())) st.invisible = st.offscreen = true;
    // Titles and row numbers stop here: they carry no selection, focus or check state.
    if (isTitle() || isRowNumber()) return st;
    const QModelIndex idx = index();
    const Qt::ItemFlags flags = idx.flags();
    if (flags & Qt::ItemIsSelectable) {
        st.selectable = st.focusable = true;
        // Multi and extended selectability follow the view's selection mode, not the item.
        st.multiSelectable = m_view->selectionMode() == QAbstractItemView::MultiSelection;
        st.extSelectable = m_view->selectionMode() == QAbstractItemView::ExtendedSelection;
    }
    st.selected = isSelected();
    st.focused = m_view->currentIndex() == idx;
    const QVariant check = idx.data(Qt::CheckStateRole);
    // Any valid check-state value makes the cell checkable; only Qt::Checked counts as checked, so
    // a partly checked cell reads as unchecked.
    if (check.isValid()) {
        st.checkable = true;
        st.checked = check.toInt() == Qt::Checked;
    }
    st.editable = flags & Qt::ItemIsEditable;
    // Read-only only when the item is neither editable nor user-checkable, so a checkbox that
    // cannot be edited as text is still not read-only.
    st.readOnly = !(flags & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
    return st;
}

void* DataGridCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Only data cells expose the table-cell interface; titles and row numbers answer as plain
    // interfaces.
    if (type == QAccessible::TableCellInterface && !isTitle() && !isRowNumber())
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

bool DataGridCellAccessible::isSelected() const {
    return isValid() && m_view->selectionModel() && m_view->selectionModel()->isSelected(index());
}

QList<QAccessibleInterface*> DataGridCellAccessible::columnHeaderCells() const {
    DataGridAccessible* g = grid();
    // The title is the grid's cell at row -1 of this logical column.
    QAccessibleInterface* title = g ? g->cellInterface(-1, m_column) : nullptr;
    return title ? QList<QAccessibleInterface*>{title} : QList<QAccessibleInterface*>{};
}

QList<QAccessibleInterface*> DataGridCellAccessible::rowHeaderCells() const {
    DataGridAccessible* g = grid();
    // Row headers are offered only when the grid reports row numbers.
    QAccessibleInterface* number = g && g->hasRowNumbers() ? g->cellInterface(m_row, -1) : nullptr;
    return number ? QList<QAccessibleInterface*>{number} : QList<QAccessibleInterface*>{};
}

int DataGridCellAccessible::columnIndex() const {
    DataGridAccessible* g = grid();
    // The table column (place among shown columns), not the logical one; -1 for a hidden column or
    // no grid.
    return g ? g->tableColumnOf(m_column) : -1;
}

} // namespace qvx
