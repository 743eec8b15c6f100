/*
 * Drives the browser window that both kinds share. The constructor connects each button, the
 * chart's save requests and the grid's signals to handlers. FormActivate reads the kind's stored
 * flags, format and paths into KindState, which is shared by every window with the same class
 * name. FormOpen then loads the table with SelectData and either restores the views for the
 * current record or falls back to the data window alone. Most commands end with ShowWindows, which
 * applies arrangeView's decision, and ShowDetails, which fills the note, settings and picture.
 * Filter state and layout are stored only once columns have loaded, and m_importing and m_loaded
 * keep handlers quiet during an import or a load.
 */
#include "ui/reports/BrowserWindow.h"

#include "core/base/AppState.h"
#include "core/i18n/MainTexts.h"
#include "core/project/ProjectDb.h"
#include "core/settings/AppSettings.h"
#include "core/settings/ProjectSettings.h"
#include "core/table/BrowserStatement.h"
#include "core/table/FilterState.h"
#include "core/table/SetFiles.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/Dialogs.h"
#include "ui/chart/ChartPanel.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/DetailPanel.h"
#include "ui/reports/BrowserAnalysisCommands.h"
#include "ui/reports/BrowserSettings.h"
#include "ui/reports/ChartView.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace qvx {

namespace {

// The section under which the grid's column layout is saved to and restored from the layout file.
const QString kGridSection = QStringLiteral("Grid");

QString projectFile() {
    return app().ProjectFile;
}

QString projectFolder() {
    return app().projectFolder();
}

} // namespace

// Returns the state shared by every window of this class name. The first call for a name
// default-constructs it, and m_state keeps the returned reference.
BrowserWindow::KindState& BrowserWindow::kindState(const QString& className) {
    static QHash<QString, KindState> states;
    return states[className];
}

// Members are initialised in declaration order, so m_ui must stay declared before m_exports and
// m_grouping, which receive its widgets.
BrowserWindow::BrowserWindow(const BrowserKind& kind, QWidget* parent)
    : MdiChild(kind.className, parent)
    , m_kind(kind)
    , m_state(kindState(kind.className))
    , m_ui(this, kind)
    , m_exports(this, kind, m_ui.grid)
    , m_grouping(*this, m_ui.mainArea, m_ui.buttons.group) {
    connectCommands();
    connectGrid();
    new BrowserAnalysisCommands(this);
    resize(1000, 700);
}

void BrowserWindow::connectCommands() {
    const BrowserButtons& b = m_ui.buttons;
    // A handler is connected only when the layout supplied that button, so a command the kind
    // lacks leaves a null pointer and no connection.
    auto on = [this](QPushButton* button, auto handler) {
        if (button) connect(button, &QPushButton::clicked, this, handler);
    };
    on(b.hideData, [this] { setDataFlag(false); });
    on(b.showData, [this] { setDataFlag(true); });
    on(b.hideScreen, [this] { setScreenFlag(false); });
    on(b.showScreen, [this] { setScreenFlag(true); });
    on(b.markAll, [this] { markAll(true); });
    on(b.unmarkAll, [this] { markAll(false); });
    on(b.deleteRows, &BrowserWindow::deleteSelection);
    on(b.reload, &BrowserWindow::reload);
    on(b.align, &BrowserWindow::align);
    // Each save command comes as a Quick and AskName pair that builds the same payload; only the
    // save mode decides whether a name is asked for.
    on(b.saveFilter, [this] { m_exports.save(m_exports.filterFile(filterLines()), SaveMode::Quick); });
    on(b.saveFilterAs, [this] { m_exports.save(m_exports.filterFile(filterLines()), SaveMode::AskName); });
    on(b.loadFilter, &BrowserWindow::loadFilter);
    on(b.clearFilter, &BrowserWindow::clearFilter);
    // The table export uses the format index kept in KindState, which onFormatChanged updates and
    // FormActivate restores.
    on(b.saveTable, [this] { m_exports.save(m_exports.table(m_state.format), SaveMode::Quick); });
    on(b.saveTableAs, [this] { m_exports.save(m_exports.table(m_state.format), SaveMode::AskName); });
    on(b.saveSet, [this] { m_exports.save(m_exports.recordSet(), SaveMode::Quick); });
    on(b.saveSetAs, [this] { m_exports.save(m_exports.recordSet(), SaveMode::AskName); });
    on(b.saveGif, [this] { m_exports.save(m_exports.recordGif(), SaveMode::Quick); });
    on(b.saveGifAs, [this] { m_exports.save(m_exports.recordGif(), SaveMode::AskName); });
    on(b.saveAllSets, [this] { m_exports.saveAllSets(); });
    on(b.compare, &BrowserWindow::compare);
    on(b.compareSave,
       [this] { m_exports.save(m_exports.comparison(m_ui.compareBox->toPlainText()), SaveMode::Quick); });
    on(b.compareSaveAs,
       [this] { m_exports.save(m_exports.comparison(m_ui.compareBox->toPlainText()), SaveMode::AskName); });
    on(b.compareClose, &BrowserWindow::closeCompare);
    on(b.group, [this] { m_grouping.toggle(); });
    on(b.add, [this] { addCommand(); });
    on(b.importCancel, [this] { cancelImport(); });
    connect(m_ui.chart, &ChartPanel::saveRequested, this,
            [this] { m_exports.save(m_exports.chartPicture(m_ui.chart), SaveMode::Quick); });
    connect(m_ui.chart, &ChartPanel::saveAsRequested, this,
            [this] { m_exports.save(m_exports.chartPicture(m_ui.chart), SaveMode::AskName); });
    // FormActivate blocks this signal while it restores the stored index, so restoring does not
    // write the index back.
    connect(m_ui.formats, &QComboBox::currentIndexChanged, this, &BrowserWindow::onFormatChanged);
    connect(m_ui.note, &QLineEdit::textChanged, this, &BrowserWindow::onNoteChanged);
}

void BrowserWindow::connectGrid() {
    DataGrid* grid = m_ui.grid;
    // Clicks, record moves, key releases on a non-empty grid and an opened detail panel all
    // refresh the views from the current record.
    connect(grid, &DataGrid::cellClicked, this, [this] { ShowDetails(); });
    connect(grid, &DataGrid::currentRecordChanged, this, [this] { ShowDetails(); });
    connect(grid, &DataGrid::keyReleased, this, [this] {
        if (!m_ui.grid->isEmpty()) ShowDetails();
    });
    connect(grid, &DataGrid::detailPanelOpened, this, [this] { ShowDetails(); });
    connect(grid, &DataGrid::recordDoubleClicked, this, [this] { m_grouping.withPartners(); });
    connect(grid, &DataGrid::deleteKeyPressed, this, &BrowserWindow::deleteSelection);
    // A click on a row's indicator opens or closes its detail panel (chart and settings).
    connect(grid->tableView()->verticalHeader(), &QHeaderView::sectionClicked, this,
            [this] { m_ui.grid->setDetailPanelOpen(!m_ui.grid->isDetailPanelOpen()); });
}

// --- Texts ---------------------------------------------------------------------------------------

void BrowserWindow::FormChangeLanguage() {
    applyTexts();
    m_grouping.updateCaption();
    m_ui.grid->applyTexts();
    // Chart texts are looked up under "<section>.<key>", the same prefix applyTexts uses, so each
    // kind keeps its own chart texts.
    m_ui.chart->changeLanguage([this](const char* key) {
        return text((m_kind.section + QLatin1Char('.') + QLatin1String(key)).toLatin1());
    });
    // Button widths are refitted last, once every caption holds its new text.
    m_ui.fitButtonsToTexts();
}

void BrowserWindow::applyTexts() {
    // "<section>.<objectName>" is a control's caption, "<section>.<objectName>.Hint" its tooltip.
    const LangPack pack = LangPack::current();
    const QString prefix = m_kind.section + QLatin1Char('.');
    for (const LangText& row : langTable()) {
        QString name = QString::fromLatin1(row.key);
        // Example: with section "Reports", the key "Reports.GridPanel1.Hint" becomes
        // "GridPanel1.Hint"; the ".Hint" ending marks it as a tooltip, and chopping its five
        // characters leaves the objectName "GridPanel1".
        if (!name.startsWith(prefix)) continue;
        name = name.mid(prefix.size());
        const QString value = pack.text(row);
        // "<section>.Caption" names no control and sets the window title instead.
        if (name == QLatin1String("Caption")) {
            setWindowTitle(value);
            continue;
        }
        const bool hint = name.endsWith(QLatin1String(".Hint"));
        if (hint) name.chop(5);
        QWidget* w = findChild<QWidget*>(name); // the Group button's two captions match no control
        if (!w) continue;
        // Widgets that are neither buttons nor labels take only tooltips; a caption for them is
        // dropped.
        if (hint)
            w->setToolTip(value);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(value);
        else if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(value);
    }
}

// --- Opening, activation, closing ----------------------------------------------------------------

void BrowserWindow::FormActivate() {
    BusyCursorScope busy;
    m_grouping.reset();
    // The main area stays hidden until the end of FormOpen, which returns early and leaves it
    // hidden when there is no project file.
    m_ui.mainArea->hide();
    // The stored index is clamped into the box's range: with 4 formats, a stored 7 becomes 3 and
    // -1 becomes 0.
    m_state.format = std::clamp(BrowserSettings(m_kind).exportFormat(), 0, int(m_ui.formats->count()) - 1);
    {
        const QSignalBlocker block(m_ui.formats);
        m_ui.formats->setCurrentIndex(m_state.format);
    }
    m_ui.settings->clear();
    m_ui.grid->detailPanel()->setText(QString());
    readViewFlags();
    m_ui.chart->readState();
    m_state.importFolder = ProjectSettings().importFolder();
    // refresh fills layoutFile itself when it is still empty here.
    m_state.layoutFile = browserLayoutFile(m_kind, projectFolder());
}

void BrowserWindow::readViewFlags() {
    const BrowserSettings settings(m_kind);
    m_state.data = settings.dataWindow();
    m_state.screen = settings.screenWindow();
}

void BrowserWindow::FormOpen() {
    if (!QFileInfo(projectFile()).isFile()) return;
    m_ui.mainArea->hide();
    {
        // The busy cursor ends before onNoData's message box can open.
        BusyCursorScope busy;
        SelectData();
        m_ui.grid->goFirst();
    }
    // An empty table switches to the data window alone and reports it; otherwise the views, the
    // details and the stored filter are restored.
    if (m_ui.grid->isEmpty()) {
        onNoData();
    } else {
        ShowWindows();
        ShowDetails();
        SetFilter();
    }
    m_ui.mainArea->show();
}

void BrowserWindow::onNoData() {
    showOnlyData();
    ShowWindows();
    dialogs().message(this, MessageText("headerdb"), MessageText("msgnodata"), Dialogs::Icon::Information);
}

// The flags are stored as well as set, so later activations also start with the data window alone.
void BrowserWindow::showOnlyData() {
    m_state.data = true;
    m_state.screen = false;
    const BrowserSettings settings(m_kind);
    settings.setDataWindow(true);
    settings.setScreenWindow(false);
}

bool BrowserWindow::event(QEvent* e) {
    // The base class handles the event first. On activation, the details are redrawn only once a
    // load has finished, no import runs and the grid has rows.
    const bool handled = MdiChild::event(e);
    if (e->type() == QEvent::WindowActivate && m_loaded && !m_importing && !m_ui.grid->isEmpty())
        ShowDetails();
    return handled;
}

bool BrowserWindow::FormClose() {
    // An import in progress keeps its window: it is closed after the import.
    if (m_importing) return false;
    BusyCursorScope busy;
    // A window that never loaded columns skips both stores and leaves the project's copies as they
    // were.
    if (hasLoadedColumns()) {
        if (saveFilterBeforeExit()) SaveFilter();
        storeLayout();
    }
    return true;
}

bool BrowserWindow::hasLoadedColumns() const {
    return m_loaded && m_ui.grid->records().columnCount() > 0;
}

bool BrowserWindow::saveFilterBeforeExit() const {
    return BrowserSettings(m_kind).saveFilterBeforeExit();
}

void BrowserWindow::storeLayout() {
    // A grid that never loaded its columns would wipe the stored layout.
    if (!hasLoadedColumns() || m_state.layoutFile.isEmpty()) return;
    // The file is recorded in the project only when saveLayout reports success and the file exists
    // on disk.
    if (m_ui.grid->saveLayout(m_state.layoutFile, kGridSection) && QFileInfo::exists(m_state.layoutFile))
        SaveFileToBase(m_state.layoutFile);
}

// --- Loading and showing -------------------------------------------------------------------------

QStringList BrowserWindow::storedColumns() const {
    // Only the names are returned; the types GetTableFields also fills are dropped.
    QStringList names, types;
    GetTableFields(projectFile(), m_kind.table, names, types);
    return names;
}

void BrowserWindow::SelectData() {
    BusyCursorScope busy;
    RecordSet::Source source;
    source.dbFile = projectFile();
    source.table = m_kind.table;
    const ProjectSettings project;
    // fetchAllOnOpen is read per section, and showAllColumns with a flag that is true only for the
    // reports table, so the two kinds keep separate settings.
    source.fetchAll = project.fetchAllOnOpen(m_kind.section);
    const bool allColumns = project.showAllColumns(m_kind.table == BrowserKind::reports().table);
    source.sql = browserStatement(m_kind.table, storedColumns(), allColumns);
    // While this is false, ShowDetails, event and hasLoadedColumns ignore what the grid emits or
    // holds during the load.
    m_loaded = false;
    m_ui.grid->open(source); // a failing statement shows the database error box
    m_ui.grid->goFirst();
    m_loaded = true;
    refresh();
    // Kinds with loadRestoresView set also restore views, details and the stored filter at the end
    // of every load, not only in FormOpen.
    if (m_kind.loadRestoresView) {
        ShowWindows();
        ShowDetails();
        SetFilter();
    }
}

void BrowserWindow::refresh() {
    // A missing layout file or a failed restore falls back to autoFitColumns(20), the same call
    // align makes.
    if (m_state.layoutFile.isEmpty()) m_state.layoutFile = browserLayoutFile(m_kind, projectFolder());
    if (!QFileInfo::exists(m_state.layoutFile) || !m_ui.grid->restoreLayout(m_state.layoutFile, kGridSection))
        m_ui.grid->autoFitColumns(20);
}

void BrowserWindow::ShowWindows() {
    // arrangeView turns the requested flags and the grid's emptiness into the final arrangement.
    // KindState always takes both final flags, but only those marked storeData or storeScreen are
    // written to the project.
    const ViewArrangement v = arrangeView(m_kind, m_state.data, m_state.screen, m_ui.grid->isEmpty());
    m_state.data = v.data;
    m_state.screen = v.screen;
    if (v.storeData) BrowserSettings(m_kind).setDataWindow(v.data);
    if (v.storeScreen) BrowserSettings(m_kind).setScreenWindow(v.screen);
    m_ui.grid->setVisible(v.data);
    m_ui.screen->setVisible(v.screen);
    const BrowserButtons& b = m_ui.buttons;
    b.hideData->setEnabled(v.hideDataEnabled);
    b.showData->setEnabled(v.showDataEnabled);
    b.hideScreen->setEnabled(v.hideScreenEnabled);
    b.showScreen->setEnabled(v.showScreenEnabled);
    m_ui.shareHeight(v.dataShare);
}

void BrowserWindow::ShowDetails() {
    DataGrid* grid = m_ui.grid;
    // Nothing changes before a load has finished, on an empty grid, or with no current record (an
    // index below 0).
    if (!m_loaded || grid->isEmpty() || grid->currentRecord() < 0) return;
    {
        // The signal is blocked so filling the box does not run onNoteChanged and write the note
        // back.
        const QSignalBlocker block(m_ui.note);
        m_ui.note->setText(grid->currentText(QStringLiteral("Note")));
    }
    const QString settings = grid->currentValue(QStringLiteral("Settings")).toString();
    grid->detailPanel()->setText(settings);
    m_ui.settings->setPlainText(settings);
    // The settings box shows only when the first settings line is non-empty; value(0) yields an
    // empty string when there are no lines.
    m_ui.settings->setVisible(!settingsLines(settings).value(0).isEmpty());
    if (m_kind.hasChart) showPicture();
    ShowWindows();
    // detailsShown runs last, after the shared views and windows are set, for a kind's own views.
    detailsShown();
}

void BrowserWindow::showPicture() {
    ChartView* picture = m_ui.picture;
    DetailPanel* panel = m_ui.grid->detailPanel();
    const QByteArray bytes = m_ui.grid->currentBlob(QStringLiteral("Screen"));
    // A record without picture bytes clears and hides the screen picture and hides the detail
    // panel's picture.
    if (bytes.isEmpty()) {
        if (picture) {
            picture->setPixmap(QPixmap());
            picture->hide();
        }
        panel->setPictureVisible(false);
        return;
    }
    QPixmap pixmap;
    if (!pixmap.loadFromData(bytes)) return; // pictures that do not decode leave both as they were
    if (picture) {
        picture->setPixmap(pixmap);
        // The screen picture follows the screen flag, while the detail panel receives the picture
        // either way.
        picture->setVisible(m_state.screen);
    }
    panel->setPicture(pixmap);
}

void BrowserWindow::onNoteChanged(const QString& text) {
    const int record = m_ui.grid->currentRecord();
    // Edits are ignored with no current record or during an import, and a text equal to the stored
    // note is not written again.
    if (record < 0 || m_importing) return;
    if (m_ui.grid->currentText(QStringLiteral("Note")) == text) return;
    m_ui.grid->setValue(record, QStringLiteral("Note"), text); // a failure was reported; nothing more to do
}

void BrowserWindow::onFormatChanged(int index) {
    // The index serves this session's exports and is stored for the next activation's restore.
    m_state.format = index;
    BrowserSettings(m_kind).setExportFormat(index);
}

void BrowserWindow::goLastRecord() {
    // Moves to the last row in the grid's current view order; nothing happens when the view has no
    // rows.
    const std::vector<int>& rows = m_ui.grid->view().rows();
    if (!rows.empty()) m_ui.grid->setCurrentRecord(rows.back());
}

void BrowserWindow::setProgressText(const QString& text) {
    m_ui.progressBox->setPlainText(text);
}

void BrowserWindow::setImporting(bool on) {
    m_importing = on;
    // Disabling the main area blocks the commands, while m_importing makes FormClose refuse and
    // stops event and onNoteChanged from reacting.
    m_ui.mainArea->setEnabled(!on);
}

// --- View flags, marking, deleting, reloading ----------------------------------------------------

void BrowserWindow::setDataFlag(bool on) {
    m_state.data = on;
    // The flag is stored at once, though ShowWindows may still adjust it through arrangeView.
    BrowserSettings(m_kind).setDataWindow(on);
    ShowWindows();
}

void BrowserWindow::setScreenFlag(bool on) {
    m_state.screen = on;
    BrowserSettings(m_kind).setScreenWindow(on);
    ShowWindows();
    if (on) ShowDetails();
}

void BrowserWindow::markAll(bool on) {
    // The main area is disabled so no command runs while the marks are set, then re-enabled before
    // the details are redrawn.
    m_ui.mainArea->setEnabled(false);
    m_ui.grid->setMarks(on); // one transaction: all rows in view or none (reported)
    goLastRecord();
    m_ui.mainArea->setEnabled(true);
    ShowDetails();
}

void BrowserWindow::deleteSelection() {
    if (!hasLoadedColumns()) return;
    // Filter (when the setting asks) and layout are stored before the question, so they stay
    // stored even when it is cancelled.
    if (saveFilterBeforeExit()) SaveFilter();
    storeLayout();
    if (dialogs().message(this, MessageText("headerapp"), MessageText("msgconfirm"), Dialogs::Icon::Question,
                          Dialogs::Buttons::OkCancel) != Dialogs::Answer::Ok)
        return;
    // The selected records are deleted only after OK; the views are then redrawn for whatever
    // record is current.
    m_ui.grid->deleteRecords(m_ui.grid->selectedRecords());
    ShowWindows();
    ShowDetails();
}

void BrowserWindow::reload() {
    DataGrid* grid = m_ui.grid;
    {
        BusyCursorScope busy;
        if (hasLoadedColumns()) {
            if (saveFilterBeforeExit()) SaveFilter();
            storeLayout();
            // After the user's filter is saved, the texts are cleared and that empty state is
            // saved unconditionally, so a SetFilter during the fresh load restores no filter.
            grid->clearFilterTexts();
            grid->applyFilter();
            SaveFilter();
        }
        SelectData();
        grid->goFirst();
    }
    if (grid->isEmpty()) {
        // Only kinds with reloadEmptyShowsData fall back to the data window alone and store it;
        // the others pass their flags to arrangeView unchanged.
        if (m_kind.reloadEmptyShowsData) {
            showOnlyData();
        }
        ShowWindows();
        dialogs().message(this, MessageText("headerdb"), MessageText("msgnodata"),
                          Dialogs::Icon::Information);
        return;
    }
    ShowWindows();
    ShowDetails();
    // clearFilter applies the cleared filter to the new data, moves to the first row and saves
    // when the setting asks.
    clearFilter();
}

void BrowserWindow::align() {
    // The fitted widths are stored straight away.
    m_ui.grid->autoFitColumns(20);
    storeLayout();
}

// --- Filter state --------------------------------------------------------------------------------

QStringList BrowserWindow::filterLines() const {
    return filterFileLines(m_ui.grid->filterState());
}

void BrowserWindow::SaveFilter() {
    if (!hasLoadedColumns()) return;
    BusyCursorScope busy;
    // Stored in the project file under the kind's prefix, which keeps the two kinds' filters
    // apart.
    saveFilterState(projectFile(), m_kind.prefix, m_ui.grid->filterState());
}

void BrowserWindow::SetFilter() {
    if (!hasLoadedColumns()) return;
    BusyCursorScope busy;
    // The stored state is loaded with the column names of the data now in the grid.
    m_ui.grid->setFilterState(
        loadFilterState(projectFile(), m_kind.prefix, m_ui.grid->records().columnNames()));
}

void BrowserWindow::loadFilter() {
    const AppSettings settings;
    // The last folder used for filter files is reused while it still exists; otherwise the
    // project's INI subfolder is offered.
    QString dir = settings.lastFolder(QStringLiteral("LastIni"));
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        dir = projectSubfolder(projectFolder(), QStringLiteral("\\INI\\"));
    const QString file = dialogs().openFile(this, QString(), dir, QStringLiteral("Filter Files (*.ftr)"));
    if (file.isEmpty()) return;
    // The chosen file's folder is stored with a trailing slash for the next open.
    settings.setLastFolder(QStringLiteral("LastIni"), QFileInfo(file).absolutePath() + QLatin1Char('/'));
    BusyCursorScope busy;
    // The file is merged into the project's stored filter, and the grid then reads that merged
    // state back from the project.
    if (QFileInfo(file).isFile()) mergeFilterFile(file, projectFile(), m_kind.prefix);
    SetFilter();
}

void BrowserWindow::clearFilter() {
    DataGrid* grid = m_ui.grid;
    grid->clearFilterTexts();
    grid->applyFilter();
    // With an empty result the current row and views are left as they are, but the cleared state
    // is still saved when the setting asks.
    if (!grid->isEmpty()) {
        grid->goFirst();
        ShowWindows();
        ShowDetails();
    }
    if (saveFilterBeforeExit()) SaveFilter();
}

// --- Comparison ----------------------------------------------------------------------------------

void BrowserWindow::compare() {
    const std::vector<int> rows = m_ui.grid->selectedRecords();
    // With nothing selected, a message is shown and the compare panel is left as it was.
    if (rows.empty()) {
        dialogs().message(this, MessageText("headerapp"), MessageText("msgrecords"),
                          Dialogs::Icon::Information);
        return;
    }
    const RecordSet& records = m_ui.grid->records();
    const int settingsColumn = records.columnIndex(QStringLiteral("Settings"));
    QStringList texts;
    // Without a Settings column each record contributes an empty text, so there is one text per
    // selected record.
    for (int record : rows)
        texts.append(settingsColumn < 0 ? QString() : records.value(record, settingsColumn).toString());
    m_ui.compareBox->setPlainText(comparisonText(texts));
    m_ui.comparePanel->show();
}

void BrowserWindow::closeCompare() {
    // The text is cleared as well as hidden, so a compare save after closing gets an empty text.
    m_ui.compareBox->clear();
    m_ui.comparePanel->hide();
}

} // namespace qvx
