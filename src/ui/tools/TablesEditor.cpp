#include "ui/tools/TablesEditor.h"

#include "core/base/AppState.h"
#include "core/i18n/MainTexts.h"
#include "core/settings/AppSettings.h"
#include "core/table/BaseTables.h"
#include "core/table/CellClipboard.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/Dialogs.h"
#include "ui/app/NamedButton.h"
#include "ui/grid/DataGrid.h"
#include "ui/tools/TablesEditorControls.h"
#include "ui/tools/TablesEditorTexts.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace qvx {

namespace {} // namespace

TablesEditor::TablesEditor(QWidget* parent)
    : MdiChild(QStringLiteral("TMDIChildBase"), parent) {
    using C = TablesEditorControls;
    m_panel = new QWidget(this);
    m_panel->setObjectName(QLatin1String(C::panel));
    m_grid = new DataGrid(m_panel);
    m_grid->setObjectName(QLatin1String(C::grid));
    m_grid->setFilterRowVisible(true);
    m_grid->setSearchBoxVisible(true);

    m_tableLabel = new QLabel(m_panel);
    m_tableLabel->setObjectName(QLatin1String(C::tableLabel));
    m_tableBox = new QComboBox(m_panel);
    m_tableBox->setObjectName(QLatin1String(C::tables));
    m_tableBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_deleteButton = namedButton(C::deleteRows, QString(), m_panel);
    m_deleteAllButton = namedButton(C::deleteAllRows, QString(), m_panel);
    m_alignButton = namedButton(C::alignColumns, QString(), m_panel);
    QPushButton* markAllButton = namedButton(C::markAll, QStringLiteral("[ + ]"), m_panel);
    QPushButton* unmarkAllButton = namedButton(C::unmarkAll, QStringLiteral("[ - ]"), m_panel);

    auto* row = new QHBoxLayout;
    row->addWidget(m_tableLabel);
    row->addWidget(m_tableBox);
    row->addWidget(m_deleteButton);
    row->addWidget(m_deleteAllButton);
    row->addWidget(m_alignButton);
    row->addWidget(markAllButton);
    row->addWidget(unmarkAllButton);
    row->addStretch(1);
    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(m_grid, 1);
    panelLayout->addLayout(row);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    resize(760, 460);

    connect(m_tableBox, &QComboBox::currentIndexChanged, this, &TablesEditor::tableChosen);
    connect(m_deleteButton, &QPushButton::clicked, this, &TablesEditor::deleteRows);
    connect(m_deleteAllButton, &QPushButton::clicked, this, &TablesEditor::deleteAllRows);
    connect(m_alignButton, &QPushButton::clicked, this, &TablesEditor::alignColumns);
    connect(markAllButton, &QPushButton::clicked, this, [this] { markAll(true); });
    connect(unmarkAllButton, &QPushButton::clicked, this, [this] { markAll(false); });
    connect(m_grid, &DataGrid::recordDoubleClicked, this, &TablesEditor::toggleFieldMode);
    connect(m_grid, &DataGrid::deleteKeyPressed, this, [this] {
        if (confirmDelete()) deleteSelected();
    });

    // The main window's Edit commands reach the grid; cut and paste change this table.
    m_grid->setEditHandler(EditCommand::Cut, [this] { cutSelection(); });
    m_grid->setEditHandler(EditCommand::Paste, [this] { pasteClipboard(); });
}

WindowKind TablesEditor::windowKind() {
    return {QStringLiteral("TMDIChildBase"), true, false, [] { return new TablesEditor; }};
}

LangTable TablesEditor::langTable() const {
    return tablesEditorTexts();
}

void TablesEditor::FormChangeLanguage() {
    const LangPack pack = LangPack::current();
    const LangTable texts = tablesEditorTexts();
    setWindowTitle(pack.text(texts, "Base.Caption"));
    m_tableLabel->setText(pack.text(texts, "Base.Label1"));
    m_deleteButton->setText(pack.text(texts, "Base.Button1"));
    m_deleteAllButton->setText(pack.text(texts, "Base.Button4"));
    m_alignButton->setText(pack.text(texts, "Base.Button5"));
    m_filling = true;
    m_tableBox->clear();
    for (int i = 0; i < kBaseTableCount; ++i)
        m_tableBox->addItem(pack.text(texts, tableBoxTextKey(i)));
    m_filling = false;
    const int stored = ApplyBaseIndexRule(app().SettingsFile);
    // Once a table is loaded the box keeps naming it, even when the stored choice was edited
    // meanwhile (in this very window, say): box and grid must never disagree.
    showTableChoice(isBaseTableIndex(m_current) ? m_current : stored);
    m_grid->applyTexts();
}

void TablesEditor::showTableChoice(int index) {
    m_filling = true;
    m_tableBox->setCurrentIndex(index);
    m_filling = false;
}

void TablesEditor::FormActivate() {
    m_panel->hide();
    const int index = ApplyBaseIndexRule(app().SettingsFile);
    showTableChoice(index);
    // The window opens in the mode it was left in.
    m_fieldEdit = AppSettings().tablesEditorFieldMode();
    loadTable(index);
    m_panel->show();
}

bool TablesEditor::FormClose() {
    if (!isActivated()) return true;
    BusyCursorScope busy;
    commitPendingEdit();
    saveTableLayout(m_current);
    if (isBaseTableIndex(m_current)) AppSettings().setTablesEditorIndex(m_current);
    m_grid->close();
    return true;
}

// Loads the table of box line `index` and gives it its own layout.
void TablesEditor::loadTable(int index) {
    BusyCursorScope busy;
    m_grid->close();
    m_current = index;
    const RecordSet::Source source = baseTableSource(index);
    // Without its database the table stays empty: showing the table left before under the new
    // name would invite edits to the wrong rows.
    if (source.dbFile.isEmpty() || !QFileInfo(source.dbFile).isFile()) return;
    m_grid->open(source); // a failing statement shows the database error box
    applyGridMode();
    restoreTableLayout();
}

void TablesEditor::restoreTableLayout() {
    const ProjectPaths project = ProjectPaths::current();
    const bool restored = project.isSet() && m_grid->restoreLayout(baseLayoutFile(project, m_current),
                                                                   baseLayoutSection(m_current));
    if (!restored) m_grid->autoFitColumns(20);
}

void TablesEditor::saveTableLayout(int index) {
    const ProjectPaths project = ProjectPaths::current();
    // A table that could not be loaded has no layout to keep: its stored one stays.
    if (!project.isSet() || !isBaseTableIndex(index) || !m_grid->records().isOpen()) return;
    m_grid->saveLayout(baseLayoutFile(project, index), baseLayoutSection(index));
    RecordBaseLayoutFile(project, index);
}

void TablesEditor::tableChosen(int index) {
    if (m_filling || !isBaseTableIndex(index) || !isActivated()) return;
    commitPendingEdit();
    saveTableLayout(m_current);
    AppSettings().setTablesEditorIndex(index);
    loadTable(index);
}

void TablesEditor::applyGridMode() {
    m_grid->setRowSelectMode(!m_fieldEdit);
    if (m_fieldEdit)
        m_grid->setEditableColumns(baseEditableColumns(m_grid->records()));
    else
        m_grid->setEditableColumns({});
}

void TablesEditor::toggleFieldMode() {
    m_fieldEdit = !m_fieldEdit;
    AppSettings().setTablesEditorFieldMode(m_fieldEdit);
    applyGridMode();
}

bool TablesEditor::confirmDelete() {
    return dialogs().message(this, MessageText("headerapp"), MessageText("msgconfirm"),
                             Dialogs::Icon::Question, Dialogs::Buttons::OkCancel) == Dialogs::Answer::Ok;
}

// A failing delete is reported by the record set and leaves the table as it was.
void TablesEditor::deleteSelected() {
    const std::vector<int> records = m_grid->selectedRecords();
    if (!records.empty()) m_grid->deleteRecords(records);
}

void TablesEditor::deleteRows() {
    if (!confirmDelete()) return;
    BusyCursorScope busy;
    deleteSelected();
}

void TablesEditor::deleteAllRows() {
    if (!confirmDelete()) return;
    BusyCursorScope busy;
    fetchAllRows();
    m_grid->selectAllRows();
    const std::vector<int> records = m_grid->recordsInView();
    if (!records.empty()) m_grid->deleteRecords(records);
}

void TablesEditor::alignColumns() {
    m_grid->autoFitColumns(20);
    saveTableLayout(m_current);
}

// Every row in view at once, in one transaction; a table without `Selected` is left alone.
void TablesEditor::markAll(bool on) {
    m_panel->setEnabled(false);
    fetchAllRows();
    m_grid->setMarks(on);
    m_panel->setEnabled(true);
}

// A table loaded page by page has rows not fetched yet; "all rows" must include them.
void TablesEditor::fetchAllRows() {
    QAbstractItemModel* model = m_grid->tableView()->model();
    while (model->canFetchMore({}))
        model->fetchMore({});
}

void TablesEditor::commitPendingEdit() {
    QTableView* view = m_grid->tableView();
    // An open cell editor is the view's widget for the current cell.
    if (QWidget* editor = view->indexWidget(view->currentIndex())) {
        emit view->itemDelegate()->commitData(editor);
        emit view->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TablesEditor::copySelection() {
    m_grid->copySelection();
}

// Row mode: the rows go to the clipboard and then, confirmed, out of the table. Field mode:
// the cells go to the clipboard and are emptied.
void TablesEditor::cutSelection() {
    copySelection();
    if (!m_fieldEdit) {
        if (confirmDelete()) deleteSelected();
        return;
    }
    const std::vector<int> inView = m_grid->recordsInView();
    const QModelIndexList selected = m_grid->tableView()->selectionModel()->selectedIndexes();
    for (const QModelIndex& i : selected) {
        const QString field = m_grid->records().column(i.column()).name;
        if (!isBaseEditableColumn(field) || !m_grid->records().column(i.column()).writable) continue;
        if (!m_grid->setValue(inView[size_t(i.row())], field, QVariant())) return;
    }
}

// Field mode only: the clipboard's block goes into the cells from the current one to the right
// and down. Rows cannot be added here, so row mode ignores the key.
void TablesEditor::pasteClipboard() {
    if (!m_fieldEdit) return;
    const QModelIndex current = m_grid->tableView()->currentIndex();
    if (!current.isValid()) return;
    const std::vector<int> columns = m_grid->visibleColumnsInOrder();
    const auto at = std::find(columns.begin(), columns.end(), current.column());
    if (at == columns.end()) return;
    const RecordSet& rs = m_grid->records();
    const std::vector<int> inView = m_grid->recordsInView();
    const auto writes = planPaste(textToCellBlock(QApplication::clipboard()->text()), current.row(),
                                  int(inView.size()), int(at - columns.begin()), columns, [&](int c) {
                                      return isBaseEditableColumn(rs.column(c).name) && rs.column(c).writable;
                                  });
    BusyCursorScope busy;
    for (const CellWrite& w : writes)
        if (!m_grid->setValue(inView[size_t(w.viewRow)], rs.column(w.column).name, w.text)) return;
}

void TablesEditor::selectAll() {
    m_grid->selectAll();
}

} // namespace qvx
