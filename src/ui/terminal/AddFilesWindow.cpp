/*
 * Lets the user pick a folder, lists the files found under it down to the chosen depth, and adds
 * the checked ones to the project through AddFilesToProject. The same list widget also serves as
 * the file-type options editor while m_settingsMode is set by the settings button. When
 * AddFilesToProject needs a target folder for a file, askTargetFolder shows the side panel and
 * runs a nested event loop until the side Add button or a close request quits it. m_filling mutes
 * the change handlers while the code itself fills or checks lists, so those changes are not stored
 * as the user's choices.
 */
#include "ui/terminal/AddFilesWindow.h"

#include "core/base/AppState.h"
#include "core/i18n/MainTexts.h"
#include "core/platform/Platform.h"
#include "core/settings/ProjectSettings.h"
#include "core/terminal/AddFileTargets.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/Dialogs.h"
#include "ui/app/NamedButton.h"
#include "ui/terminal/AddFilesControls.h"
#include "ui/terminal/AddFilesSettings.h"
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

// The depth box shows "1" to "5"; the stored value is the line index 0 to 4, clamped on read.
constexpr int kDepthCount = 5;

// The stored target folder, as a line of the target list.
int storedTargetFolder() {
    // Keeps the stored index on a real line: with three target folders a stored 7 becomes 2.
    return std::clamp(AddFilesSettings().targetFolderIndex(), 0, int(targetFolderLines().size()) - 1);
}

QListWidgetItem* addCheckLine(QListWidget* list, const QString& text, bool checked) {
    auto* item = new QListWidgetItem(text, list);
    // Checkable but not editable; callers that must not trigger the change handlers set m_filling
    // around this.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

AddFilesWindow::AddFilesWindow(QWidget* parent)
    : MdiChild(QStringLiteral("TMDIChildAddFiles"), parent) {
    using C = AddFilesControls;
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    m_mainPanel = new QWidget(this);
    m_mainPanel->setObjectName(QLatin1String(C::mainPanel));
    m_list = new QListWidget(m_mainPanel);
    m_list->setObjectName(QLatin1String(C::files));
    m_folderButton = namedButton(C::chooseFolder, QStringLiteral("Folder"), m_mainPanel);
    m_appDataButton = namedButton(C::chooseAppDataFolder, QStringLiteral("AppData"), m_mainPanel);
    m_addButton = namedButton(C::addFiles, QStringLiteral("Add"), m_mainPanel);
    m_settingsButton = namedButton(C::settings, QStringLiteral("Settings"), m_mainPanel);
    m_depth = new QComboBox(m_mainPanel);
    m_depth->setObjectName(QLatin1String(C::searchDepth));
    for (int i = 1; i <= kDepthCount; ++i)
        m_depth->addItem(QString::number(i));
    auto* mainLayout = new QVBoxLayout(m_mainPanel);
    mainLayout->addWidget(m_list, 1);
    auto* row = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_folderButton, m_appDataButton, m_addButton,
                                                      m_settingsButton, m_depth})
        row->addWidget(w);
    mainLayout->addLayout(row);
    outer->addWidget(m_mainPanel, 1);

    m_targetPanel = new QWidget(this);
    m_targetPanel->setObjectName(QLatin1String(C::targetPanel));
    m_askedFile = new QLabel(m_targetPanel);
    m_askedFile->setObjectName(QLatin1String(C::askedFile));
    m_targetList = new QListWidget(m_targetPanel);
    m_targetList->setObjectName(QLatin1String(C::targetFolders));
    // Filled once, all unchecked; askTargetFolder sets the checks again before each question.
    for (const QString& line : targetFolderLines())
        addCheckLine(m_targetList, line, false);
    m_targetAddButton = namedButton(C::addToTarget, QStringLiteral("Add"), m_targetPanel);
    auto* sideLayout = new QVBoxLayout(m_targetPanel);
    sideLayout->addWidget(m_askedFile);
    sideLayout->addWidget(m_targetList, 1);
    sideLayout->addWidget(m_targetAddButton);
    // The target folders show whole.
    m_targetList->setMinimumWidth(m_targetList->sizeHintForColumn(0) + 2 * m_targetList->frameWidth() + 24);
    m_askedFile->setWordWrap(true);
    resize(900, 520);
    outer->addWidget(m_targetPanel);
    // Hidden until askTargetFolder needs an answer.
    m_targetPanel->hide();

    connect(m_folderButton, &QPushButton::clicked, this, &AddFilesWindow::chooseAnyFolder);
    connect(m_appDataButton, &QPushButton::clicked, this, &AddFilesWindow::chooseAppDataFolder);
    connect(m_addButton, &QPushButton::clicked, this, &AddFilesWindow::addFiles);
    connect(m_settingsButton, &QPushButton::clicked, this, &AddFilesWindow::toggleSettings);
    connect(m_depth, &QComboBox::currentIndexChanged, this, &AddFilesWindow::depthChosen);
    connect(m_list, &QListWidget::itemChanged, this, &AddFilesWindow::fileLineChecked);
    connect(m_targetList, &QListWidget::itemChanged, this, &AddFilesWindow::targetLineChecked);
    connect(m_targetAddButton, &QPushButton::clicked, this, [this] {
        // Only ends the wait; the answer is whatever index targetLineChecked has stored by then.
        if (m_waitLoop) m_waitLoop->quit();
    });
}

WindowKind AddFilesWindow::windowKind() {
    // The class name must match the constructor's and kWindowCommands' "TMDIChildAddFiles" for the
    // menu command to find this window.
    return {QStringLiteral("TMDIChildAddFiles"), true, false, [] { return new AddFilesWindow; }};
}

LangTable AddFilesWindow::langTable() const {
    return addFilesTexts();
}

void AddFilesWindow::FormChangeLanguage() {
    const LangPack pack = LangPack::current();
    const LangTable t = addFilesTexts();
    setWindowTitle(pack.text(t, "AddFiles.Caption"));
    m_folderButton->setText(pack.text(t, "AddFiles.Button1"));
    m_addButton->setText(pack.text(t, "AddFiles.Button2"));
    m_targetAddButton->setText(pack.text(t, "AddFiles.Button2"));
    // In settings mode the button stays "OK", which is not translated.
    m_settingsButton->setText(m_settingsMode ? QStringLiteral("OK") : pack.text(t, "AddFiles.Button4"));
    m_depth->setToolTip(pack.text(t, "AddFiles.ComboBox1.Hint"));
}

void AddFilesWindow::FormActivate() {
    BusyCursorScope busy;
    // The panel is hidden while the depth and the file list are refilled.
    m_mainPanel->hide();
    // Without m_filling, setting the index would run depthChosen, which would store it again and
    // list the folder a second time.
    m_filling = true;
    m_depth->setCurrentIndex(std::clamp(AddFilesSettings().searchDepth(), 0, kDepthCount - 1));
    m_filling = false;
    listLastDir();
    m_mainPanel->show();
}

bool AddFilesWindow::FormClose() {
    if (m_waitLoop) {
        // Not while the question waits: the answer ends the adding, which then closes the window.
        m_waitCancelled = true;
        m_waitLoop->quit();
        return false;
    }
    // Clears the busy cursor that addFiles or askTargetFolder may have left on.
    BusyCursorOff();
    return true;
}

void AddFilesWindow::listLastDir() {
    // The report import shares this folder.
    const QString folder = ProjectSettings().importFolder();
    QList<FoundFile> files;
    {
        BusyCursorScope busy;
        // Without a chosen folder nothing is listed (rather than the process's working folder).
        if (!folder.isEmpty())
            files =
                ListTerminalFiles(folder, m_depth->currentIndex(), ReadFileTypeOptions(app().ProjectFile));
    }
    // The list is filled with m_filling set so fileLineChecked ignores the new lines.
    m_filling = true;
    m_list->clear();
    for (const FoundFile& file : files)
        addPathLine(m_list, file.Path + file.Name, false);
    m_filling = false;
}

void AddFilesWindow::chooseFolder(const QString& root) {
    const QString chosen = dialogs().folder(this, MessageText("msgselectfolder"), root);
    // An empty result means the dialog was cancelled; the stored folder and the list stay as they
    // were.
    if (chosen.isEmpty()) return;
    QString folder = chosen;
    // A trailing slash is always stored, e.g. "/x/y" is kept as "/x/y/".
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    ProjectSettings().setImportFolder(folder);
    listLastDir();
}

void AddFilesWindow::chooseAnyFolder() {
    chooseFolder(QString());
}

void AddFilesWindow::chooseAppDataFolder() {
    const QString appData = GetSpecialFolder(SpecialFolder::AppData);
    // With no AppData folder the dialog opens with no starting folder.
    chooseFolder(appData.isEmpty() ? QString() : appDataRoot(appData));
}

void AddFilesWindow::depthChosen() {
    // An index of −1 means the box has no current line, and nothing is stored.
    if (m_filling || m_depth->currentIndex() < 0) return;
    AddFilesSettings().setSearchDepth(m_depth->currentIndex());
    listLastDir();
}

void AddFilesWindow::enableFileMode(bool enabled) {
    m_folderButton->setEnabled(enabled);
    m_addButton->setEnabled(enabled);
    m_appDataButton->setEnabled(enabled);
    m_depth->setEnabled(enabled); // the depth only matters for the file list
}

void AddFilesWindow::toggleSettings() {
    const LangPack pack = LangPack::current();
    // Entering settings mode: the list is replaced by the file-type options, checked as the
    // project stores them, and the file controls are disabled.
    if (!m_settingsMode) {
        m_settingsMode = true;
        m_settingsButton->setText(QStringLiteral("OK"));
        enableFileMode(false);
        const FileTypeOptions options = ReadFileTypeOptions(app().ProjectFile);
        m_filling = true;
        m_list->clear();
        for (int i = 0; i < kFileTypeOptionCount; ++i)
            addCheckLine(m_list, pack.text(addFilesTexts(), fileTypeOptionKey(i).toUtf8().constData()),
                         options[i]);
        m_filling = false;
        return;
    }
    // Leaving settings mode lists the folder again, so the newly chosen file types apply at once.
    m_settingsButton->setText(pack.text(addFilesTexts(), "AddFiles.Button4"));
    m_settingsMode = false;
    listLastDir();
    enableFileMode(true);
}

void AddFilesWindow::fileLineChecked(QListWidgetItem* item) {
    if (m_filling || !m_settingsMode) return; // in file mode a check only marks the file
    // The row is the option's index, which holds only in settings mode, when the list contains the
    // options in order.
    ProjectSettings().setLoadFileType(fileTypeOptionKey(m_list->row(item)),
                                      item->checkState() == Qt::Checked);
}

void AddFilesWindow::targetLineChecked(QListWidgetItem* item) {
    // Unchecking is ignored, so unchecking the only checked line leaves none checked while the
    // stored index stays the same.
    if (m_filling || item->checkState() != Qt::Checked) return;
    const int index = m_targetList->row(item);
    AddFilesSettings().setTargetFolderIndex(index);
    m_filling = true;
    // Keeps a single choice: checking one line unchecks the others, with m_filling set so those
    // changes are not handled again.
    for (int i = 0; i < m_targetList->count(); ++i)
        if (i != index) m_targetList->item(i)->setCheckState(Qt::Unchecked);
    m_filling = false;
}

std::optional<int> AddFilesWindow::askTargetFolder(const QString& fileName) {
    BusyCursorOff();
    m_mainPanel->setEnabled(false);
    // The name and the folder it comes from.
    const auto source = std::find_if(m_sources.begin(), m_sources.end(), [&](const QString& path) {
        return QFileInfo(path).fileName() == fileName;
    });
    m_askedFile->setText(source != m_sources.end() ? nameFirst(*source) : fileName);
    m_askedFile->setToolTip(source != m_sources.end() ? *source : fileName);
    m_targetPanel->show();
    // The last stored choice is checked in advance, so pressing Add at once accepts it.
    const int stored = storedTargetFolder();
    m_filling = true;
    for (int i = 0; i < m_targetList->count(); ++i)
        m_targetList->item(i)->setCheckState(i == stored ? Qt::Checked : Qt::Unchecked);
    m_filling = false;

    QEventLoop loop;
    m_waitLoop = &loop;
    m_waitCancelled = false;
    emit targetFolderAsked(fileName);
    // Waits here, with the rest of the window disabled, until the side Add button or FormClose
    // quits the loop.
    loop.exec();
    m_waitLoop = nullptr;

    // The stored index is the line the user last checked, or the one checked in advance.
    const int index = storedTargetFolder();
    m_mainPanel->setEnabled(true);
    m_targetPanel->hide();
    BusyCursorOn();
    // A close request during the wait returns no folder, which ends the adding.
    if (m_waitCancelled) return std::nullopt;
    return index;
}

void AddFilesWindow::addFiles() {
    if (m_settingsMode) return;
    BusyCursorOn();
    m_folderButton->setEnabled(false);
    m_addButton->setEnabled(false);
    m_appDataButton->setEnabled(false);
    m_settingsButton->setEnabled(false);
    QStringList sources;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked) sources.append(pathOf(m_list->item(i)));
    // Kept so askTargetFolder can show which folder an asked file comes from.
    m_sources = sources;
    AddFilesToProject(sources, ProjectPaths::current(),
                      [this](const QString& name) { return askTargetFolder(name); });
    BusyCursorOff();
    // The window closes once the adding returns, whether or not it was cancelled.
    close();
}

} // namespace qvx
