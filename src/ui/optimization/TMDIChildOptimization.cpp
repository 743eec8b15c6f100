/*
 * Runs the optimization browser window and its two ways of importing passes. The constructor puts
 * the import panel on the left and wires its buttons: Add (Button7Click) stores the filter and
 * layout and shows the panel, Import (Button6Click) saves the panel's run info and hands the paste
 * to GetData, and Cancel closes the panel. Report pages come through importReportPages, from the
 * open dialog or a drop. Both imports share the progress callbacks and the importing flag that
 * turns away a second import. Both then reload in the same order: SelectData, ShowWindows,
 * ShowDetails, SetFilter and goLastRecord. showImportMessages then gathers any warnings into one
 * box.
 */
#include "ui/optimization/TMDIChildOptimization.h"

#include "core/base/AppState.h"
#include "core/i18n/MainTexts.h"
#include "core/optimization/OptimizationImport.h"
#include "core/optimization/OptimizationPageImport.h"
#include "core/settings/SettingsStore.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/Dialogs.h"
#include "ui/grid/DataGrid.h"
#include "ui/optimization/OptimizationImportPanel.h"
#include "ui/optimization/OptimizationTexts.h"
#include "ui/reports/DroppedPages.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>

namespace qvx {

namespace {

// Section of the project file's ini section that holds the known symbols.
const QString kSymbols = QStringLiteral("Symbols");

// The controls the import panel locks while it is open.
QStringList lockedCommands() {
    // Resolved by object name in setCommandsEnabled; a name with no matching child is skipped
    // without notice.
    QStringList names = {QStringLiteral("GridPanel1"), QStringLiteral("DBGridEh1"), QStringLiteral("Memo1"),
                         QStringLiteral("Memo4"), QStringLiteral("ComboBox1")};
    // Button numbers missing from this list, such as 6, 12 and 24, are left as they are.
    for (int i : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 26})
        names.append(QStringLiteral("Button%1").arg(i));
    return names;
}

} // namespace

TMDIChildOptimization::TMDIChildOptimization(QWidget* parent)
    : BrowserWindow(BrowserKind::optimization(), parent) {
    progressPanel()->setObjectName(QStringLiteral("GridPanel10"));
    // The panel's three signals lead to Button6Click, Button12Click and openReportPages.
    m_panel = new OptimizationImportPanel;
    addLeftPanel(m_panel);
    connect(m_panel, &OptimizationImportPanel::importClicked, this, &TMDIChildOptimization::Button6Click);
    connect(m_panel, &OptimizationImportPanel::cancelClicked, this, &TMDIChildOptimization::Button12Click);
    connect(m_panel, &OptimizationImportPanel::openReportClicked, this,
            &TMDIChildOptimization::openReportPages);
    // Without this, dragEnterEvent and dropEvent are never called.
    setAcceptDrops(true);
}

WindowKind TMDIChildOptimization::windowKind() {
    // The factory lambda builds a new window each time it is called.
    return {QStringLiteral("TMDIChildOptimization"), true, false, [] { return new TMDIChildOptimization; }};
}

LangTable TMDIChildOptimization::langTable() const {
    return optimizationTexts();
}

// Seeding runs on every activation, but it is a no-op once the project has symbols. It comes
// before GetComboboxSymbols so the panel reads a list that seeding may just have filled.
void TMDIChildOptimization::FormActivate() {
    BrowserWindow::FormActivate();
    seedSymbols();
    m_panel->GetComboboxSymbols();
}

// Seeds only when the Symbols section has no row. The six pairs and the Symbol default go into one
// batch.
void TMDIChildOptimization::seedSymbols() {
    const QString& file = app().ProjectFile;
    if (!ReadSection(file, QStringLiteral("ini"), kSymbols).isEmpty()) return;
    SettingsBatch batch(file, QStringLiteral("ini"));
    for (const char* symbol : {"AUDUSD", "EURUSD", "GBPUSD", "USDCAD", "USDCHF", "USDJPY"})
        batch.write(kSymbols, QLatin1String(symbol), QLatin1String(symbol));
    // A run imported before the window first opened (a page from the command line) keeps its symbol.
    if (ReadIniString(file, QStringLiteral("Optimization"), QStringLiteral("Symbol")).isEmpty())
        batch.write(QStringLiteral("Optimization"), QStringLiteral("Symbol"), QStringLiteral("EURUSD"));
    batch.commit(); // a failure was reported; the list then stays empty
}

void TMDIChildOptimization::setCommandsEnabled(bool on) {
    // findChild searches the whole widget tree under this window, so nested controls with these
    // names are found too.
    for (const QString& name : lockedCommands())
        if (QWidget* w = findChild<QWidget*>(name)) w->setEnabled(on);
}

void TMDIChildOptimization::Button7Click() {
    // Ignored while an import runs or while the panel is already open, so a second Add cannot wipe
    // a paste in progress.
    if (isImporting() || m_panel->isVisible()) return;
    BusyCursorScope busy;
    // The filter and layout are saved before the panel opens.
    if (saveFilterBeforeExit()) SaveFilter();
    storeLayout();
    m_panel->clearPaste();
    GP1Disabled();
    m_panel->show();
    // The panel starts from the run info loaded for the current project.
    m_panel->setRun(OptimizationRunInfo::load(ProjectPaths::current()));
}

void TMDIChildOptimization::Button12Click() {
    closeImportPanel();
}

// Mirrors Button7Click: it hides the panel, rereads the view flags, shows the windows and details
// again, calls GP1Enabled, and drops the pasted text.
void TMDIChildOptimization::closeImportPanel() {
    m_panel->hide();
    readViewFlags();
    ShowWindows();
    ShowDetails();
    GP1Enabled();
    m_panel->clearPaste();
}

void TMDIChildOptimization::openReportPages() {
    if (isImporting()) return;
    const QString folderKey = QStringLiteral("LastDir");
    // The dialog starts in Folders/LastDir of the project file.
    const QString folder = ReadIniString(app().ProjectFile, QStringLiteral("Folders"), folderKey);
    const QStringList files =
        dialogs().openFiles(this, QString(), folder, QStringLiteral("HTML Files (*.htm *.html)"));
    if (files.isEmpty()) return;
    // Only the first chosen file's folder is remembered, with a trailing slash:
    // /data/reports/a.htm gives /data/reports/.
    const QString chosenFolder = QFileInfo(files.first()).absolutePath() + QLatin1Char('/');
    WriteIniString(app().ProjectFile, QStringLiteral("Folders"), folderKey, chosenFolder);
    importReportPages(files);
}

// The progress lambda captures `shown` by reference, so `shown` must outlive every call. Both
// callers keep it as a local next to the import call.
OptimizationImportCallbacks TMDIChildOptimization::progressCallbacks(int& shown) {
    OptimizationImportCallbacks callbacks;
    callbacks.progress = [this, &shown](int percent) {
        // The text changes at most 101 times however many passes there are.
        if (percent == shown) return;
        shown = percent;
        setProgressText(QString::number(percent) + QStringLiteral(" %"));
        // repaint paints at once, without waiting for the event loop.
        progressPanel()->repaint();
    };
    callbacks.cancelled = [this] {
        // Between two passes the window answers its events, so Cancel can be pressed.
        QCoreApplication::processEvents();
        return cancelRequested();
    };
    return callbacks;
}

// Refused while another import runs or when there are no paths. An open import panel is closed
// first, and its paste is discarded.
void TMDIChildOptimization::importReportPages(const QStringList& paths) {
    if (isImporting() || paths.isEmpty()) return;
    if (m_panel->isVisible()) closeImportPanel();
    BusyCursorScope busy;
    clearCancel();
    // Set before the progress shows, so the drag handlers and the other commands turn away a
    // second import until it is cleared below.
    setImporting(true);
    setProgressText(QStringLiteral("0 %"));
    progressPanel()->show();
    const ProjectPaths project = ProjectPaths::current();
    // -1 makes the first percentage differ from `shown`, so even 0 is written.
    int shown = -1;
    const OptimizationImportCallbacks callbacks = progressCallbacks(shown);
    OptimizationPageImporter importer(project, app().SettingsFile);
    const OptimizationPagesResult result = importer.importPages(paths, callbacks);
    // The panel shows the run of the last page read, as the next paste starts from it.
    m_panel->setRun(OptimizationRunInfo::load(project));
    SelectData();
    ShowWindows();
    ShowDetails();
    SetFilter();
    goLastRecord();
    progressPanel()->hide();
    setImporting(false);
    QStringList messages, withoutColumn;
    // A summary is shown when a page failed, when an input was not a report page, or when no page
    // was read at all.
    if (result.anyFailed() || result.count(OptimizationPageStatus::NotPage) > 0 || result.pages.isEmpty())
        messages.append(result.summary());
    for (const OptimizationPageOutcome& page : result.pages)
        withoutColumn.append(page.withoutColumn);
    // Two pages lacking the same input would otherwise name it twice in the note.
    withoutColumn.removeDuplicates();
    showImportMessages(messages, withoutColumn);
}

void TMDIChildOptimization::showImportMessages(QStringList messages, const QStringList& withoutColumn) {
    // The passes are stored, but these inputs can be filtered and sorted only through Settings.
    if (!withoutColumn.isEmpty())
        messages.append(
            text("Optimization.ColumnLimitNote")
                .arg(QString::number(withoutColumn.size()), withoutColumn.join(QStringLiteral(", "))));
    if (messages.isEmpty()) return;
    // Called while the caller's BusyCursorScope is still alive, before the modal box opens.
    BusyCursorOff();
    dialogs().message(this, MessageText("headerapp"), messages.join(QStringLiteral("\n\n")),
                      Dialogs::Icon::Warning);
}

void TMDIChildOptimization::dragEnterEvent(QDragEnterEvent* event) {
    // Accepted only when the drop holds a page path and no import runs. dropEvent repeats both
    // checks at the moment of the drop.
    if (!isImporting() && !droppedPagePaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TMDIChildOptimization::dropEvent(QDropEvent* event) {
    const QStringList paths = droppedPagePaths(event->mimeData());
    if (paths.isEmpty() || isImporting()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    importReportPages(paths);
}

void TMDIChildOptimization::Button6Click() {
    if (isImporting()) return;
    // Saved before GetData, which loads the run info back through OptimizationRunInfo::load, so
    // this order matters.
    m_panel->run().save(ProjectPaths::current());
    m_panel->hide();
    GetData();
    readViewFlags();
    ShowWindows();
    ShowDetails();
    GP1Enabled();
    m_panel->clearPaste();
}

// Returns the id in the last row of view order, or 0 when the view has no rows or the records have
// no id column.
qint64 TMDIChildOptimization::lastRecordId() const {
    const std::vector<int>& rows = grid()->view().rows();
    const int idColumn = grid()->records().columnIndex(QStringLiteral("id"));
    if (rows.empty() || idColumn < 0) return 0;
    return grid()->records().value(rows.back(), idColumn).toLongLong();
}

void TMDIChildOptimization::GetData() {
    BusyCursorScope busy;
    clearCancel();
    // Closing is refused and the commands are locked until the import is over.
    setImporting(true);
    progressPanel()->show();
    // Read before the import; the paste is cleared right after the call, whatever the result.
    const QString pasted = m_panel->pastedText();
    const ProjectPaths project = ProjectPaths::current();

    int shown = -1;
    const OptimizationImportCallbacks callbacks = progressCallbacks(shown);
    const OptimizationImportResult result =
        qvx::GetData(project, OptimizationRunInfo::load(project), pasted, lastRecordId(), callbacks);
    m_panel->clearPaste();

    // For incorrect data nothing is reloaded: the progress is hidden, the flag is cleared and an
    // information box replaces the warnings.
    if (result.dataIncorrect) {
        progressPanel()->hide();
        setImporting(false);
        BusyCursorOff();
        dialogs().message(this, MessageText("headerapp"), MessageText("msgdataincorrect"),
                          Dialogs::Icon::Information);
        return;
    }
    SelectData();
    ShowWindows();
    ShowDetails();
    SetFilter();
    goLastRecord();
    progressPanel()->hide();
    setImporting(false);
    QStringList messages;
    // The passes are stored; only their copy in the project folder could not be written.
    if (!result.cancelled && result.copyFile.isEmpty() && !result.errors.isEmpty())
        messages.append(result.errors.last());
    showImportMessages(messages, result.withoutColumn);
}

} // namespace qvx
