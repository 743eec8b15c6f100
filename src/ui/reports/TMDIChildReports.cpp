/*
 * A browser window over the project's report records that imports Strategy Tester HTML pages,
 * chosen with Add or dropped onto the window as files or folders. Each import runs beginImport,
 * importFiles and endImport in that order, and endImport reloads the grid, goes to the last record
 * and redraws the details. The folder of the last import is written to the project file, and the
 * import-all answer is written to the settings file. The importing flag refuses Add and drops
 * while an import runs.
 */
#include "ui/reports/TMDIChildReports.h"

#include "core/app/AppState.h"
#include "core/app/MainTexts.h"
#include "core/app/SettingsStore.h"
#include "core/reports/ReportImport.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/Dialogs.h"
#include "ui/grid/DataGrid.h"
#include "ui/reports/DroppedPages.h"
#include "ui/reports/ReportsTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace qvx {

TMDIChildReports::TMDIChildReports(QWidget* parent)
    : BrowserWindow(BrowserKind::reports(), parent) {
    setAcceptDrops(true);
}

WindowKind TMDIChildReports::windowKind() {
    return {QStringLiteral("TMDIChildReports"), true, false, [] { return new TMDIChildReports; }};
}

LangTable TMDIChildReports::langTable() const {
    return reportsTexts();
}

void TMDIChildReports::beginImport() {
    clearCancel();
    if (saveFilterBeforeExit()) SaveFilter();
    storeLayout();
}

// Runs on the Add command. The busy cursor is off while a dialog is open, and a canceled file
// dialog still reloads the grid through endImport.
void TMDIChildReports::Button7Click() {
    if (isImporting()) return;
    BusyCursorOn();
    beginImport();
    KindState& state = kindState(kind().className);
    BusyCursorOff();
    const QString chosen =
        dialogs().openFile(this, QString(), state.importFolder, QStringLiteral("HTML Files (*.htm*)"));
    BusyCursorOn();
    if (chosen.isEmpty()) {
        endImport();
        return;
    }
    setImporting(true);
    const QString folder = QFileInfo(chosen).absolutePath() + QLatin1Char('/');
    state.importFolder = folder;
    // The folder is written as Folders/LastDir of the project file, and only when it exists as a
    // directory.
    if (QFileInfo(folder).isDir())
        WriteIniString(app().ProjectFile, QStringLiteral("Folders"), QStringLiteral("LastDir"), folder);

    const QString settings = app().SettingsFile;
    Dialogs::Answer answer = Dialogs::Answer::Yes;
    // A missing key reads as true, so every page of the folder is imported without a question.
    // Storing Yes stops later questions, while storing No keeps them coming.
    if (!ReadIniBool(settings, QStringLiteral("Main"), QStringLiteral("SaveAllReports"), true)) {
        BusyCursorOff();
        answer = dialogs().message(this, MessageText("headerapp"), MessageText("msgsaveallrep"),
                                   Dialogs::Icon::Question, Dialogs::Buttons::YesNoCancel);
        BusyCursorOn();
    }
    if (answer == Dialogs::Answer::Cancel) {
        setImporting(false);
        BusyCursorOff();
        return;
    }
    const bool all = answer == Dialogs::Answer::Yes;
    WriteIniBool(settings, QStringLiteral("Main"), QStringLiteral("SaveAllReports"), all);
    if (all)
        importFiles(ListReportFiles(folder), true);
    else
        importFiles({chosen}, false);
    endImport();
}

// The progress panel shows for any folder or for more than one file. An empty file list still
// reloads.
void TMDIChildReports::importPaths(const QStringList& paths) {
    if (isImporting() || paths.isEmpty()) return;
    BusyCursorOn();
    beginImport();
    setImporting(true);
    QStringList files;
    bool folder = false;
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir()) {
            files += ListReportFiles(path);
            folder = true;
        } else {
            files.append(path);
        }
    }
    importFiles(files, folder || files.size() > 1);
    endImport();
}

// The import reports percentages only when progress is shown. Events are processed between files,
// so Cancel can take effect. Failed or stopped imports are reported in one warning box.
void TMDIChildReports::importFiles(const QStringList& files, bool showProgress) {
    if (files.isEmpty()) return;
    if (showProgress) {
        setProgressText(QStringLiteral("0 %"));
        progressPanel()->show();
    }
    ReportImportCallbacks callbacks;
    callbacks.progress = [this, showProgress](int percent) {
        if (showProgress) setProgressText(QString::number(percent) + QStringLiteral(" %"));
    };
    callbacks.cancelled = [this] {
        // Between two files the window answers its events, so Cancel can be pressed.
        QCoreApplication::processEvents();
        return cancelRequested();
    };
    ReportImporter importer(ProjectPaths::current(), app().SettingsFile);
    const ReportImportResult result = importer.importFiles(files, callbacks);
    progressPanel()->hide();
    if (result.anyFailed() || result.stopped) {
        BusyCursorOff();
        dialogs().message(this, MessageText("headerapp"), result.summary(), Dialogs::Icon::Warning);
        BusyCursorOn();
    }
}

// The grid is reloaded and redrawn before the importing flag drops, so drops stay refused until
// the reload is done.
void TMDIChildReports::endImport() {
    readViewFlags();
    SelectData();
    goLastRecord();
    ShowDetails();
    setImporting(false);
    BusyCursorOff();
}

void TMDIChildReports::dragEnterEvent(QDragEnterEvent* event) {
    if (!isImporting() && !droppedPagePaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

// The drop is checked again, since an import may have started after the drag entered.
void TMDIChildReports::dropEvent(QDropEvent* event) {
    const QStringList paths = droppedPagePaths(event->mimeData());
    if (paths.isEmpty() || isImporting()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    importPaths(paths);
}

} // namespace qvx
