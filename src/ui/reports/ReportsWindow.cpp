/*
 * A browser window over the project's report records that imports Strategy Tester HTML pages,
 * chosen with Add or dropped onto the window, and shows trade-list views beside the chart picture.
 * Opening restores the stored view choice, fills the trades table once per project and then runs
 * the base open. When details are shown, the chosen view decides between the GIF and the trade
 * panel, reading trade lists through a small per-record cache. Each import runs beginImport,
 * importFiles and endImport in that order, and the importing flag blocks a second Add or a drop
 * while one runs.
 */
#include "ui/reports/ReportsWindow.h"

#include "core/base/AppState.h"
#include "core/i18n/MainTexts.h"
#include "core/reports/ReportImport.h"
#include "core/reports/TradeStore.h"
#include "core/settings/AppSettings.h"
#include "core/settings/ProjectSettings.h"
#include "core/table/RecordSet.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/Dialogs.h"
#include "ui/grid/DataGrid.h"
#include "ui/reports/BrowserPanels.h"
#include "ui/reports/BrowserSettings.h"
#include "ui/reports/ChartView.h"
#include "ui/reports/DroppedPages.h"
#include "ui/reports/ReportsControls.h"
#include "ui/reports/ReportsTexts.h"
#include "ui/reports/TradeDetailsPanel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

namespace qvx {

namespace {

// The layout below `layout` that holds `w` directly.
QBoxLayout* layoutHolding(QLayout* layout, QWidget* w) {
    // A depth-first search. Items that hold widgets have no layout, so they end here with null. A
    // holding layout that is not a box layout also yields null, and the search then goes on with
    // its siblings.
    if (!layout) return nullptr;
    if (layout->indexOf(w) >= 0) return qobject_cast<QBoxLayout*>(layout);
    for (int i = 0; i < layout->count(); ++i)
        if (QBoxLayout* found = layoutHolding(layout->itemAt(i)->layout(), w)) return found;
    return nullptr;
}

// The entries follow the DetailsView order from Gif to Months, because a combo index, m_view and
// the enum value are treated as the same number.
const char* const kViewKeys[kDetailsViewCount] = {"Reports.DetailsView.Gif", "Reports.DetailsView.Curve",
                                                  "Reports.DetailsView.Both", "Reports.DetailsView.Compare",
                                                  "Reports.DetailsView.Months"};
// This equals the twelve colours of TradeDetailsPanel, so each compared curve gets a colour of its
// own.
constexpr int kMostCompared = 12; // curves one legend can name
// The cache is cleared as a whole when it reaches this size, so it holds at most 40 lists.
constexpr int kCachedLists = 40;

} // namespace

// Drops are accepted from the start. The trade views are built once, here, on top of the controls
// that BrowserWindow has already made.
ReportsWindow::ReportsWindow(QWidget* parent)
    : BrowserWindow(BrowserKind::reports(), parent) {
    setAcceptDrops(true);
    buildTradeViews();
}

// If either the picture or the screen row's button layout is not found, nothing is built and both
// members stay null. Every later use checks for null first.
void ReportsWindow::buildTradeViews() {
    // The views sit beside the chart picture; the choice joins the screen window's buttons.
    auto* picture = findChild<ChartView*>(kind().controls.picture);
    auto* buttons = findChild<QWidget*>(QLatin1String(BrowserPanels::screenRow));
    QBoxLayout* row = picture ? layoutHolding(picture->parentWidget()->layout(), picture) : nullptr;
    auto* buttonRow = buttons ? qobject_cast<QBoxLayout*>(buttons->layout()) : nullptr;
    if (!row || !buttonRow) return;
    m_tradePanel = new TradeDetailsPanel;
    m_tradePanel->hide();
    // The panel goes right after the picture in the same row, with stretch 7.
    row->insertWidget(row->indexOf(picture) + 1, m_tradePanel, 7);
    m_detailsView = new QComboBox;
    m_detailsView->setObjectName(QLatin1String(ReportsControls::detailsView));
    // The items are added in kViewKeys order, so an item's index is its DetailsView value.
    for (const char* key : kViewKeys)
        m_detailsView->addItem(text(key));
    m_detailsView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    buttonRow->insertWidget(buttonRow->count() - 1, m_detailsView); // before the stretch
    // activated fires only on a user's choice, so setting the index in FormOpen neither stores the
    // view again nor redraws.
    connect(m_detailsView, &QComboBox::activated, this, &ReportsWindow::onDetailsViewChosen);
}

// Relabels the existing items in place, so the current choice is kept.
void ReportsWindow::FormChangeLanguage() {
    BrowserWindow::FormChangeLanguage();
    if (!m_detailsView) return;
    for (int i = 0; i < kDetailsViewCount; ++i)
        m_detailsView->setItemText(i, text(kViewKeys[i]));
}

void ReportsWindow::FormOpen() {
    // Clamps the stored value to the list. For example, a stored 7 becomes 4 (Months) and a stored
    // -1 becomes 0 (Gif).
    m_view = qBound(0, BrowserSettings(kind()).detailsView(), kDetailsViewCount - 1);
    if (m_detailsView) m_detailsView->setCurrentIndex(m_view);
    fillTradesOnce();
    BrowserWindow::FormOpen();
}

// Stores the choice at once, so the next FormOpen starts with the same view, and then redraws the
// screen window.
void ReportsWindow::onDetailsViewChosen(int index) {
    m_view = qBound(0, index, kDetailsViewCount - 1);
    BrowserSettings(kind()).setDetailsView(m_view);
    ShowDetails();
}

// Empty lists are cached too, so a record without trades is read only once. The returned reference
// is good only until the next call, which may clear the hash. With 40 lists cached, asking for a
// 41st id drops all 40 and keeps the new one alone.
const std::vector<TradeRow>& ReportsWindow::tradesOf(qint64 recordId) {
    auto it = m_trades.find(recordId);
    if (it == m_trades.end()) {
        if (m_trades.size() >= kCachedLists) m_trades.clear();
        it = m_trades.insert(recordId, loadTrades(app().ProjectFile, recordId));
    }
    return *it;
}

// The GIF counts only if a picture exists and holds a pixmap. Curve and Months fall back to the
// GIF when there are no trades, Compare always shows the panel, and Gif always hides it.
void ReportsWindow::detailsShown() {
    if (!m_tradePanel) return;
    auto* picture = findChild<ChartView*>(kind().controls.picture);
    const DetailsView view = DetailsView(m_view);
    // A grid with no "id" value gives 0 here, and that id is then looked up like any other.
    const qint64 id = grid()->currentValue(QStringLiteral("id")).toLongLong();
    bool panel = false, gif = picture && !picture->pixmap().isNull();
    switch (view) {
    case DetailsView::Gif:
        break;
    case DetailsView::Curve:
    case DetailsView::CurveAndGif: {
        // Without a trade list the GIF stays, as before the curves.
        const std::vector<TradeRow>& rows = tradesOf(id);
        CurvePlot plot = recordCurvePlot(rows);
        if (!plot.series.isEmpty()) {
            m_tradePanel->showCurve(std::move(plot));
            panel = true;
            // A curve hides the GIF in the Curve view. It stays beside the curve only in
            // CurveAndGif.
            gif = gif && view == DetailsView::CurveAndGif;
        }
        break;
    }
    case DetailsView::Compare:
        showMarkedCurves();
        panel = true;
        gif = false;
        break;
    case DetailsView::Months: {
        const std::vector<TradeRow>& rows = tradesOf(id);
        if (!rows.empty()) {
            m_tradePanel->showMonths(rows, text("Reports.MonthsYear"), text("Reports.MonthsTotal"));
            panel = true;
            gif = false;
        }
        break;
    }
    }
    m_tradePanel->setVisible(panel);
    if (picture) picture->setVisible(gif);
}

// Records whose trade list is empty are skipped and do not count toward the 12. Without an id
// column no curve is built, and the compare view still gets the message.
void ReportsWindow::showMarkedCurves() {
    // The marked records in view, else the rows chosen in the grid (those Compare compares).
    const RecordSet& set = grid()->records();
    const int selected = set.columnIndex(QStringLiteral("Selected"));
    const int idColumn = set.columnIndex(QStringLiteral("id"));
    std::vector<int> records;
    if (selected >= 0)
        for (int r : grid()->recordsInView())
            if (readBoolValue(set.value(r, selected))) records.push_back(r);
    // Used when the grid has no Selected column or no record in view is marked.
    if (records.empty()) records = grid()->selectedRecords();
    QList<QPair<QString, std::vector<TradeRow>>> curves;
    auto field = [&set](int r, const char* name) {
        const int c = set.columnIndex(QLatin1String(name));
        return c < 0 ? QString() : set.value(r, c).toString();
    };
    for (int r : records) {
        if (curves.size() >= kMostCompared || idColumn < 0) break;
        const qint64 id = set.value(r, idColumn).toLongLong();
        const std::vector<TradeRow>& rows = tradesOf(id);
        if (rows.empty()) continue;
        // simplified() closes the gaps left by empty fields. For example, id 5, an empty Name,
        // EURUSD and H1 give "5  EURUSD H1", which becomes "5 EURUSD H1".
        const QString label = QStringLiteral("%1 %2 %3 %4")
                                  .arg(id)
                                  .arg(field(r, "Name"), field(r, "Symbol"), field(r, "Period"))
                                  .simplified();
        curves.append({label, rows});
    }
    CurvePlot plot = compareCurvePlot(curves);
    // The message is set every time, whether or not any series was built.
    plot.message = text("Reports.NoTradesMarked");
    m_tradePanel->showCompare(std::move(plot));
}

// Returns at once when there is no project, when its file is missing, or when its trades are
// already filled. The progress label's own text is saved and put back afterwards.
void ReportsWindow::fillTradesOnce() {
    const ProjectPaths project = ProjectPaths::current();
    if (!project.isSet() || !QFileInfo(project.file).isFile() || tradesFilled(project.file)) return;
    BusyCursorOn();
    clearCancel();
    setImporting(true);
    auto* label = findChild<QLabel*>(kind().controls.progressLabel);
    const QString labelText = label ? label->text() : QString();
    if (label) label->setText(text("Reports.FillTrades"));
    setProgressText(QStringLiteral("0 %"));
    progressPanel()->show();
    TradeFillCallbacks callbacks;
    callbacks.progress = [this](int percent) {
        setProgressText(QString::number(percent) + QStringLiteral(" %"));
    };
    callbacks.cancelled = [this] {
        // Cancel can be pressed only while events are processed, so each check lets them run
        // first.
        QCoreApplication::processEvents();
        return cancelRequested();
    };
    const TradeFillResult result = fillStoredTrades(project, app().SettingsFile, callbacks);
    progressPanel()->hide();
    if (label) label->setText(labelText);
    // The stored trades have just changed, so lists that are already cached could be stale.
    m_trades.clear();
    setImporting(false);
    BusyCursorOff();
    // Only failures are reported. A fill that was cancelled but had no failures ends without a
    // message.
    if (result.failed > 0)
        dialogs().message(this, MessageText("headerapp"), result.summary(), Dialogs::Icon::Warning);
}

// The class name string serves as this kind's key. The factory creates a ReportsWindow.
WindowKind ReportsWindow::windowKind() {
    return {QStringLiteral("TMDIChildReports"), true, false, [] { return new ReportsWindow; }};
}

LangTable ReportsWindow::langTable() const {
    return reportsTexts();
}

// Clears any earlier Cancel, saves the filter when the window is set to do so, and stores the
// layout before the import reloads the data.
void ReportsWindow::beginImport() {
    clearCancel();
    if (saveFilterBeforeExit()) SaveFilter();
    storeLayout();
}

// The busy cursor is turned off around each dialog, and on a canceled file dialog endImport still
// reloads and clears the cache.
void ReportsWindow::addReports() {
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
    // Set before the question box, so a drop made while the box is open is refused.
    setImporting(true);
    // The folder is stored with a trailing slash, and ProjectSettings gets it only when it exists
    // as a directory.
    const QString folder = QFileInfo(chosen).absolutePath() + QLatin1Char('/');
    state.importFolder = folder;
    if (QFileInfo(folder).isDir()) ProjectSettings().setImportFolder(folder);

    const AppSettings settings;
    Dialogs::Answer answer = Dialogs::Answer::Yes;
    // Once Yes is stored, later Adds import the whole folder without asking. A No is stored too,
    // so the question comes again next time.
    if (!settings.saveAllReports()) {
        BusyCursorOff();
        answer = dialogs().message(this, MessageText("headerapp"), MessageText("msgsaveallrep"),
                                   Dialogs::Icon::Question, Dialogs::Buttons::YesNoCancel);
        BusyCursorOn();
    }
    // Cancel returns without endImport, so the grid is not reloaded.
    if (answer == Dialogs::Answer::Cancel) {
        setImporting(false);
        BusyCursorOff();
        return;
    }
    const bool all = answer == Dialogs::Answer::Yes;
    settings.setSaveAllReports(all);
    if (all)
        importFiles(ListReportFiles(folder), true);
    else
        importFiles({chosen}, false);
    endImport();
}

// The progress panel shows for any folder or for more than one file. A single file gives none,
// while a folder with one page still shows it. An empty file list still reloads through endImport.
void ReportsWindow::importPaths(const QStringList& paths) {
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

// Hiding the progress panel when it was never shown does nothing. The warning covers both failed
// pages and a stopped import.
void ReportsWindow::importFiles(const QStringList& files, bool showProgress) {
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

// The cache is cleared first, so lists are read again after the import. The grid is then reloaded,
// moved to the last record and redrawn before the importing flag drops.
void ReportsWindow::endImport() {
    m_trades.clear();
    readViewFlags();
    SelectData();
    goLastRecord();
    ShowDetails();
    setImporting(false);
    BusyCursorOff();
}

// A drag is refused during an import or when the data holds no page paths.
void ReportsWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!isImporting() && !droppedPagePaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

// Both checks are made again, because the state may change between the drag's entry and the drop.
void ReportsWindow::dropEvent(QDropEvent* event) {
    const QStringList paths = droppedPagePaths(event->mimeData());
    if (paths.isEmpty() || isImporting()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    importPaths(paths);
}

} // namespace qvx
