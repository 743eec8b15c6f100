/*
 * The optimization browser window with an import panel at its left, taking passes pasted into the
 * panel or read from saved report pages chosen in a dialog or dropped on the window. Both paths
 * set the importing state, show the progress panel and run the import with the callbacks from
 * progressCallbacks. showImportedPasses then reloads the grid, hides the progress panel and ends
 * importing, and showImportMessages reports problems. While the panel is open,
 * setCommandsEnabled(false) locks the grid and shared commands until it closes or imports.
 * isImporting guards each entry point, so a second import cannot start during one.
 */
#include "ui/optimization/OptimizationWindow.h"

#include "core/base/AppState.h"
#include "core/i18n/MainTexts.h"
#include "core/optimization/OptimizationImport.h"
#include "core/optimization/OptimizationPageImport.h"
#include "core/settings/ProjectSettings.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/Dialogs.h"
#include "ui/grid/DataGrid.h"
#include "ui/optimization/OptimizationImportControls.h"
#include "ui/optimization/OptimizationImportPanel.h"
#include "ui/optimization/OptimizationTexts.h"
#include "ui/optimization/OptimizationWindowSettings.h"
#include "ui/reports/DroppedPages.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>

namespace qvx {

namespace {

// The controls the import panel locks while it is open: the grid and every shared command but the
// import's Cancel.
QStringList lockedCommands() {
    // The names are looked up with findChild at each call; a name with no widget is skipped.
    const BrowserControls& c = BrowserKind::optimization().controls;
    return {QStringLiteral("GridPanel1"),
            QStringLiteral("DBGridEh1"),
            c.settingsBox,
            c.compareBox,
            c.formats,
            c.hideData,
            c.showData,
            c.hideScreen,
            c.showScreen,
            c.saveTable,
            c.add,
            c.deleteRows,
            c.compare,
            c.markAll,
            c.unmarkAll,
            c.saveSet,
            c.saveSetAs,
            c.saveTableAs,
            c.compareSave,
            c.compareSaveAs,
            c.compareClose,
            c.saveFilter,
            c.saveFilterAs,
            c.loadFilter,
            c.clearFilter,
            c.reload,
            c.align,
            c.saveAllSets};
}

} // namespace

OptimizationWindow::OptimizationWindow(QWidget* parent)
    : BrowserWindow(BrowserKind::optimization(), parent) {
    // The progress panel gets the import's control name, so stored layouts and texts find it.
    progressPanel()->setObjectName(QLatin1String(OptimizationImportControls::progressPanel));
    m_panel = new OptimizationImportPanel;
    addLeftPanel(m_panel);
    connect(m_panel, &OptimizationImportPanel::importClicked, this, &OptimizationWindow::importPasted);
    connect(m_panel, &OptimizationImportPanel::cancelClicked, this, &OptimizationWindow::closeImportPanel);
    connect(m_panel, &OptimizationImportPanel::openReportClicked, this, &OptimizationWindow::openReportPages);
    // Drops are checked and taken in dragEnterEvent and dropEvent.
    setAcceptDrops(true);
}

WindowKind OptimizationWindow::windowKind() {
    // The lambda creates a new window each time it is called.
    return {QStringLiteral("TMDIChildOptimization"), true, false, [] { return new OptimizationWindow; }};
}

LangTable OptimizationWindow::langTable() const {
    return optimizationTexts();
}

void OptimizationWindow::FormActivate() {
    BrowserWindow::FormActivate();
    // The known symbols are seeded before the panel reads them, so the box is filled from the
    // seeded list.
    OptimizationWindowSettings().seedKnownSymbols();
    m_panel->loadKnownSymbols();
}

void OptimizationWindow::setCommandsEnabled(bool on) {
    for (const QString& name : lockedCommands())
        if (QWidget* w = findChild<QWidget*>(name)) w->setEnabled(on);
}

void OptimizationWindow::openImportPanel() {
    // Ignored while importing or when the panel is already open. The filter and layout are stored
    // before the commands lock, the old paste is cleared, and the project's last run fills the
    // fields.
    if (isImporting() || m_panel->isVisible()) return;
    BusyCursorScope busy;
    if (saveFilterBeforeExit()) SaveFilter();
    storeLayout();
    m_panel->clearPaste();
    setCommandsEnabled(false);
    m_panel->show();
    m_panel->setRun(OptimizationRunInfo::load(ProjectPaths::current()));
}

void OptimizationWindow::closeImportPanel() {
    // The views are restored before the commands are enabled again; the paste is cleared so it
    // cannot be imported later.
    m_panel->hide();
    readViewFlags();
    ShowWindows();
    ShowDetails();
    setCommandsEnabled(true);
    m_panel->clearPaste();
}

void OptimizationWindow::openReportPages() {
    if (isImporting()) return;
    const ProjectSettings settings;
    const QStringList files = dialogs().openFiles(this, QString(), settings.importFolder(),
                                                  QStringLiteral("HTML Files (*.htm *.html)"));
    if (files.isEmpty()) return;
    // The first chosen file's folder, with a trailing slash, starts the next dialog; cancelling
    // returns an empty list and changes nothing.
    settings.setImportFolder(QFileInfo(files.first()).absolutePath() + QLatin1Char('/'));
    importReportPages(files);
}

OptimizationImportCallbacks OptimizationWindow::progressCallbacks(int& shown) {
    // shown is captured by reference, so it must outlive the callbacks; both callers keep it on
    // the stack through the import. Starting at -1 makes the first report, 0, paint, and repaint
    // paints at once instead of waiting for the event loop.
    OptimizationImportCallbacks callbacks;
    callbacks.progress = [this, &shown](int percent) {
        // The text changes at most 101 times however many passes there are.
        if (percent == shown) return;
        shown = percent;
        setProgressText(QString::number(percent) + QStringLiteral(" %"));
        progressPanel()->repaint();
    };
    callbacks.cancelled = [this] {
        // Between two passes the window answers its events, so Cancel can be pressed.
        QCoreApplication::processEvents();
        return cancelRequested();
    };
    return callbacks;
}

void OptimizationWindow::importReportPages(const QStringList& paths) {
    // An open panel is closed first, which unlocks the commands, since setRun below replaces its
    // fields.
    if (isImporting() || paths.isEmpty()) return;
    if (m_panel->isVisible()) closeImportPanel();
    BusyCursorScope busy;
    clearCancel();
    setImporting(true);
    setProgressText(QStringLiteral("0 %"));
    progressPanel()->show();
    const ProjectPaths project = ProjectPaths::current();
    int shown = -1;
    const OptimizationImportCallbacks callbacks = progressCallbacks(shown);
    OptimizationPageImporter importer(project, app().SettingsFile);
    const OptimizationPagesResult result = importer.importPages(paths, callbacks);
    // The panel shows the run of the last page read, as the next paste starts from it.
    m_panel->setRun(OptimizationRunInfo::load(project));
    showImportedPasses();
    QStringList messages, withoutColumn;
    // The summary is shown when any page failed, any file was not a page, or no page was read; the
    // inputs without a column are gathered from all pages with duplicates removed.
    if (result.anyFailed() || result.count(OptimizationPageStatus::NotPage) > 0 || result.pages.isEmpty())
        messages.append(result.summary());
    for (const OptimizationPageOutcome& page : result.pages)
        withoutColumn.append(page.withoutColumn);
    withoutColumn.removeDuplicates();
    showImportMessages(messages, withoutColumn);
}

void OptimizationWindow::showImportedPasses() {
    SelectData();
    ShowWindows();
    ShowDetails();
    SetFilter();
    goLastRecord();
    progressPanel()->hide();
    setImporting(false);
}

// messages is taken by value, so the note is added to a copy. For inputs a, b and c, %1 gets 3 and
// %2 gets "a, b, c". The busy cursor is turned off before the dialog, and messages are joined by
// blank lines.
void OptimizationWindow::showImportMessages(QStringList messages, const QStringList& withoutColumn) {
    // The passes are stored, but these inputs can be filtered and sorted only through Settings.
    if (!withoutColumn.isEmpty())
        messages.append(
            text("Optimization.ColumnLimitNote")
                .arg(QString::number(withoutColumn.size()), withoutColumn.join(QStringLiteral(", "))));
    if (messages.isEmpty()) return;
    BusyCursorOff();
    dialogs().message(this, MessageText("headerapp"), messages.join(QStringLiteral("\n\n")),
                      Dialogs::Icon::Warning);
}

void OptimizationWindow::dragEnterEvent(QDragEnterEvent* event) {
    // A drag is taken only when no import runs and droppedPagePaths finds at least one page.
    if (!isImporting() && !droppedPagePaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void OptimizationWindow::dropEvent(QDropEvent* event) {
    const QStringList paths = droppedPagePaths(event->mimeData());
    // Checked again on drop, since an import may have started after the drag entered.
    if (paths.isEmpty() || isImporting()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    importReportPages(paths);
}

void OptimizationWindow::importPasted() {
    if (isImporting()) return;
    // The fields are saved to the project before storePastedPasses, which loads the run back from
    // the project, so the import uses exactly what the panel shows.
    m_panel->run().save(ProjectPaths::current());
    m_panel->hide();
    storePastedPasses();
    readViewFlags();
    ShowWindows();
    ShowDetails();
    setCommandsEnabled(true);
    m_panel->clearPaste();
}

// The id of the last row in view order, or 0 when the view is empty or has no id column; GetData
// receives it.
qint64 OptimizationWindow::lastRecordId() const {
    const std::vector<int>& rows = grid()->view().rows();
    const int idColumn = grid()->records().columnIndex(QStringLiteral("id"));
    if (rows.empty() || idColumn < 0) return 0;
    return grid()->records().value(rows.back(), idColumn).toLongLong();
}

void OptimizationWindow::storePastedPasses() {
    BusyCursorScope busy;
    clearCancel();
    // Closing is refused and the commands are locked until the import is over.
    setImporting(true);
    progressPanel()->show();
    const QString pasted = m_panel->pastedText();
    const ProjectPaths project = ProjectPaths::current();

    int shown = -1;
    const OptimizationImportCallbacks callbacks = progressCallbacks(shown);
    // The whole paste is handled in this call; the callbacks report progress and let Cancel be
    // pressed between passes.
    const OptimizationImportResult result =
        qvx::GetData(project, OptimizationRunInfo::load(project), pasted, lastRecordId(), callbacks);
    m_panel->clearPaste();

    // On incorrect data the importing state ends here without showImportedPasses, so the grid is
    // not reloaded and the panel stays hidden.
    if (result.dataIncorrect) {
        progressPanel()->hide();
        setImporting(false);
        BusyCursorOff();
        dialogs().message(this, MessageText("headerapp"), MessageText("msgdataincorrect"),
                          Dialogs::Icon::Information);
        return;
    }
    showImportedPasses();
    QStringList messages;
    // The passes are stored; only their copy in the project folder could not be written.
    if (!result.cancelled && result.copyFile.isEmpty() && !result.errors.isEmpty())
        messages.append(result.errors.last());
    showImportMessages(messages, result.withoutColumn);
}

} // namespace qvx
