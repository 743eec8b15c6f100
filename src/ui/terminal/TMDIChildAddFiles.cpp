/*
 * Lists the files under the last chosen folder as check lines, searched down to a chosen depth and
 * filtered by the stored file-type options, and adds the checked ones to the project through
 * AddFilesToProject. The Settings button switches the same list to the file-type options, and OK
 * switches it back to the files. While adding, each file AddFilesToProject asks about goes to
 * SelectFolder. SelectFolder shows the side panel and runs a nested event loop until the panel's
 * Add button or a close request ends it. m_filling is raised whenever the window changes checks or
 * the depth itself, so the change handlers then write nothing to the project file.
 */
#include "ui/terminal/TMDIChildAddFiles.h"

#include "core/app/AppState.h"
#include "core/app/MainTexts.h"
#include "core/app/SettingsStore.h"
#include "core/platform/Platform.h"
#include "core/terminal/AddFileTargets.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/Dialogs.h"
#include "ui/terminal/AddFilesTexts.h"
#include "ui/terminal/PathLines.h"

#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qvx {

namespace {

const QString kAddFiles = QStringLiteral("AddFiles");
const QString kSearchDepth = QStringLiteral("SearchDepth");
const QString kSelectedFolderIndex = QStringLiteral("SelectedFolderIndex");
const QString kLoadFileType = QStringLiteral("LoadFileType");
const QString kFolders = QStringLiteral("Folders");
const QString kLastDir = QStringLiteral("LastDir");
// The depth box holds the lines "1" to "5". Its index, 0 to 4, is what gets stored and passed on
// for listing.
constexpr int kDepthCount = 5;

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QListWidgetItem* addCheckLine(QListWidget* list, const QString& text, bool checked) {
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

TMDIChildAddFiles::TMDIChildAddFiles(QWidget* parent)
    : MdiChild(QStringLiteral("TMDIChildAddFiles"), parent) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    m_mainPanel = new QWidget(this);
    m_mainPanel->setObjectName(QStringLiteral("GridPanel1"));
    m_list = new QListWidget(m_mainPanel);
    m_list->setObjectName(QStringLiteral("CheckListBox1"));
    m_folder = makeButton(m_mainPanel, QStringLiteral("Button1"), QStringLiteral("Folder"));
    m_appData = makeButton(m_mainPanel, QStringLiteral("Button3"), QStringLiteral("AppData"));
    m_add = makeButton(m_mainPanel, QStringLiteral("Button2"), QStringLiteral("Add"));
    m_settings = makeButton(m_mainPanel, QStringLiteral("Button4"), QStringLiteral("Settings"));
    m_depth = new QComboBox(m_mainPanel);
    m_depth->setObjectName(QStringLiteral("ComboBox1"));
    for (int i = 1; i <= kDepthCount; ++i)
        m_depth->addItem(QString::number(i));
    auto* mainLayout = new QVBoxLayout(m_mainPanel);
    mainLayout->addWidget(m_list, 1);
    auto* row = new QHBoxLayout;
    for (QWidget* w :
         {static_cast<QWidget*>(m_folder), static_cast<QWidget*>(m_appData), static_cast<QWidget*>(m_add),
          static_cast<QWidget*>(m_settings), static_cast<QWidget*>(m_depth)})
        row->addWidget(w);
    mainLayout->addLayout(row);
    outer->addWidget(m_mainPanel, 1);

    m_sidePanel = new QWidget(this);
    m_sidePanel->setObjectName(QStringLiteral("GridPanel3"));
    m_askedFile = new QLabel(m_sidePanel);
    m_askedFile->setObjectName(QStringLiteral("Label2"));
    m_panelList = new QListWidget(m_sidePanel);
    m_panelList->setObjectName(QStringLiteral("CheckListBox2"));
    // One line per target folder, in the order of targetFolderLines(). A row number is the folder
    // index stored under SelectedFolderIndex and returned by SelectFolder.
    for (const QString& line : targetFolderLines())
        addCheckLine(m_panelList, line, false);
    m_panelAdd = makeButton(m_sidePanel, QStringLiteral("Button6"), QStringLiteral("Add"));
    auto* sideLayout = new QVBoxLayout(m_sidePanel);
    sideLayout->addWidget(m_askedFile);
    sideLayout->addWidget(m_panelList, 1);
    sideLayout->addWidget(m_panelAdd);
    // The target folders show whole.
    m_panelList->setMinimumWidth(m_panelList->sizeHintForColumn(0) + 2 * m_panelList->frameWidth() + 24);
    m_askedFile->setWordWrap(true);
    resize(900, 520);
    outer->addWidget(m_sidePanel);
    // The side panel stays hidden until SelectFolder shows it for a question.
    m_sidePanel->hide();

    connect(m_folder, &QPushButton::clicked, this, &TMDIChildAddFiles::Button1Click);
    connect(m_appData, &QPushButton::clicked, this, &TMDIChildAddFiles::Button3Click);
    connect(m_add, &QPushButton::clicked, this, &TMDIChildAddFiles::Button2Click);
    connect(m_settings, &QPushButton::clicked, this, &TMDIChildAddFiles::Button4Click);
    connect(m_depth, &QComboBox::currentIndexChanged, this, &TMDIChildAddFiles::ComboBox1Change);
    connect(m_list, &QListWidget::itemChanged, this, &TMDIChildAddFiles::fileLineChecked);
    connect(m_panelList, &QListWidget::itemChanged, this, &TMDIChildAddFiles::panelLineChecked);
    // Ends the nested loop of SelectFolder. When no question is waiting, the click does nothing.
    connect(m_panelAdd, &QPushButton::clicked, this, [this] {
        if (m_waitLoop) m_waitLoop->quit();
    });
}

WindowKind TMDIChildAddFiles::windowKind() {
    return {QStringLiteral("TMDIChildAddFiles"), true, false, [] { return new TMDIChildAddFiles; }};
}

LangTable TMDIChildAddFiles::langTable() const {
    return addFilesTexts();
}

void TMDIChildAddFiles::FormChangeLanguage() {
    const LangPack pack = LangPack::current();
    const LangTable t = addFilesTexts();
    setWindowTitle(pack.text(t, "AddFiles.Caption"));
    m_folder->setText(pack.text(t, "AddFiles.Button1"));
    m_add->setText(pack.text(t, "AddFiles.Button2"));
    m_panelAdd->setText(pack.text(t, "AddFiles.Button2"));
    // In settings mode the button reads OK, so a language change must not put the Settings caption
    // back.
    m_settings->setText(m_settingsMode ? QStringLiteral("OK") : pack.text(t, "AddFiles.Button4"));
    m_depth->setToolTip(pack.text(t, "AddFiles.ComboBox1.Hint"));
}

void TMDIChildAddFiles::FormActivate() {
    BusyCursorScope busy;
    m_mainPanel->hide();
    // Raised so that the index change does not reach ComboBox1Change, which would write the depth
    // back and list the files a second time. The stored depth is clamped to 0..4, and a missing
    // value gives 4, the deepest line.
    m_filling = true;
    m_depth->setCurrentIndex(std::clamp(ReadIniInteger(app().ProjectFile, kAddFiles, kSearchDepth, 4), 0, 4));
    m_filling = false;
    listLastDir();
    m_mainPanel->show();
}

bool TMDIChildAddFiles::FormClose() {
    if (m_waitLoop) {
        // Not while the question waits: the answer ends the adding, which then closes the window.
        m_waitCancelled = true;
        m_waitLoop->quit();
        return false;
    }
    // Closing leaves no busy cursor behind, whichever step turned it on.
    BusyCursorOff();
    return true;
}

void TMDIChildAddFiles::listLastDir() {
    const QString folder = ReadIniString(app().ProjectFile, kFolders, kLastDir);
    QList<FoundFile> files;
    {
        // The busy cursor covers only the search; the list is filled after the scope ends.
        BusyCursorScope busy;
        // Without a chosen folder nothing is listed (rather than the process's working folder).
        if (!folder.isEmpty())
            files =
                ListTerminalFiles(folder, m_depth->currentIndex(), ReadFileTypeOptions(app().ProjectFile));
    }
    // The list is cleared and refilled under m_filling. Each line's key is the file's folder plus
    // its name, which Button2Click reads back as a source path.
    m_filling = true;
    m_list->clear();
    for (const FoundFile& file : files)
        addPathLine(m_list, file.Path + file.Name, false);
    m_filling = false;
}

void TMDIChildAddFiles::chooseFolder(const QString& root) {
    const QString chosen = dialogs().folder(this, MessageText("msgselectfolder"), root);
    if (chosen.isEmpty()) return;
    QString folder = chosen;
    // A stored folder always ends in "/": choosing "C:/MT4" stores "C:/MT4/".
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    WriteIniString(app().ProjectFile, kFolders, kLastDir, folder);
    listLastDir();
}

void TMDIChildAddFiles::Button1Click() {
    chooseFolder(QString());
}

void TMDIChildAddFiles::Button3Click() {
    const QString appData = GetSpecialFolder(SpecialFolder::AppData);
    // Without an AppData folder the dialog opens with no start folder, just as Folder does.
    chooseFolder(appData.isEmpty() ? QString() : appDataRoot(appData));
}

void TMDIChildAddFiles::ComboBox1Change() {
    // Ignores changes made by the window itself and the -1 index of an emptied box.
    if (m_filling || m_depth->currentIndex() < 0) return;
    WriteIniInteger(app().ProjectFile, kAddFiles, kSearchDepth, m_depth->currentIndex());
    listLastDir();
}

void TMDIChildAddFiles::enableFileMode(bool enabled) {
    m_folder->setEnabled(enabled);
    m_add->setEnabled(enabled);
    m_appData->setEnabled(enabled);
    m_depth->setEnabled(enabled); // the depth only matters for the file list
}

void TMDIChildAddFiles::Button4Click() {
    const LangPack pack = LangPack::current();
    // The first click makes the list show the file-type options with their stored checks and
    // disables the file buttons. The second click (OK) restores the caption and relists the files,
    // so changed options take effect at once.
    if (!m_settingsMode) {
        m_settingsMode = true;
        m_settings->setText(QStringLiteral("OK"));
        enableFileMode(false);
        const FileTypeOptions options = ReadFileTypeOptions(app().ProjectFile);
        m_filling = true;
        m_list->clear();
        // Row i is option i, which lets fileLineChecked store a row's check under
        // fileTypeOptionKey(row).
        for (int i = 0; i < kFileTypeOptionCount; ++i)
            addCheckLine(m_list, pack.text(addFilesTexts(), fileTypeOptionKey(i).toUtf8().constData()),
                         options[i]);
        m_filling = false;
        return;
    }
    m_settings->setText(pack.text(addFilesTexts(), "AddFiles.Button4"));
    m_settingsMode = false;
    listLastDir();
    enableFileMode(true);
}

void TMDIChildAddFiles::fileLineChecked(QListWidgetItem* item) {
    if (m_filling || !m_settingsMode) return; // in file mode a check only marks the file
    // Each option check goes to the LoadFileType section at once, keyed by its row.
    WriteIniBool(app().ProjectFile, kLoadFileType, fileTypeOptionKey(m_list->row(item)),
                 item->checkState() == Qt::Checked);
}

void TMDIChildAddFiles::panelLineChecked(QListWidgetItem* item) {
    // Only a check counts. The checked line is stored and every other line is unchecked, so at
    // most one target folder stays checked. Unchecking the checked line leaves the stored index
    // unchanged.
    if (m_filling || item->checkState() != Qt::Checked) return;
    const int index = m_panelList->row(item);
    WriteIniInteger(app().ProjectFile, kAddFiles, kSelectedFolderIndex, index);
    m_filling = true;
    for (int i = 0; i < m_panelList->count(); ++i)
        if (i != index) m_panelList->item(i)->setCheckState(Qt::Unchecked);
    m_filling = false;
}

std::optional<int> TMDIChildAddFiles::SelectFolder(const QString& fileName) {
    BusyCursorOff();
    // Only the file list is disabled while asking; the side panel stays usable.
    m_mainPanel->setEnabled(false);
    // The name and the folder it comes from.
    const auto source = std::find_if(m_sources.begin(), m_sources.end(), [&](const QString& path) {
        return QFileInfo(path).fileName() == fileName;
    });
    // Shows the first source with this file name; when none matches, only the bare name is shown.
    m_askedFile->setText(source != m_sources.end() ? nameFirst(*source) : fileName);
    m_askedFile->setToolTip(source != m_sources.end() ? *source : fileName);
    m_sidePanel->show();
    // The last stored choice is checked again, clamped into the list; a stored 7 with five folders
    // gives 4.
    const int stored = std::clamp(ReadIniInteger(app().ProjectFile, kAddFiles, kSelectedFolderIndex, 0), 0,
                                  int(targetFolderLines().size()) - 1);
    m_filling = true;
    for (int i = 0; i < m_panelList->count(); ++i)
        m_panelList->item(i)->setCheckState(i == stored ? Qt::Checked : Qt::Unchecked);
    m_filling = false;

    QEventLoop loop;
    // m_waitLoop marks the question as open for FormClose, isAskingFolder and the panel's Add
    // button. It is cleared once exec returns, before the local loop goes out of scope.
    m_waitLoop = &loop;
    m_waitCancelled = false;
    emit targetFolderAsked(fileName);
    // Blocks here, with events still processed, until Add or a close request quits the loop.
    loop.exec();
    m_waitLoop = nullptr;

    // Read back from the project file, because panelLineChecked stores each new choice there; the
    // answer is the line checked last.
    const int index = std::clamp(ReadIniInteger(app().ProjectFile, kAddFiles, kSelectedFolderIndex, 0), 0,
                                 int(targetFolderLines().size()) - 1);
    m_mainPanel->setEnabled(true);
    m_sidePanel->hide();
    // The busy cursor goes back on for the rest of the adding that Button2Click started.
    BusyCursorOn();
    // After a close request the answer is nullopt instead of an index.
    if (m_waitCancelled) return std::nullopt;
    return index;
}

void TMDIChildAddFiles::Button2Click() {
    // Adding is off in settings mode, where the list holds options and not files.
    if (m_settingsMode) return;
    BusyCursorOn();
    m_folder->setEnabled(false);
    m_add->setEnabled(false);
    m_appData->setEnabled(false);
    // These buttons are not enabled again, since the window closes once the adding ends.
    m_settings->setEnabled(false);
    QStringList sources;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked) sources.append(pathOf(m_list->item(i)));
    // Kept for SelectFolder, which shows where an asked-about file comes from.
    m_sources = sources;
    // Each question from AddFilesToProject is answered by SelectFolder in its nested loop.
    AddFilesToProject(sources, ProjectPaths::current(),
                      [this](const QString& name) { return SelectFolder(name); });
    BusyCursorOff();
    close();
}

} // namespace qvx
