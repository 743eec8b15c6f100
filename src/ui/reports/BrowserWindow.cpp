#include "ui/reports/BrowserWindow.h"

#include "core/base/AppState.h"
#include "core/i18n/MainTexts.h"
#include "core/project/ProjectDb.h"
#include "core/settings/SettingsStore.h"
#include "core/table/BrowserStatement.h"
#include "core/table/ExportNames.h"
#include "core/table/FilterState.h"
#include "core/table/SaveAllSets.h"
#include "core/table/SetFiles.h"
#include "core/table/TableExport.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/Dialogs.h"
#include "ui/app/ExternalLinks.h"
#include "ui/app/MainWindowAccess.h"
#include "ui/chart/ChartPanel.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/DetailPanel.h"
#include "ui/reports/BrowserAnalysisCommands.h"
#include "ui/reports/ChartView.h"
#include "ui/reports/ReportsTexts.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace qvx {

namespace {

const QString kGridSection = QStringLiteral("Grid");
const QString kFolders = QStringLiteral("Folders");
const QString kMain = QStringLiteral("Main");
constexpr int kCommandWidth = 100;
constexpr int kFlagButtonWidth = 20;

QString projectFile() {
    return app().ProjectFile;
}

QString projectFolder() {
    return app().projectFolder();
}

QWidget* commandRow(const QString& name, int height, QHBoxLayout*& layout) {
    auto* row = new QWidget;
    row->setObjectName(name);
    row->setFixedHeight(height);
    layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    return row;
}

void showWriteFailure(QWidget* parent, const QString& path, const QString& why = QString()) {
    QString text = MessageText("msgfilenotwritten").arg(QDir::toNativeSeparators(path));
    if (!why.isEmpty()) text += QLatin1Char('\n') + why;
    dialogs().message(parent, MessageText("headerapp"), text, Dialogs::Icon::Warning);
}

} // namespace

BrowserWindow::KindState& BrowserWindow::kindState(const QString& className) {
    static QHash<QString, KindState> states;
    return states[className];
}

BrowserWindow::BrowserWindow(const BrowserKind& kind, QWidget* parent)
    : MdiChild(kind.className, parent)
    , m_kind(kind)
    , m_state(kindState(kind.className)) {
    buildLayout();
    connectCommands();
    new BrowserAnalysisCommands(this);
    resize(1000, 700);
}

// --- Layout ------------------------------------------------------------------------------------

QPushButton* BrowserWindow::makeButton(QHBoxLayout* row, const QString& name, const QString& caption,
                                       int width) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    if (width == kFlagButtonWidth)
        b->setFixedWidth(width);
    else
        b->setMinimumWidth(width);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    row->addWidget(b);
    m_buttons.insert(name, b);
    return b;
}

void BrowserWindow::buildLayout() {
    const BrowserControls& c = m_kind.controls;
    m_rootLayout = new QHBoxLayout(this);
    m_rootLayout->setContentsMargins(2, 2, 2, 2);
    m_rootLayout->setSpacing(4);

    // Left: the progress panel of an import.
    m_progress = new QWidget;
    m_progress->setObjectName(QStringLiteral("GridPanel11"));
    m_progress->setFixedWidth(200);
    auto* progressLayout = new QVBoxLayout(m_progress);
    m_progressLabel = new QLabel;
    m_progressLabel->setObjectName(c.progressLabel);
    m_progressLabel->setAlignment(Qt::AlignCenter);
    m_progressBox = new QPlainTextEdit;
    m_progressBox->setObjectName(c.progressBox);
    m_progressBox->setReadOnly(true);
    QFont big = m_progressBox->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    m_progressBox->setFont(big);
    m_progressBox->setPlainText(QStringLiteral("0 %"));
    progressLayout->addWidget(m_progressLabel);
    progressLayout->addWidget(m_progressBox, 1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(c.importCancel);
    m_buttons.insert(c.importCancel, cancel);
    progressLayout->addWidget(cancel);
    m_progress->hide();
    m_rootLayout->addWidget(m_progress);

    // Centre: the command rows around the data window and the screen window.
    m_main = new QWidget;
    m_main->setObjectName(QStringLiteral("MainPanel"));
    m_mainLayout = new QVBoxLayout(m_main);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(2);
    m_rootLayout->addWidget(m_main, 1);

    QHBoxLayout* row = nullptr;
    m_mainLayout->addWidget(commandRow(QStringLiteral("TopPanel"), 25, row));
    makeButton(row, c.hideData, QStringLiteral("H"), kFlagButtonWidth);
    makeButton(row, c.showData, QStringLiteral("S"), kFlagButtonWidth);
    QHBoxLayout* topRow = row;
    for (const QString& name :
         {c.saveFilter, c.saveFilterAs, c.loadFilter, c.clearFilter, c.reload, c.align, c.group})
        if (!name.isEmpty()) makeButton(row, name, QString(), kCommandWidth);
    row->addStretch(1);

    m_grid = new DataGrid;
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setRowSelectMode(true);
    // The check boxes of `Selected` can be ticked one by one; every other cell stays read-only.
    m_grid->setEditableColumns({QStringLiteral("Selected")});
    m_mainLayout->addWidget(m_grid, 1);
    m_chart = new ChartPanel(this, m_grid);
    topRow->insertWidget(2, m_chart->toggleButton());

    m_secondRow = commandRow(QStringLiteral("ScreenButtonsPanel"), 25, row);
    m_mainLayout->addWidget(m_secondRow);
    makeButton(row, c.hideScreen, QStringLiteral("H"), kFlagButtonWidth);
    makeButton(row, c.showScreen, QStringLiteral("S"), kFlagButtonWidth);
    for (const QString& name : {c.saveGif, c.saveGifAs, c.saveSet, c.saveSetAs, c.saveAllSets})
        if (!name.isEmpty()) makeButton(row, name, QString(), kCommandWidth);
    row->addStretch(1);

    m_screen = new QWidget;
    m_screen->setObjectName(QStringLiteral("ScreenPanel"));
    auto* screenLayout = new QVBoxLayout(m_screen);
    screenLayout->setContentsMargins(0, 0, 0, 0);
    screenLayout->setSpacing(2);
    auto* chartRow = new QHBoxLayout;
    chartRow->setSpacing(2);
    if (!c.picture.isEmpty()) {
        m_picture = new ChartView;
        m_picture->setObjectName(c.picture);
        chartRow->addWidget(m_picture, 7);
    }
    m_settings = new QPlainTextEdit;
    m_settings->setObjectName(c.settingsBox);
    m_settings->setReadOnly(true);
    m_settings->setLineWrapMode(QPlainTextEdit::NoWrap);
    chartRow->addWidget(m_settings, 3);
    screenLayout->addLayout(chartRow, 1);
    m_note = new QLineEdit;
    m_note->setObjectName(c.note);
    m_note->setFixedHeight(31);
    screenLayout->addWidget(m_note);
    m_mainLayout->addWidget(m_screen, 1);
    m_mainLayout->addWidget(m_chart, 100); // half the height beside the grid and the screen

    m_mainLayout->addWidget(commandRow(QStringLiteral("GridPanel1"), 31, row));
    makeButton(row, c.add, QString(), kCommandWidth);
    makeButton(row, c.deleteRows, QString(), kCommandWidth);
    makeButton(row, c.compare, QString(), kCommandWidth);
    makeButton(row, c.markAll, QStringLiteral("[ + ]"), kCommandWidth);
    makeButton(row, c.unmarkAll, QStringLiteral("[ - ]"), kCommandWidth);
    m_formats = new QComboBox;
    m_formats->setObjectName(c.formats);
    m_formats->addItems({QStringLiteral("CSV"), QStringLiteral("XLS"), QStringLiteral("HTML"),
                         QStringLiteral("RTF"), QStringLiteral("TEXT"), QStringLiteral("XLSX")});
    m_formats->setMinimumWidth(kCommandWidth);
    m_formats->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    row->addWidget(m_formats);
    makeButton(row, c.saveTable, QString(), kCommandWidth);
    makeButton(row, c.saveTableAs, QString(), kCommandWidth);
    row->addStretch(1);

    // Right: the compare panel.
    m_comparePanel = new QWidget;
    m_comparePanel->setObjectName(QStringLiteral("ComparePanel"));
    m_comparePanel->setFixedWidth(280);
    auto* compareLayout = new QVBoxLayout(m_comparePanel);
    compareLayout->setContentsMargins(0, 0, 0, 0);
    m_compareBox = new QPlainTextEdit;
    m_compareBox->setObjectName(c.compareBox);
    m_compareBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    compareLayout->addWidget(m_compareBox, 1);
    QHBoxLayout* compareRow = nullptr;
    compareLayout->addWidget(commandRow(QStringLiteral("CompareButtonsPanel"), 31, compareRow));
    for (const QString& name : {c.compareSave, c.compareSaveAs, c.compareClose}) {
        makeButton(compareRow, name, QString(), 80);
        m_buttons[name]->setMinimumWidth(0);
    }
    m_comparePanel->hide();
    m_rootLayout->addWidget(m_comparePanel);
}

void BrowserWindow::addLeftPanel(QWidget* panel) {
    m_rootLayout->insertWidget(0, panel);
}

void BrowserWindow::connectCommands() {
    const BrowserControls& c = m_kind.controls;
    auto on = [this](const QString& name, auto handler) {
        if (QPushButton* b = m_buttons.value(name)) connect(b, &QPushButton::clicked, this, handler);
    };
    on(c.hideData, [this] { setDataFlag(false); });
    on(c.showData, [this] { setDataFlag(true); });
    on(c.hideScreen, [this] { setScreenFlag(false); });
    on(c.showScreen, [this] { setScreenFlag(true); });
    on(c.markAll, [this] { markAll(true); });
    on(c.unmarkAll, [this] { markAll(false); });
    on(c.deleteRows, &BrowserWindow::deleteSelection);
    on(c.reload, &BrowserWindow::reload);
    on(c.align, &BrowserWindow::align);
    on(c.saveFilter, &BrowserWindow::saveFilterQuick);
    on(c.saveFilterAs, &BrowserWindow::saveFilterAs);
    on(c.loadFilter, &BrowserWindow::loadFilter);
    on(c.clearFilter, &BrowserWindow::clearFilter);
    on(c.saveTable, &BrowserWindow::saveTable);
    on(c.saveTableAs, &BrowserWindow::saveTableAs);
    on(c.saveSet, &BrowserWindow::saveSetQuick);
    on(c.saveSetAs, &BrowserWindow::saveSetAs);
    on(c.saveAllSets, &BrowserWindow::saveAllSets);
    on(c.saveGif, &BrowserWindow::saveGifQuick);
    on(c.saveGifAs, &BrowserWindow::saveGifAs);
    on(c.compare, &BrowserWindow::compare);
    on(c.compareSave, &BrowserWindow::saveCompare);
    on(c.compareSaveAs, &BrowserWindow::saveCompareAs);
    on(c.compareClose, &BrowserWindow::closeCompare);
    on(c.group, &BrowserWindow::group);
    on(c.add, [this] { addCommand(); });
    on(c.importCancel, [this] { cancelImport(); });
    connect(m_formats, &QComboBox::currentIndexChanged, this, &BrowserWindow::onFormatChanged);
    connect(m_note, &QLineEdit::textChanged, this, &BrowserWindow::onNoteChanged);

    connect(m_grid, &DataGrid::cellClicked, this, [this] { ShowDetails(); });
    connect(m_grid, &DataGrid::currentRecordChanged, this, [this] { ShowDetails(); });
    connect(m_grid, &DataGrid::keyReleased, this, [this] {
        if (!m_grid->isEmpty()) ShowDetails();
    });
    connect(m_grid, &DataGrid::detailPanelOpened, this, [this] { ShowDetails(); });
    connect(m_grid, &DataGrid::recordDoubleClicked, this, [this] { groupWithPartners(); });
    connect(m_grid, &DataGrid::deleteKeyPressed, this, &BrowserWindow::deleteSelection);
    // A click on a row's indicator opens or closes its detail panel (chart and settings).
    connect(m_grid->tableView()->verticalHeader(), &QHeaderView::sectionClicked, this,
            [this] { m_grid->setDetailPanelOpen(!m_grid->isDetailPanelOpen()); });
}

// --- Texts ---------------------------------------------------------------------------------------

void BrowserWindow::FormChangeLanguage() {
    const LangPack pack = LangPack::current();
    const QString prefix = m_kind.section + QLatin1Char('.');
    for (const LangText& row : langTable()) {
        QString name = QString::fromLatin1(row.key);
        if (!name.startsWith(prefix)) continue;
        name = name.mid(prefix.size());
        const QString value = pack.text(row);
        if (name == QLatin1String("Caption")) {
            setWindowTitle(value);
            continue;
        }
        const bool hint = name.endsWith(QLatin1String(".Hint"));
        if (hint) name.chop(5);
        QWidget* w = findChild<QWidget*>(name); // the Group button's two captions match no control
        if (!w) continue;
        if (hint)
            w->setToolTip(value);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(value);
        else if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(value);
    }
    setGroupCaption();
    m_grid->applyTexts();
    m_chart->changeLanguage([this](const char* key) {
        return text((m_kind.section + QLatin1Char('.') + QLatin1String(key)).toLatin1());
    });
    fitButtonsToTexts();
}

void BrowserWindow::fitButtonsToTexts() {
    // A button given a minimum width would be squeezed down to it, cutting its caption ("ave ranges
    // SET as." in a 1000 px window); each is kept at least as wide as its caption in this language.
    static constexpr char kBaseWidth[] = "quorvexBaseMinimumWidth";
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (b->minimumWidth() == b->maximumWidth()) continue; // the fixed H and S flags
        QVariant base = b->property(kBaseWidth);
        if (!base.isValid()) {
            base = b->minimumWidth();
            b->setProperty(kBaseWidth, base);
        }
        b->setMinimumWidth(std::max(base.toInt(), b->sizeHint().width()));
    }
    resize(size().expandedTo(minimumSizeHint()));
}

void BrowserWindow::setGroupCaption() {
    QPushButton* b = button(m_kind.controls.group);
    if (!b) return;
    const QByteArray key =
        (m_kind.section +
         (m_grouped ? QStringLiteral(".%1_2") : QStringLiteral(".%1_1")).arg(m_kind.controls.group))
            .toLatin1();
    b->setText(text(key.constData()));
}

QString BrowserWindow::settingsFile() const {
    return app().SettingsFile;
}

// --- Opening, activation, closing ----------------------------------------------------------------

void BrowserWindow::FormActivate() {
    BusyCursorScope busy;
    m_grouped = false;
    setGroupCaption();
    m_main->hide();
    m_state.format =
        std::clamp(ReadIniInteger(projectFile(), m_kind.section, QStringLiteral("ComboSelected"), 0), 0,
                   int(m_formats->count()) - 1);
    {
        const QSignalBlocker block(m_formats);
        m_formats->setCurrentIndex(m_state.format);
    }
    m_settings->clear();
    m_grid->detailPanel()->setText(QString());
    readViewFlags();
    m_chart->readState();
    m_state.importFolder = ReadIniString(projectFile(), kFolders, QStringLiteral("LastDir"));
    m_state.layoutFile = browserLayoutFile(m_kind, projectFolder());
}

void BrowserWindow::readViewFlags() {
    m_state.data = ReadIniBool(projectFile(), m_kind.section, QStringLiteral("DataWindow"), true);
    m_state.screen = ReadIniBool(projectFile(), m_kind.section, QStringLiteral("ScreenWindow"), true);
}

void BrowserWindow::FormOpen() {
    if (!QFileInfo(projectFile()).isFile()) return;
    m_main->hide();
    {
        BusyCursorScope busy;
        SelectData();
        m_grid->goFirst();
    }
    if (m_grid->isEmpty()) {
        onNoData();
    } else {
        ShowWindows();
        ShowDetails();
        SetFilter();
    }
    m_main->show();
}

void BrowserWindow::onNoData() {
    m_state.data = true;
    m_state.screen = false;
    WriteIniBool(projectFile(), m_kind.section, QStringLiteral("DataWindow"), true);
    WriteIniBool(projectFile(), m_kind.section, QStringLiteral("ScreenWindow"), false);
    ShowWindows();
    dialogs().message(this, MessageText("headerdb"), MessageText("msgnodata"), Dialogs::Icon::Information);
}

bool BrowserWindow::event(QEvent* e) {
    const bool handled = MdiChild::event(e);
    if (e->type() == QEvent::WindowActivate && m_loaded && !m_importing && !m_grid->isEmpty()) ShowDetails();
    return handled;
}

bool BrowserWindow::FormClose() {
    // An import in progress keeps its window: it is closed after the import.
    if (m_importing) return false;
    BusyCursorScope busy;
    if (hasLoadedColumns()) {
        if (saveFilterBeforeExit()) SaveFilter();
        storeLayout();
    }
    return true;
}

bool BrowserWindow::hasLoadedColumns() const {
    return m_loaded && m_grid->records().columnCount() > 0;
}

bool BrowserWindow::saveFilterBeforeExit() const {
    return ReadIniBool(projectFile(), m_kind.section, QStringLiteral("SaveFilterBeforeExit"), true);
}

void BrowserWindow::storeLayout() {
    // A grid that never loaded its columns would wipe the stored layout.
    if (!hasLoadedColumns() || m_state.layoutFile.isEmpty()) return;
    if (m_grid->saveLayout(m_state.layoutFile, kGridSection) && QFileInfo::exists(m_state.layoutFile))
        SaveFileToBase(m_state.layoutFile);
}

// --- Loading and showing -------------------------------------------------------------------------

QStringList BrowserWindow::FieldsInBase() const {
    QStringList names, types;
    GetTableFields(projectFile(), m_kind.table, names, types);
    return names;
}

bool BrowserWindow::FieldExists(const QString& field) const {
    return m_grid->fieldExists(field);
}

void BrowserWindow::SelectData() {
    BusyCursorScope busy;
    RecordSet::Source source;
    source.dbFile = projectFile();
    source.table = m_kind.table;
    source.fetchAll = ReadIniBool(projectFile(), m_kind.section, QStringLiteral("FetchAllOnOpen"), true);
    const bool allColumns = ReadIniBool(projectFile(), kMain, m_kind.allColumnsKey, false);
    source.sql = browserStatement(m_kind.table, FieldsInBase(), allColumns);
    m_loaded = false;
    m_grid->open(source); // a failing statement shows the database error box
    m_grid->goFirst();
    m_loaded = true;
    refresh();
    if (m_kind.loadRestoresView) {
        ShowWindows();
        ShowDetails();
        SetFilter();
    }
}

void BrowserWindow::refresh() {
    if (m_state.layoutFile.isEmpty()) m_state.layoutFile = browserLayoutFile(m_kind, projectFolder());
    if (!QFileInfo::exists(m_state.layoutFile) || !m_grid->restoreLayout(m_state.layoutFile, kGridSection))
        m_grid->autoFitColumns(20);
}

void BrowserWindow::ShowWindows() {
    const ViewArrangement v = arrangeView(m_kind, m_state.data, m_state.screen, m_grid->isEmpty());
    m_state.data = v.data;
    m_state.screen = v.screen;
    if (v.storeData) WriteIniBool(projectFile(), m_kind.section, QStringLiteral("DataWindow"), v.data);
    if (v.storeScreen) WriteIniBool(projectFile(), m_kind.section, QStringLiteral("ScreenWindow"), v.screen);
    m_grid->setVisible(v.data);
    m_screen->setVisible(v.screen);
    const BrowserControls& c = m_kind.controls;
    button(c.hideData)->setEnabled(v.hideDataEnabled);
    button(c.showData)->setEnabled(v.showDataEnabled);
    button(c.hideScreen)->setEnabled(v.hideScreenEnabled);
    button(c.showScreen)->setEnabled(v.showScreenEnabled);
    m_mainLayout->setStretchFactor(m_grid, std::max(1, v.dataShare));
    m_mainLayout->setStretchFactor(m_screen, std::max(1, 100 - v.dataShare));
}

void BrowserWindow::ShowDetails() {
    if (!m_loaded || m_grid->isEmpty() || m_grid->currentRecord() < 0) return;
    {
        const QSignalBlocker block(m_note);
        m_note->setText(m_grid->currentText(QStringLiteral("Note")));
    }
    const QString settings = m_grid->currentValue(QStringLiteral("Settings")).toString();
    m_grid->detailPanel()->setText(settings);
    m_settings->setPlainText(settings);
    m_settings->setVisible(!settingsLines(settings).value(0).isEmpty());
    if (m_kind.hasChart) {
        const QByteArray bytes = m_grid->currentBlob(QStringLiteral("Screen"));
        if (bytes.isEmpty()) {
            if (m_picture) {
                m_picture->setPixmap(QPixmap());
                m_picture->hide();
            }
            m_grid->detailPanel()->setPictureVisible(false);
        } else {
            QPixmap pixmap;
            if (pixmap.loadFromData(bytes)) { // pictures that do not decode leave both as they were
                if (m_picture) {
                    m_picture->setPixmap(pixmap);
                    m_picture->setVisible(m_state.screen);
                }
                m_grid->detailPanel()->setPicture(pixmap);
            }
        }
    }
    ShowWindows();
    detailsShown();
}

void BrowserWindow::onNoteChanged(const QString& text) {
    const int record = m_grid->currentRecord();
    if (record < 0 || m_importing) return;
    if (m_grid->currentText(QStringLiteral("Note")) == text) return;
    m_grid->setValue(record, QStringLiteral("Note"), text); // a failure was reported; nothing more to do
}

void BrowserWindow::onFormatChanged(int index) {
    m_state.format = index;
    WriteIniInteger(projectFile(), m_kind.section, QStringLiteral("ComboSelected"), index);
}

QString BrowserWindow::GetSelectedFileName() const {
    auto t = [this](const char* field) { return m_grid->currentText(QLatin1String(field)); };
    return recordFileStem(t("id"), t("Name"), t("Symbol"), t("Period"), t("Model"), t("DateFrom"),
                          t("DateTo"));
}

void BrowserWindow::goLastRecord() {
    const std::vector<int>& rows = m_grid->view().rows();
    if (!rows.empty()) m_grid->setCurrentRecord(rows.back());
}

void BrowserWindow::setProgressText(const QString& text) {
    m_progressBox->setPlainText(text);
}

void BrowserWindow::setImporting(bool on) {
    m_importing = on;
    m_main->setEnabled(!on);
}

// --- View flags, marking, deleting, reloading ----------------------------------------------------

void BrowserWindow::setDataFlag(bool on) {
    m_state.data = on;
    WriteIniBool(projectFile(), m_kind.section, QStringLiteral("DataWindow"), on);
    ShowWindows();
}

void BrowserWindow::setScreenFlag(bool on) {
    m_state.screen = on;
    WriteIniBool(projectFile(), m_kind.section, QStringLiteral("ScreenWindow"), on);
    ShowWindows();
    if (on) ShowDetails();
}

void BrowserWindow::markAll(bool on) {
    m_main->setEnabled(false);
    m_grid->setMarks(on); // one transaction: all rows in view or none (reported)
    goLastRecord();
    m_main->setEnabled(true);
    ShowDetails();
}

void BrowserWindow::deleteSelection() {
    if (!hasLoadedColumns()) return;
    if (saveFilterBeforeExit()) SaveFilter();
    storeLayout();
    if (dialogs().message(this, MessageText("headerapp"), MessageText("msgconfirm"), Dialogs::Icon::Question,
                          Dialogs::Buttons::OkCancel) != Dialogs::Answer::Ok)
        return;
    m_grid->deleteRecords(m_grid->selectedRecords());
    ShowWindows();
    ShowDetails();
}

void BrowserWindow::reload() {
    {
        BusyCursorScope busy;
        if (hasLoadedColumns()) {
            if (saveFilterBeforeExit()) SaveFilter();
            storeLayout();
            m_grid->clearFilterTexts();
            m_grid->applyFilter();
            SaveFilter();
        }
        SelectData();
        m_grid->goFirst();
    }
    if (m_grid->isEmpty()) {
        if (m_kind.reloadEmptyShowsData) {
            m_state.data = true;
            m_state.screen = false;
            WriteIniBool(projectFile(), m_kind.section, QStringLiteral("DataWindow"), true);
            WriteIniBool(projectFile(), m_kind.section, QStringLiteral("ScreenWindow"), false);
        }
        ShowWindows();
        dialogs().message(this, MessageText("headerdb"), MessageText("msgnodata"),
                          Dialogs::Icon::Information);
        return;
    }
    ShowWindows();
    ShowDetails();
    clearFilter();
}

void BrowserWindow::align() {
    m_grid->autoFitColumns(20);
    storeLayout();
}

// --- Filter state --------------------------------------------------------------------------------

void BrowserWindow::GetFilter(QStringList& lines) const {
    lines += filterFileLines(m_grid->filterState());
}

void BrowserWindow::SaveFilter() {
    if (!hasLoadedColumns()) return;
    BusyCursorScope busy;
    saveFilterState(projectFile(), m_kind.prefix, m_grid->filterState());
}

void BrowserWindow::SetFilter() {
    if (!hasLoadedColumns()) return;
    BusyCursorScope busy;
    m_grid->setFilterState(loadFilterState(projectFile(), m_kind.prefix, m_grid->records().columnNames()));
}

bool BrowserWindow::requireRecords() {
    if (!m_grid->isEmpty() && m_grid->currentRecord() >= 0) return true;
    dialogs().message(this, MessageText("headerapp"), MessageText("msgnoanydata"),
                      Dialogs::Icon::Information);
    return false;
}

void BrowserWindow::saveFilterQuick() {
    if (!requireRecords()) return;
    QStringList lines;
    GetFilter(lines);
    const QString file = quickFilterFile(m_kind, projectFolder(), GetDataFileName());
    if (!writeFilterFile(file, lines)) return showWriteFailure(this, file);
    SaveFileToBase(file);
}

QString BrowserWindow::askSaveName(const QString& folderKey, const QString& fallback, const QString& filter) {
    QString dir = ReadIniString(settingsFile(), kFolders, folderKey);
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) dir = fallback;
    const QString name = dialogs().saveFile(this, QString(), dir, filter);
    if (name.isEmpty()) return QString();
    WriteIniString(settingsFile(), kFolders, folderKey, QFileInfo(name).absolutePath() + QLatin1Char('/'));
    return name;
}

void BrowserWindow::saveFilterAs() {
    if (!requireRecords()) return;
    const QString chosen =
        askSaveName(QStringLiteral("LastIni"), projectSubfolder(projectFolder(), QStringLiteral("\\INI\\")),
                    QStringLiteral("Filter Files (*.ftr)"));
    if (chosen.isEmpty()) return;
    const QString file = withExtension(chosen, QStringLiteral(".ftr"));
    QStringList lines;
    GetFilter(lines);
    if (!writeFilterFile(file, lines)) return showWriteFailure(this, file);
    SaveFileToBase(file);
}

void BrowserWindow::loadFilter() {
    QString dir = ReadIniString(settingsFile(), kFolders, QStringLiteral("LastIni"));
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        dir = projectSubfolder(projectFolder(), QStringLiteral("\\INI\\"));
    const QString file = dialogs().openFile(this, QString(), dir, QStringLiteral("Filter Files (*.ftr)"));
    if (file.isEmpty()) return;
    WriteIniString(settingsFile(), kFolders, QStringLiteral("LastIni"),
                   QFileInfo(file).absolutePath() + QLatin1Char('/'));
    BusyCursorScope busy;
    if (QFileInfo(file).isFile()) mergeFilterFile(file, projectFile(), m_kind.prefix);
    SetFilter();
}

void BrowserWindow::clearFilter() {
    m_grid->clearFilterTexts();
    m_grid->applyFilter();
    if (!m_grid->isEmpty()) {
        m_grid->goFirst();
        ShowWindows();
        ShowDetails();
    }
    if (saveFilterBeforeExit()) SaveFilter();
}

// --- Exports -------------------------------------------------------------------------------------

bool BrowserWindow::SaveCsv(const QString& name) {
    if (m_state.format < 0 || m_state.format >= kExportFormatCount) return false;
    const auto format = ExportFormat(m_state.format);
    const QString path = name + exportExtension(format);
    QString error;
    if (!m_grid->exportTo(format, path, &error)) {
        showWriteFailure(this, path, error);
        return false;
    }
    SaveFileToBase(path);
    return true;
}

void BrowserWindow::saveTable() {
    QDir().mkpath(projectSubfolder(projectFolder(), QStringLiteral("\\Data\\")));
    SaveCsv(tableExportBase(m_kind, projectFolder(), GetDataFileName()));
}

void BrowserWindow::saveTableAs() {
    const QString chosen =
        askSaveName(QStringLiteral("LastData"), projectSubfolder(projectFolder(), QStringLiteral("\\Data\\")),
                    QStringLiteral("All Files (*)"));
    if (!chosen.isEmpty()) SaveCsv(withExtension(chosen, QString()));
}

bool BrowserWindow::SaveSet(const QString& name) {
    if (m_grid->currentRecord() < 0) return false;
    const QString settings = m_grid->currentValue(QStringLiteral("Settings")).toString();
    if (!writeFileWhole(name, setFileBytes(settings))) {
        showWriteFailure(this, name);
        return false;
    }
    SaveFileToBase(name);
    return true;
}

void BrowserWindow::saveSetQuick() {
    if (requireRecords()) SaveSet(recordSetFile(m_kind, projectFolder(), GetSelectedFileName()));
}

void BrowserWindow::saveSetAs() {
    if (!requireRecords()) return;
    const QString chosen =
        askSaveName(QStringLiteral("LastSet"), projectSubfolder(projectFolder(), QStringLiteral("\\Set\\")),
                    QStringLiteral("Set Files (*.set)"));
    if (!chosen.isEmpty()) SaveSet(withExtension(chosen, QStringLiteral(".set")));
}

bool BrowserWindow::SaveGif(const QString& name) {
    if (m_grid->currentRecord() < 0) return false;
    const QByteArray bytes = m_grid->currentBlob(QStringLiteral("Screen"));
    // The stored picture is written unchanged, once it is known to be a picture.
    if (bytes.isEmpty() || QImage::fromData(bytes).isNull()) return false;
    if (!writeFileWhole(name, bytes)) {
        showWriteFailure(this, name);
        return false;
    }
    SaveFileToBase(name);
    return true;
}

void BrowserWindow::saveGifQuick() {
    if (requireRecords()) SaveGif(recordGifFile(m_kind, projectFolder(), GetSelectedFileName()));
}

void BrowserWindow::saveGifAs() {
    if (!requireRecords()) return;
    const QString chosen =
        askSaveName(QStringLiteral("LastGif"), projectSubfolder(projectFolder(), QStringLiteral("\\Gif\\")),
                    QStringLiteral("GIF Files (*.gif)"));
    if (!chosen.isEmpty()) SaveGif(withExtension(chosen, QStringLiteral(".gif")));
}

void BrowserWindow::saveAllSets() {
    BusyCursorScope busy;
    const LangPack pack = LangPack::current();
    const LangTable counts = saveAllSetCountTexts();
    const SaveAllSetsResult r = SaveAllSets(m_kind, ProjectPaths::current());
    if (r.dbFailed) return; // the database error box was shown
    if (!r.writeError.isEmpty()) {
        dialogs().message(this, MessageText("headerapp"), r.writeError, Dialogs::Icon::Critical);
        return;
    }
    if (r.selected == 0) {
        dialogs().message(this, MessageText("headerapp"), MessageText("msgnoanydata"),
                          Dialogs::Icon::Information);
        return;
    }
    m_grid->tableView()->viewport()->update();
    const QChar cr = QLatin1Char('\r');
    const QString text = MessageText("msgallfilesiscopied") + cr + pack.text(counts, "SelectedString") +
                         QString::number(r.selected) + cr + pack.text(counts, "CopiedString") +
                         QString::number(r.copied) + cr + pack.text(counts, "ChangedString") +
                         QString::number(r.changed) + cr + pack.text(counts, "ResultString") +
                         QString::number(r.result());
    BusyCursorOff();
    if (dialogs().message(this, MessageText("headerapp"), text, Dialogs::Icon::Information,
                          Dialogs::Buttons::OkCancel) == Dialogs::Answer::Ok)
        openExternalUrl(QUrl::fromLocalFile(QFileInfo(r.lastFile).absolutePath()));
}

// --- Comparison ----------------------------------------------------------------------------------

void BrowserWindow::compare() {
    const std::vector<int> rows = m_grid->selectedRecords();
    if (rows.empty()) {
        dialogs().message(this, MessageText("headerapp"), MessageText("msgrecords"),
                          Dialogs::Icon::Information);
        return;
    }
    const int settingsColumn = m_grid->records().columnIndex(QStringLiteral("Settings"));
    QStringList texts;
    for (int record : rows)
        texts.append(settingsColumn < 0 ? QString()
                                        : m_grid->records().value(record, settingsColumn).toString());
    m_compareBox->setPlainText(comparisonText(texts));
    m_comparePanel->show();
}

void BrowserWindow::saveCompare() {
    const QString file = compareFile(m_kind, projectFolder(), GetDataFileName());
    if (!writeFileWhole(file, textFileBytes(m_compareBox->toPlainText())))
        return showWriteFailure(this, file);
    SaveFileToBase(file);
}

void BrowserWindow::saveCompareAs() {
    const QString chosen =
        askSaveName(QStringLiteral("LastData"), projectSubfolder(projectFolder(), QStringLiteral("\\Set\\")),
                    QStringLiteral("Set Files (*.set)"));
    if (chosen.isEmpty()) return;
    const QString file = withExtension(chosen, QStringLiteral(".set"));
    if (!writeFileWhole(file, textFileBytes(m_compareBox->toPlainText())))
        return showWriteFailure(this, file);
    SaveFileToBase(file);
}

void BrowserWindow::closeCompare() {
    m_compareBox->clear();
    m_comparePanel->hide();
}

// --- Grouping ------------------------------------------------------------------------------------

void BrowserWindow::applySettingsMatch(const QString& settingsText) {
    m_grid->clearFilterTexts();
    for (const auto& [field, filter] : settingsMatchFilter(settingsText, m_grid->records().columnNames()))
        m_grid->setFilterText(field, filter);
    m_grid->applyFilter();
}

void BrowserWindow::group() {
    if (m_grouped) {
        SetFilter();
        m_grouped = false;
    } else {
        SaveFilter();
        if (!m_grid->isEmpty())
            applySettingsMatch(m_grid->currentValue(QStringLiteral("Settings")).toString());
        m_grouped = true;
    }
    setGroupCaption();
    ShowDetails();
}

void BrowserWindow::groupFromPartner(const QString& settingsText) {
    m_main->hide();
    applySettingsMatch(settingsText);
    if (button(m_kind.controls.group)) {
        m_grouped = true;
        setGroupCaption();
    }
    ShowWindows();
    ShowDetails();
    m_main->show();
}

void BrowserWindow::groupWithPartners() {
    MainWindowAccess* form = MainWindowAccess::instance();
    if (form ? !form->requireProject() : !app().hasProject()) return;
    if (m_grid->isEmpty() || m_grid->currentRecord() < 0) return;
    const QString settings = m_grid->currentValue(QStringLiteral("Settings")).toString();
    BusyCursorScope busy;
    m_main->hide();
    if (button(m_kind.controls.group)) {
        SaveFilter();
        m_grouped = true;
        setGroupCaption();
    }
    applySettingsMatch(settings);
    bool partnerOpen = false;
    if (form && !m_kind.partnerClassName.isEmpty()) {
        for (MdiChild* child : form->childWindows()) {
            auto* partner = qobject_cast<BrowserWindow*>(child);
            if (!partner || partner->className() != m_kind.partnerClassName) continue;
            partner->groupFromPartner(settings);
            partnerOpen = true;
        }
        if (!partnerOpen) {
            // A kind that is not built opens nothing.
            if (auto* partner = qobject_cast<BrowserWindow*>(form->openWindow(m_kind.partnerClassName)))
                partner->groupFromPartner(settings);
        }
    }
    m_main->show();
    ShowWindows();
    ShowDetails();
}

} // namespace qvx
