/*
 * Serves a RecordSet to Qt views through a RecordView that turns view rows into record numbers.
 * Every row the model takes or emits is a view row, and every call into m_records uses a record
 * number from m_view.recordAt. Changes that move rows (open, close, delete, fetches into a sorted
 * or filtered view) run inside a model reset, so attached views drop their indexes before m_view
 * is recomputed. Value edits go through setRecordValues, which reports only changed cells. Plain
 * appends from fetchMore are announced as row insertions instead of a reset.
 */
#include "ui/grid/RecordSetModel.h"

namespace qvx {

// m_records is declared before m_view, so it is constructed first and the view is bound to a live
// record set.
RecordSetModel::RecordSetModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_view(&m_records) {}

bool RecordSetModel::open(const RecordSet::Source& source) {
    // The reset brackets both the load and the view refresh, so views never pair the old row count
    // with the new records.
    beginResetModel();
    const bool ok = m_records.open(source);
    m_view.setRecordSet(&m_records);
    // The view is refreshed even when the load failed, so the row count follows whatever the
    // record set holds afterwards.
    m_view.refresh();
    endResetModel();
    return ok;
}

void RecordSetModel::close() {
    beginResetModel();
    m_records.close();
    m_view.refresh();
    endResetModel();
}

void RecordSetModel::refreshView() {
    beginResetModel();
    m_view.refresh();
    endResetModel();
}

int RecordSetModel::recordAt(int viewRow) const {
    // Rows outside the view give -1 instead of reaching m_view.recordAt; with 10 rows in view,
    // both 10 and -1 give -1.
    return viewRow >= 0 && viewRow < m_view.count() ? m_view.recordAt(viewRow) : -1;
}

void RecordSetModel::setEditableColumns(const QSet<QString>& columns, bool all) {
    // With all set, every writable column is editable and the set is not consulted; it is still
    // kept.
    m_editable = columns;
    m_allEditable = all;
}

bool RecordSetModel::isColumnEditable(int column) const {
    // A column must be in range and marked writable by the record set before the name list or the
    // all flag counts.
    if (column < 0 || column >= m_records.columnCount() || !m_records.column(column).writable) return false;
    return m_allEditable || m_editable.contains(m_records.column(column).name);
}

bool RecordSetModel::setRecordValue(int record, int column, const QVariant& value) {
    return setRecordValues({record}, column, value);
}

bool RecordSetModel::setRecordValues(const std::vector<int>& records, int column, const QVariant& value) {
    // On a failed write nothing is emitted and the view is left untouched.
    if (!m_records.setValues(records, column, value)) return false;
    m_view.invalidate();
    // For one record only its cell is reported, and nothing when it is not in view (viewRowOf
    // below 0). For several records the whole column over all view rows is reported instead of
    // locating each one.
    if (records.size() == 1) {
        const int row = m_view.viewRowOf(records.front());
        if (row >= 0) emit dataChanged(index(row, column), index(row, column));
    } else if (rowCount() > 0) {
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
    }
    return true;
}

bool RecordSetModel::deleteRecords(const std::vector<int>& records) {
    // An empty list counts as success and skips the reset.
    if (records.empty()) return true;
    beginResetModel();
    // The reset runs even when deleteRows fails, since some rows may already be gone and view rows
    // shift.
    const bool ok = m_records.deleteRows(records);
    m_view.invalidate();
    m_view.refresh();
    endResetModel();
    return ok;
}

int RecordSetModel::rowCount(const QModelIndex& parent) const {
    // A flat table: any valid parent has no rows or columns.
    return parent.isValid() ? 0 : m_view.count();
}

int RecordSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_records.columnCount();
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const {
    // Guards against indexes left over from before a reset or fetch.
    if (!index.isValid() || index.row() >= m_view.count() || index.column() >= m_records.columnCount())
        return {};
    const int rec = m_view.recordAt(index.row());
    const int col = index.column();
    const RecordColumn& c = m_records.column(col);
    switch (role) {
    case Qt::DisplayRole:
        // Boolean cells show no text and give their value only through CheckStateRole, so the view
        // draws a check box.
        if (c.isBool) return {};
        return m_records.displayText(rec, col);
    case Qt::EditRole:
        if (c.isBool) return m_records.boolValue(rec, col);
        return m_records.value(rec, col);
    case Qt::CheckStateRole:
        if (!c.isBool) return {};
        return m_records.boolValue(rec, col) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        // Alignment is chosen per cell from its class, so a column mixing numbers and text aligns
        // each cell by its own content.
        const CellClass cls = m_records.cellClass(rec, col);
        const bool num = cls == CellClass::Integer || cls == CellClass::Real;
        return int((num ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return section < m_records.columnCount() ? QVariant(m_records.column(section).name) : QVariant();
    // Row headers count view rows from 1, so section 0 shows 1 and numbers follow view order, not
    // record numbers.
    return section + 1;
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (isColumnEditable(index.column())) {
        // Editable boolean columns are made checkable instead of editable, matching the
        // CheckStateRole branch of setData.
        if (m_records.column(index.column()).isBool)
            f |= Qt::ItemIsUserCheckable;
        else
            f |= Qt::ItemIsEditable;
    }
    return f;
}

bool RecordSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || !isColumnEditable(index.column())) return false;
    const int rec = m_view.recordAt(index.row());
    if (role == Qt::CheckStateRole)
        return setRecordValue(rec, index.column(), QVariant(value.toInt() == Qt::Checked));
    if (role != Qt::EditRole) return false;
    // An edit equal to the stored value succeeds without writing, so no dataChanged is emitted.
    if (m_records.value(rec, index.column()) == value) return true;
    return setRecordValue(rec, index.column(), value);
}

bool RecordSetModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_records.canFetchMore();
}

bool RecordSetModel::hasViewOrder() const {
    // Any sort key, search text or filter means fetched records may not land at the end of the
    // view.
    return !m_view.sortKeys().isEmpty() || !m_view.searchText().isEmpty() || !m_view.filters().isEmpty();
}

void RecordSetModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !m_records.canFetchMore()) return;
    if (hasViewOrder()) {
        // New rows may land anywhere in a filtered or sorted view.
        beginResetModel();
        m_records.fetchMore();
        m_view.invalidate();
        m_view.refresh();
        endResetModel();
        return;
    }
    // Without filter or sort the new rows simply follow the loaded ones; the view count
    // changes only at refresh, so the insertion is announced around it.
    const int before = m_view.count();
    const int added = m_records.fetchMore();
    if (added <= 0) return;
    beginInsertRows({}, before, before + added - 1);
    m_view.invalidate();
    m_view.refresh();
    endInsertRows();
}

} // namespace qvx
