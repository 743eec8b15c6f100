/*
 * A table widget over a RecordSetModel. The model holds a RecordSet and a RecordView, and the
 * view's filters, search text and sort keys decide which records show and in what order. View rows
 * are turned into record numbers by recordAt, and records into view rows by viewRowOf. Typing in
 * the header's filter cells and the search box reaches the view through single-shot timers, and
 * each change ends in refreshKeepingCurrent, which keeps the current record when it is still in
 * view. Column order, visibility and width live in the GridHeader. m_fitPending holds the names of
 * columns fitted without rows, so they are fitted again once rows come and are saved with no
 * width.
 */
#include "ui/grid/DataGrid.h"

#include "core/i18n/MainTexts.h"
#include "core/table/CellClipboard.h"
#include "core/table/GridLayout.h"
#include "ui/app/Dialogs.h"
#include "ui/grid/ColumnChooser.h"
#include "ui/grid/DataGridAccessible.h"
#include "ui/grid/DetailPanel.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/RecordSetModel.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace qvx {

// The table itself: keeps the row detail panel under the current row, which is made taller by
// the panel's height so that the rows below move down instead of being covered.
class DataGridView : public QTableView {
public:
    explicit DataGridView(QWidget* parent)
        : QTableView(parent) {
        // The panel is a child of the viewport, so it scrolls and clips together with the rows it
        // sits among.
        m_panel = new DetailPanel(viewport());
        m_panel->hide();
    }
    DetailPanel* panel() const { return m_panel; }
    int detailRow() const { return m_row; }

    void openDetail(int row) {
        // The previous row is closed first, so only one section is ever enlarged; for example,
        // with a default height of 20 the opened row becomes 20 + DetailPanel::kHeight tall.
        closeDetail();
        if (row < 0 || !model() || row >= model()->rowCount()) return;
        m_row = row;
        verticalHeader()->resizeSection(row, verticalHeader()->defaultSectionSize() + DetailPanel::kHeight);
        placePanel();
        m_panel->show();
    }
    void closeDetail() {
        // The stored row is checked against the model's current row count, so the call does not
        // resize a section the model no longer has.
        if (m_row >= 0 && model() && m_row < model()->rowCount())
            verticalHeader()->resizeSection(m_row, verticalHeader()->defaultSectionSize());
        m_row = -1;
        m_panel->hide();
    }
    // Used before a model reset: the old row index means nothing any more, so only the state is
    // dropped and no section is resized.
    void forgetDetailRow() {
        m_row = -1;
        m_panel->hide();
    }
    // The panel sits just below the row's own line inside the enlarged section; for example, a row
    // whose top is at 100 with a default height of 20 gets the panel at y 120. The overrides below
    // call this after each scroll, geometry update and resize, so the panel follows its row.
    void placePanel() {
        if (m_row < 0) return;
        const int base = verticalHeader()->defaultSectionSize();
        m_panel->setGeometry(0, rowViewportPosition(m_row) + base, viewport()->width(), DetailPanel::kHeight);
    }

protected:
    void scrollContentsBy(int dx, int dy) override {
        QTableView::scrollContentsBy(dx, dy);
        placePanel();
    }
    void updateGeometries() override {
        QTableView::updateGeometries();
        placePanel();
    }
    void resizeEvent(QResizeEvent* e) override {
        QTableView::resizeEvent(e);
        placePanel();
    }
    // The accessibility events name the cell itself (see DataGridAccessible); the rest is
    // QAbstractItemView's.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        // When DataGridAccessible has announced the change, QTableView's own override is skipped
        // and only the QAbstractItemView base runs, so the change is announced only once.
        if (!DataGridAccessible::announceCurrent(this, current))
            return QTableView::currentChanged(current, previous);
        QAbstractItemView::currentChanged(current, previous);
    }
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override {
        if (!DataGridAccessible::announceSelection(this, selected, deselected))
            return QTableView::selectionChanged(selected, deselected);
        QAbstractItemView::selectionChanged(selected, deselected);
    }

private:
    DetailPanel* m_panel;
    int m_row = -1;
};

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent)
    , m_model(new RecordSetModel(this)) {
    setObjectName(QStringLiteral("DataGrid"));
    // Before the table exists, so that it never gets Qt's interface of one child per cell.
    DataGridAccessible::install();
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("SearchBox"));
    m_search->setPlaceholderText(MessageText("msgsearch"));
    m_search->setClearButtonEnabled(true);

    m_table = new DataGridView(this);
    m_table->setObjectName(QStringLiteral("GridView"));
    m_header = new GridHeader(m_table);
    m_table->setHorizontalHeader(m_header);
    m_table->setModel(m_model);
    // One line per cell: a longer text ends in an ellipsis instead of a cut second line.
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->setSortingEnabled(false);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The row height is the font's line height plus 6 pixels; restoreLayout may replace it with a
    // stored height.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->installEventFilter(this);
    // The header asks for each column's sort marker and its position among the sort keys. The
    // position is 0 while at most one key is set, so a single sort shows no number. An
    // out-of-range column gets {0, 0}.
    m_header->setSortInfo([this](int logical) -> std::pair<int, int> {
        if (logical < 0 || logical >= m_model->records().columnCount()) return {0, 0};
        const QString name = m_model->records().column(logical).name;
        const int marker = m_model->view().sortMarker(name);
        const int index = m_model->view().sortKeys().size() > 1 ? m_model->view().sortIndex(name) : 0;
        return {marker, index};
    });
    setRowSelectMode(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_search);
    layout->addWidget(m_table, 1);

    // Typing in a filter cell applies after a short pause; Enter applies at once.
    m_filterTimer.setSingleShot(true);
    m_filterTimer.setInterval(400);
    connect(&m_filterTimer, &QTimer::timeout, this, &DataGrid::applyFilter);
    connect(m_header, &GridHeader::filterEdited, this, [this] { m_filterTimer.start(); });
    connect(m_header, &GridHeader::filterCommitted, this, [this] {
        m_filterTimer.stop();
        applyFilter();
    });
    m_searchTimer.setSingleShot(true);
    // The search runs 250 ms after the last change to the text; Enter below stops the pending
    // timer and searches at once, so it runs only once.
    m_searchTimer.setInterval(250);
    connect(m_search, &QLineEdit::textChanged, this, [this] { m_searchTimer.start(); });
    connect(&m_searchTimer, &QTimer::timeout, this, [this] {
        m_model->view().setSearchText(m_search->text());
        refreshKeepingCurrent();
        emit filterApplied();
    });
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        m_searchTimer.stop();
        m_model->view().setSearchText(m_search->text());
        refreshKeepingCurrent();
        emit filterApplied();
    });

    connect(m_header, &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);
    m_header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_header, &QWidget::customContextMenuRequested, this,
            // A scroll area reports the position in its viewport.
            [this](const QPoint& pos) { openColumnChooser(m_header->viewport()->mapToGlobal(pos)); });
    // Filter cells are placed by column, so they must move with the horizontal scroll.
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, m_header,
            &GridHeader::placeFilterCells);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &DataGrid::onCurrentChanged);
    // Rows are about to be replaced, so the detail row is forgotten rather than resized.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_table->forgetDetailRow(); });
    // Columns fitted while the table had no rows are fitted again once rows come.
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::fitPendingColumns);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &DataGrid::fitPendingColumns);
    connect(m_header, &QHeaderView::sectionResized, this, [this](int logical) {
        // A column the user resizes leaves m_fitPending, so its width is kept and saved. fitColumn
        // and restoreLayout set m_sizing while they resize, so their own resizes do not count.
        if (!m_sizing && logical < m_model->records().columnCount())
            m_fitPending.remove(m_model->records().column(logical).name);
    });
    connect(m_table, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit recordDoubleClicked(m_model->recordAt(index.row())); });
    connect(m_table, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        const int record = m_model->recordAt(index.row());
        // The click is reported only when the row maps to a record.
        if (record >= 0) emit cellClicked(record, m_model->records().column(index.column()).name);
    });
    // The shortcut works only while the table or one of its children has focus, so several grids
    // in one window don't clash.
    auto* find = new QShortcut(QKeySequence::Find, m_table, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, &DataGrid::findDialog);
}

DataGrid::~DataGrid() = default;

bool DataGrid::open(const RecordSet::Source& source) {
    const bool ok = m_model->open(source);
    // The filter cells are rebuilt for the new columns, then filled with the view's stored
    // filters, with invalid ones marked. An open detail panel is opened again on the new current
    // row.
    m_header->rebuildFilterCells();
    for (int i = 0; i < m_model->records().columnCount(); ++i) {
        const QString name = m_model->records().column(i).name;
        m_header->filterCell(i)->setText(m_model->view().filter(name));
        m_header->setFilterInvalid(i, !m_model->view().isFilterValid(name));
    }
    if (m_detailOpen) setDetailPanelOpen(true);
    return ok;
}

void DataGrid::close() {
    m_model->close();
    m_header->rebuildFilterCells();
}

const RecordSet& DataGrid::records() const {
    return m_model->records();
}

const RecordView& DataGrid::view() const {
    return m_model->view();
}

bool DataGrid::isEmpty() const {
    return m_model->rowCount() == 0;
}

int DataGrid::rowCountInView() const {
    return m_model->rowCount();
}

bool DataGrid::fieldExists(const QString& field) const {
    return m_model->records().columnIndex(field) >= 0;
}

int DataGrid::logicalOf(const QString& field) const {
    return m_model->records().columnIndex(field);
}

int DataGrid::currentRecord() const {
    return m_model->recordAt(m_table->currentIndex().row());
}

void DataGrid::setCurrentRecord(int record) {
    // A record that is not in view leaves the current cell as it is.
    const int row = m_model->view().viewRowOf(record);
    if (row < 0) return;
    // The current column is kept. With no current cell, the first visible column in shown order is
    // used, or 0 when none is visible. In row mode the whole row is selected; otherwise only the
    // current index is set.
    int col = m_table->currentIndex().column();
    if (col < 0) {
        const std::vector<int> visible = visibleColumnsInOrder();
        col = visible.empty() ? 0 : visible.front();
    }
    const QModelIndex index = m_model->index(row, col);
    m_table->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect |
                   (m_rowMode ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
    m_table->scrollTo(index);
}

void DataGrid::goFirst() {
    if (m_model->rowCount() > 0) setCurrentRecord(m_model->recordAt(0));
}

QVariant DataGrid::currentValue(const QString& field) const {
    const int record = currentRecord();
    const int col = logicalOf(field);
    return record < 0 || col < 0 ? QVariant() : m_model->records().value(record, col);
}

QString DataGrid::currentText(const QString& field) const {
    const int record = currentRecord();
    const int col = logicalOf(field);
    return record < 0 || col < 0 ? QString() : m_model->records().displayText(record, col);
}

QByteArray DataGrid::currentBlob(const QString& field) const {
    const int record = currentRecord();
    const int col = logicalOf(field);
    return record < 0 || col < 0 ? QByteArray() : m_model->records().blob(record, col);
}

std::vector<int> DataGrid::selectedRecords() const {
    std::vector<int> rows;
    // In cell mode several cells of one row are selected, so the rows are sorted and made unique;
    // for example, cells in rows 3, 3 and 1 give the records of view rows 1 and 3, in that order.
    const QModelIndexList selected =
        m_rowMode ? m_table->selectionModel()->selectedRows() : m_table->selectionModel()->selectedIndexes();
    for (const QModelIndex& i : selected)
        rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<int> records;
    for (int r : rows)
        records.push_back(m_model->recordAt(r));
    return records;
}

std::vector<int> DataGrid::recordsInView() const {
    return m_model->view().rows();
}

void DataGrid::selectAllRows() {
    m_table->selectAll();
}

bool DataGrid::editCommand(EditCommand command) {
    // A registered handler takes the command first. Without one, only Copy and SelectAll are
    // handled here; false tells the caller to handle the command itself.
    const auto handler = m_editHandlers.find(command);
    if (handler != m_editHandlers.end() && handler->second) {
        handler->second();
        return true;
    }
    switch (command) {
    case EditCommand::Copy:
        copySelection();
        return true;
    case EditCommand::SelectAll:
        selectAll();
        return true;
    default:
        return false;
    }
}

void DataGrid::setEditHandler(EditCommand command, std::function<void()> handler) {
    m_editHandlers[command] = std::move(handler);
}

void DataGrid::copySelection() const {
    const int columnCount = m_model->columnCount();
    // Per view row the selected logical columns; whole rows are common, so they are kept as such.
    std::map<int, std::vector<bool>> picked;
    const auto pick = [&](int row, int left, int right) {
        std::vector<bool>& cols = picked[row];
        if (cols.empty()) cols.assign(size_t(columnCount), false);
        for (int c = left; c <= right; ++c)
            cols[size_t(c)] = true;
    };
    for (const QItemSelectionRange& range : m_table->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            pick(row, range.left(), range.right());
    const QModelIndex current = m_table->currentIndex();
    // With nothing selected, the current cell alone is copied.
    if (picked.empty() && current.isValid()) pick(current.row(), current.column(), current.column());
    if (picked.empty()) return;

    // The copied columns are all those selected in any row, in shown order, and hidden columns are
    // left out. A cell not selected in its row is copied as an empty string so every line has the
    // same width. For example, A and B selected in row 2 and only B in row 5 gives the lines "a2,
    // b2" and ", b5".
    std::vector<bool> used(size_t(columnCount), false);
    for (const auto& [row, cols] : picked)
        for (int c = 0; c < columnCount; ++c)
            if (cols[size_t(c)]) used[size_t(c)] = true;
    std::vector<int> columns;
    for (int c : visibleColumnsInOrder())
        if (used[size_t(c)]) columns.push_back(c);
    const RecordSet& rs = m_model->records();
    CellBlock block;
    for (const auto& [row, cols] : picked) {
        const int record = m_model->recordAt(row);
        if (record < 0) continue;
        QStringList line;
        for (int c : columns)
            line.append(cols[size_t(c)] ? rs.displayText(record, c) : QString());
        block.append(line);
    }
    QApplication::clipboard()->setText(cellBlockToText(block));
}

void DataGrid::selectAll() {
    // The model loads rows lazily, so every row is fetched first; otherwise Select All would miss
    // rows not yet loaded.
    while (m_model->canFetchMore({}))
        m_model->fetchMore({});
    m_table->selectAll();
}

bool DataGrid::setValue(int record, const QString& field, const QVariant& value) {
    return m_model->setRecordValue(record, logicalOf(field), value);
}

bool DataGrid::setMarks(bool on, const QString& field) {
    const int col = logicalOf(field);
    if (col < 0) return false;
    // Every record in view gets the mark, whether or not it is selected.
    return m_model->setRecordValues(m_model->view().rows(), col, QVariant(on));
}

bool DataGrid::deleteRecords(const std::vector<int>& records) {
    const bool ok = m_model->deleteRecords(records);
    // The current row may have been among the deleted ones, so the first row in view becomes
    // current.
    goFirst();
    return ok;
}

QString DataGrid::filterText(const QString& field) const {
    const int col = logicalOf(field);
    // A filter cell can hold typed text that is not applied yet, and that text takes precedence
    // over the view's stored filter.
    if (col >= 0 && m_header->filterCell(col)) return m_header->filterCell(col)->text();
    return m_model->view().filter(field);
}

void DataGrid::setFilterText(const QString& field, const QString& text) {
    const int col = logicalOf(field);
    // With a filter cell, only the cell changes, and the filter takes effect at the next
    // applyFilter(). Without one, the text goes straight into the view.
    if (col >= 0 && m_header->filterCell(col))
        m_header->filterCell(col)->setText(text);
    else
        m_model->view().setFilter(field, text);
}

void DataGrid::clearFilterTexts() {
    m_model->view().clearFilters();
    for (int i = 0; i < m_model->records().columnCount(); ++i)
        if (QLineEdit* cell = m_header->filterCell(i)) cell->clear();
}

void DataGrid::applyFilter() {
    // The timer is stopped so that a pending timeout does not apply the same filter a second time.
    m_filterTimer.stop();
    for (int i = 0; i < m_model->records().columnCount(); ++i) {
        QLineEdit* cell = m_header->filterCell(i);
        if (!cell) continue;
        const QString name = m_model->records().column(i).name;
        // Each column's filter is set from its cell, and the view's answer marks cells whose text
        // is not a valid filter.
        const bool valid = m_model->view().setFilter(name, cell->text());
        m_header->setFilterInvalid(i, !valid);
    }
    refreshKeepingCurrent();
    emit filterApplied();
}

bool DataGrid::isFilterValid(const QString& field) const {
    return m_model->view().isFilterValid(field);
}

void DataGrid::setSearchText(const QString& text) {
    // Signals are blocked so setting the text does not start the debounce timer; the search is
    // applied at once, and unlike typing it emits no filterApplied.
    m_search->blockSignals(true);
    m_search->setText(text);
    m_search->blockSignals(false);
    m_searchTimer.stop();
    m_model->view().setSearchText(text);
    refreshKeepingCurrent();
}

QString DataGrid::searchText() const {
    return m_model->view().searchText();
}

QList<SortKey> DataGrid::sortKeys() const {
    return m_model->view().sortKeys();
}

void DataGrid::setSortKeys(const QList<SortKey>& keys) {
    m_model->view().setSortKeys(keys);
    refreshKeepingCurrent();
    // The header is repainted so the sort markers and numbers follow the new keys.
    m_header->viewport()->update();
}

int DataGrid::sortMarker(const QString& field) const {
    return m_model->view().sortMarker(field);
}

int DataGrid::sortIndex(const QString& field) const {
    return m_model->view().sortIndex(field);
}

QList<ColumnFilterState> DataGrid::filterState() const {
    QList<ColumnFilterState> states;
    // States come in the header's visual order, with each column's filter text and sort position.
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        const QString name = m_model->records().column(logical).name;
        states.append({name, filterText(name), sortMarker(name), sortIndex(name)});
    }
    return states;
}

void DataGrid::setFilterState(const QList<ColumnFilterState>& states) {
    // All filters are cleared first, so columns missing from `states` end up unfiltered. The texts
    // go into the cells, and applyFilter() then reads them back into the view.
    clearFilterTexts();
    for (const ColumnFilterState& s : states)
        setFilterText(s.field, s.filter);
    m_model->view().setSortState(states);
    applyFilter();
    m_header->viewport()->update();
}

void DataGrid::titleClicked(int logical) {
    if (logical < 0 || logical >= m_model->records().columnCount()) return;
    const QString name = m_model->records().column(logical).name;
    QList<SortKey> keys = m_model->view().sortKeys();
    // With Ctrl held, the column's direction is flipped or the column is added as a new ascending
    // key. A plain click on the only key flips it; any other plain click makes the column the only
    // key, ascending. For example, keys [A, B] with a plain click on A give [A ascending].
    const bool add = QApplication::keyboardModifiers() & Qt::ControlModifier;
    auto it = std::find_if(keys.begin(), keys.end(), [&](const SortKey& k) { return k.column == name; });
    if (add) {
        if (it != keys.end())
            it->descending = !it->descending;
        else
            keys.append({name, false});
    } else if (keys.size() == 1 && it != keys.end()) {
        it->descending = !it->descending;
    } else {
        keys = {{name, false}};
    }
    setSortKeys(keys);
}

void DataGrid::refreshKeepingCurrent() {
    // The current record is read before the refresh, since the refresh changes what each view row
    // holds; when that record has left the view, the first row becomes current.
    const int record = currentRecord();
    m_model->refreshView();
    if (record >= 0 && m_model->view().viewRowOf(record) >= 0)
        setCurrentRecord(record);
    else
        goFirst();
}

void DataGrid::onCurrentChanged() {
    const int record = currentRecord();
    // While the panel is open it moves to the new current row; detailPanelOpened is emitted only
    // when that row maps to a record.
    if (m_detailOpen) {
        const int row = m_table->currentIndex().row();
        if (row != m_table->detailRow()) {
            m_table->openDetail(row);
            if (record >= 0) emit detailPanelOpened(record);
        }
    }
    emit currentRecordChanged(record);
}

std::vector<int> DataGrid::visibleColumnsInOrder() const {
    std::vector<int> columns;
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        if (!m_header->isSectionHidden(logical)) columns.push_back(logical);
    }
    return columns;
}

void DataGrid::setColumnVisible(const QString& field, bool visible) {
    const int col = logicalOf(field);
    if (col >= 0) m_header->setSectionHidden(col, !visible);
    // A column that is shown may still be waiting for a fit. The filter cells are placed again
    // because the column positions have moved.
    if (visible) fitPendingColumns();
    m_header->placeFilterCells();
}

bool DataGrid::hideEmptyColumns() {
    const RecordSet& rs = m_model->records();
    const std::vector<int>& rows = m_model->view().rows();
    bool any = false;
    for (int c : visibleColumnsInOrder()) {
        // A column counts as empty when every row in view is null or shows only blanks. With no
        // rows in view, all_of over an empty range is true, so every visible column counts as
        // empty.
        const bool empty = std::all_of(rows.begin(), rows.end(), [&](int r) {
            return rs.value(r, c).isNull() || rs.displayText(r, c).trimmed().isEmpty();
        });
        if (!empty) continue;
        m_header->setSectionHidden(c, true);
        any = true;
    }
    m_header->placeFilterCells();
    return any;
}

void DataGrid::openColumnChooser(const QPoint& globalPos) {
    // A grid with no columns opens no chooser; an opened chooser deletes itself when it closes.
    if (m_model->records().columnCount() == 0) return;
    auto* chooser = new ColumnChooser(this);
    chooser->popup(globalPos);
}

void DataGrid::moveColumn(const QString& field, int visualPosition) {
    const int col = logicalOf(field);
    if (col >= 0) m_header->moveSection(m_header->visualIndex(col), visualPosition);
}

void DataGrid::setColumnWidth(const QString& field, int width) {
    const int col = logicalOf(field);
    if (col >= 0) m_header->resizeSection(col, width);
}

int DataGrid::columnWidth(const QString& field) const {
    const int col = logicalOf(field);
    return col >= 0 ? m_header->sectionSize(col) : 0;
}

int DataGrid::autoFitWidth(const QString& text, bool title) const {
    // The measured text plus 5 pixels, plus the room the style keeps around a cell's text so
    // that a fitted text is shown whole.
    const QFontMetrics fm(title ? m_header->font() : m_table->font());
    const int padding =
        title ? 2 * m_header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_header)
              : 2 * (m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 1);
    // A title also keeps room for its sort marker.
    return fm.horizontalAdvance(text.trimmed()) + 5 + padding + (title ? GridHeader::markerRoom() : 0);
}

void DataGrid::fitColumn(int logical, int rows) {
    const RecordSet& rs = m_model->records();
    const int count = m_model->rowCount();
    // The first `rows` rows are measured, then the last `rows` rows, with no row measured twice.
    // For example, with rows = 50 and 1000 rows it measures 0..49 and 950..999, and with 80 rows
    // it measures 0..79 once. With rows = 0 only the title counts. Bool columns take the check box
    // width plus 10.
    const int n = std::min(rows, count);
    const int checkWidth = m_table->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_table) + 10;
    int width = autoFitWidth(rs.column(logical).name, true);
    const auto measure = [&](int r) {
        const int rec = m_model->recordAt(r);
        const int w =
            rs.column(logical).isBool ? checkWidth : autoFitWidth(rs.displayText(rec, logical), false);
        width = std::max(width, w);
    };
    // The first rows, and the last ones as well: ids and counters grow down the table.
    for (int r = 0; r < n; ++r)
        measure(r);
    for (int r = std::max(n, count - rows); r < count; ++r)
        measure(r);
    // m_sizing is set so the sectionResized handler does not treat this resize as the user's and
    // drop the column from m_fitPending.
    const QScopedValueRollback sizing(m_sizing, true);
    m_header->resizeSection(logical, width);
}

void DataGrid::autoFitColumns(int rows) {
    const RecordSet& rs = m_model->records();
    // With no rows, every column is fitted to its title alone and left pending.
    m_fitPending.clear();
    for (int c = 0; c < rs.columnCount(); ++c) {
        fitColumn(c, rows);
        // Fitted to the title alone: fitted again with the first rows.
        if (m_model->rowCount() == 0) m_fitPending.insert(rs.column(c).name);
    }
}

void DataGrid::fitPendingColumns() {
    if (m_fitPending.isEmpty() || m_model->rowCount() == 0) return;
    const RecordSet& rs = m_model->records();
    for (int c = 0; c < rs.columnCount(); ++c)
        if (!m_header->isSectionHidden(c) && m_fitPending.remove(rs.column(c).name)) fitColumn(c, kFitRows);
    m_header->placeFilterCells();
}

bool DataGrid::saveLayout(const QString& file, const QString& section) const {
    GridLayoutData layout;
    layout.rowHeight = m_table->verticalHeader()->defaultSectionSize();
    const RecordSet& rs = m_model->records();
    for (int c = 0; c < rs.columnCount(); ++c) {
        const QString name = rs.column(c).name;
        GridColumnLayout col;
        col.field = name;
        col.position = m_header->visualIndex(c);
        col.visible = !m_header->isSectionHidden(c);
        // 0: no stored width, the column is fitted to the rows it shows.
        col.width = col.visible && !m_fitPending.contains(name) ? m_header->sectionSize(c) : 0;
        col.sortMarker = sortMarker(name);
        col.sortIndex = sortIndex(name);
        layout.columns.append(col);
    }
    return saveGridLayout(file, section, layout);
}

bool DataGrid::restoreLayout(const QString& file, const QString& section) {
    GridLayoutData layout;
    // When the layout can't be loaded, the grid is left as it is and false is returned.
    if (!loadGridLayout(file, section, layout)) return false;
    QList<GridColumnLayout> columns;
    // Fields the RecordSet no longer has are dropped. The stable sort keeps the stored order for
    // equal positions, and the listed columns take visual places 0, 1, 2 and so on, while other
    // columns follow.
    for (const GridColumnLayout& c : layout.columns)
        if (logicalOf(c.field) >= 0) columns.append(c);
    std::stable_sort(
        columns.begin(), columns.end(),
        [](const GridColumnLayout& a, const GridColumnLayout& b) { return a.position < b.position; });
    int visual = 0;
    // Every column starts as pending, and only the columns given a stored width leave that set.
    m_fitPending.clear();
    for (const QString& name : m_model->records().columnNames())
        m_fitPending.insert(name);
    for (const GridColumnLayout& c : columns) {
        const int logical = logicalOf(c.field);
        m_header->moveSection(m_header->visualIndex(logical), visual++);
        m_header->setSectionHidden(logical, !c.visible);
        if (c.width <= 0) continue;
        const QScopedValueRollback sizing(m_sizing, true);
        m_header->resizeSection(logical, c.width);
        m_fitPending.remove(c.field);
    }
    // Columns the layout gives no width (new ones among them) start at their title's width.
    for (int c = 0; c < m_model->records().columnCount(); ++c)
        if (m_fitPending.contains(m_model->records().column(c).name)) fitColumn(c, 0);
    if (layout.rowHeight > 0) m_table->verticalHeader()->setDefaultSectionSize(layout.rowHeight);
    // Only the sort order comes from the layout: the filters are passed as empty strings.
    QList<ColumnFilterState> sort;
    for (const GridColumnLayout& c : columns)
        sort.append({c.field, QString(), c.sortMarker, c.sortIndex});
    m_model->view().setSortState(sort);
    refreshKeepingCurrent();
    // Pending columns were fitted to their titles; once there are rows, they are fitted to the
    // rows too.
    fitPendingColumns();
    m_header->placeFilterCells();
    m_header->viewport()->update();
    return true;
}

bool DataGrid::exportTo(ExportFormat format, const QString& path, QString* error) const {
    std::vector<int> columns, widths;
    // Columns are exported in shown order with their current widths, visible ones only and without
    // blob columns; rows come in view order.
    for (int c : visibleColumnsInOrder()) {
        if (m_model->records().column(c).isBlob) continue;
        columns.push_back(c);
        widths.push_back(m_table->columnWidth(c));
    }
    RecordSetExportTable table(m_model->records(), m_model->view().rows(), columns);
    table.setColumnWidths(std::move(widths));
    return exportToFile(format, table, path, error);
}

void DataGrid::applyTexts() {
    m_search->setPlaceholderText(MessageText("msgsearch"));
    for (int i = 0; i < m_model->records().columnCount(); ++i)
        m_header->setFilterInvalid(i, !m_model->view().isFilterValid(m_model->records().column(i).name));
}

// Row mode selects whole rows and allows no editing. Cell mode selects single cells and starts
// editing on a click on a selected cell, on the edit key or on any typed key. The mode also
// changes how setCurrentRecord selects and whether Delete is taken by eventFilter.
void DataGrid::setRowSelectMode(bool rows) {
    m_rowMode = rows;
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setSelectionBehavior(rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    m_table->setEditTriggers(rows ? QAbstractItemView::NoEditTriggers
                                  : QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                                        QAbstractItemView::AnyKeyPressed);
}

void DataGrid::setEditableColumns(const QSet<QString>& fields) {
    m_model->setEditableColumns(fields, false);
}

void DataGrid::setAllColumnsEditable(bool all) {
    m_model->setEditableColumns({}, all);
}

void DataGrid::setFilterRowVisible(bool visible) {
    m_header->setFilterRowVisible(visible);
}

void DataGrid::setSearchBoxVisible(bool visible) {
    m_search->setVisible(visible);
}

DetailPanel* DataGrid::detailPanel() const {
    return m_table->panel();
}

void DataGrid::setDetailPanelOpen(bool open) {
    // The flag is kept so that open() and onCurrentChanged open the panel again on the current
    // row.
    m_detailOpen = open;
    if (!open) {
        m_table->closeDetail();
        return;
    }
    const int row = m_table->currentIndex().row();
    m_table->openDetail(row);
    if (row >= 0) emit detailPanelOpened(m_model->recordAt(row));
}

bool DataGrid::findNext(const QString& text) {
    if (text.isEmpty() || m_model->rowCount() == 0) return false;
    const RecordSet& rs = m_model->records();
    const std::vector<int> columns = visibleColumnsInOrder();
    const int rows = m_model->rowCount();
    // The search starts at the row after the current one and wraps around, so the current row is
    // checked last. For example, with 10 rows and row 7 current, the order is 8, 9, 0, ... 7. With
    // no current row, row 1 is checked first and row 0 last. Only visible columns are searched,
    // ignoring case.
    const int start = std::max(0, m_table->currentIndex().row());
    for (int step = 1; step <= rows; ++step) {
        const int row = (start + step) % rows;
        const int rec = m_model->recordAt(row);
        for (int c : columns) {
            if (rs.displayText(rec, c).contains(text, Qt::CaseInsensitive)) {
                setCurrentRecord(rec);
                return true;
            }
        }
    }
    return false;
}

void DataGrid::findDialog() {
    // The last search text is offered again; cancelling the dialog does nothing.
    QString text = m_lastFind;
    if (!dialogs().inputText(this, MessageText("msgfind"), MessageText("msgfindtext"), text)) return;
    m_lastFind = text;
    findNext(text);
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_table) {
        // In row mode Delete is consumed and reported as a signal. In cell mode it reaches the
        // table. Key releases are reported but still passed on.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
            m_rowMode) {
            emit deleteKeyPressed();
            return true;
        }
        if (event->type() == QEvent::KeyRelease) emit keyReleased();
    }
    return QWidget::eventFilter(watched, event);
}

QTableView* DataGrid::tableView() const {
    return m_table;
}

GridHeader* DataGrid::header() const {
    return m_header;
}

} // namespace qvx
