/*
 * Builds and runs the "copy project files to MetaTrader folders" window. It has a user box, a list
 * of target folders and a list of project files of the chosen category. The folder entries live in
 * m_lists, which this window only asks to show, add, remove, mark or merge entries before
 * redrawing them with drawFolders. File checks are written straight to the project through
 * CopyFilesSettings, and copyFiles reads them back from there. m_filling is set around every
 * programmatic refill, so the itemChanged and currentIndexChanged handlers ignore changes the code
 * itself makes.
 */
#include "ui/terminal/CopyFilesWindow.h"

#include "core/base/AppState.h"
#include "core/i18n/MainTexts.h"
#include "core/platform/Platform.h"
#include "core/terminal/CopyDestinations.h"
#include "core/terminal/ProjectFileCategories.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/Dialogs.h"
#include "ui/app/ExternalLinks.h"
#include "ui/app/NamedButton.h"
#include "ui/terminal/CopyFilesControls.h"
#include "ui/terminal/CopyFilesSettings.h"
#include "ui/terminal/CopyFilesTexts.h"
#include "ui/terminal/PathLines.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace qvx {

namespace {

constexpr int kEntryRole = Qt::UserRole; // index in the shown list; -1 for header lines

// A disabled line in its own colour: the user can neither check nor select it.
QListWidgetItem* addHeaderLine(QListWidget* list, const QString& text, const QColor& colour) {
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(Qt::NoItemFlags);
    item->setForeground(colour);
    // The -1 role is what makes deleteFolder refuse a header line.
    item->setData(kEntryRole, -1);
    return item;
}

QListWidgetItem* addCheckLine(QListWidget* list, const QString& path, bool checked) {
    // The explicit black keeps check lines apart from the coloured header lines in both lists.
    QListWidgetItem* item = addPathLine(list, path, checked);
    item->setForeground(Qt::black);
    return item;
}

} // namespace

// Each control gets the designer objectName from CopyFilesControls, so stored layouts and the
// language keys built from objectName find it.
CopyFilesWindow::CopyFilesWindow(QWidget* parent)
    : MdiChild(QStringLiteral("TMDIChildCopyFiles"), parent) {
    using C = CopyFilesControls;
    m_panel = new QWidget(this);
    m_panel->setObjectName(QLatin1String(C::panel));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_panel);

    m_userLabel = new QLabel(m_panel);
    m_userLabel->setObjectName(QLatin1String(C::userLabel));
    m_users = new QComboBox(m_panel);
    m_users->setObjectName(QLatin1String(C::users));
    m_categories = new QComboBox(m_panel);
    m_categories->setObjectName(QLatin1String(C::categories));
    m_folders = new QListWidget(m_panel);
    m_folders->setObjectName(QLatin1String(C::folders));
    m_files = new QListWidget(m_panel);
    m_files->setObjectName(QLatin1String(C::files));
    // FormChangeLanguage replaces the captions of Add Path, Copy Files, Search and Delete; the "[
    // + ]", "[ - ]" and "AppData" captions set here stay as they are.
    m_addPathButton = namedButton(C::addPath, QStringLiteral("Add Path"));
    m_copyButton = namedButton(C::copyFiles, QStringLiteral("Copy Files"));
    m_markAllButton = namedButton(C::markAllFolders, QStringLiteral("[ + ]"));
    m_unmarkAllButton = namedButton(C::unmarkAllFolders, QStringLiteral("[ - ]"));
    m_appDataButton = namedButton(C::addAppDataPath, QStringLiteral("AppData"));
    m_searchButton = namedButton(C::searchFolders, QStringLiteral("Search..."));
    m_checkAllFilesButton = namedButton(C::checkAllFiles, QStringLiteral("[ + ]"));
    m_uncheckAllFilesButton = namedButton(C::uncheckAllFiles, QStringLiteral("[ - ]"));
    m_deleteButton = namedButton(C::deleteFolder, QStringLiteral("Delete"));

    // Row 0 holds the user label and box, row 1 the folder and file lists side by side, row 2 the
    // button row under each list, and row 3 the copy button across both columns.
    auto* grid = new QGridLayout(m_panel);
    auto* top = new QHBoxLayout;
    top->addWidget(m_userLabel);
    top->addWidget(m_users, 1);
    grid->addLayout(top, 0, 0, 1, 2);
    grid->addWidget(m_folders, 1, 0);
    grid->addWidget(m_files, 1, 1);
    auto* folderRow = new QHBoxLayout;
    for (QPushButton* button : {m_addPathButton, m_appDataButton, m_deleteButton, m_searchButton,
                                m_markAllButton, m_unmarkAllButton})
        folderRow->addWidget(button);
    grid->addLayout(folderRow, 2, 0);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_checkAllFilesButton);
    fileRow->addWidget(m_uncheckAllFilesButton);
    fileRow->addWidget(m_categories, 1);
    grid->addLayout(fileRow, 2, 1);
    grid->addWidget(m_copyButton, 3, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // The category box is as wide as its longest text in the language shown.
    m_categories->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    resize(980, 560);

    // itemChanged and currentIndexChanged also fire on programmatic changes, which is why each
    // connected handler checks m_filling first.
    connect(m_addPathButton, &QPushButton::clicked, this, &CopyFilesWindow::addPath);
    connect(m_copyButton, &QPushButton::clicked, this, &CopyFilesWindow::copyFiles);
    connect(m_markAllButton, &QPushButton::clicked, this, [this] { markAllFolders(true); });
    connect(m_unmarkAllButton, &QPushButton::clicked, this, [this] { markAllFolders(false); });
    connect(m_appDataButton, &QPushButton::clicked, this, &CopyFilesWindow::addAppDataPath);
    connect(m_searchButton, &QPushButton::clicked, this, &CopyFilesWindow::searchFolders);
    connect(m_checkAllFilesButton, &QPushButton::clicked, this, [this] { setAllFileChecks(true); });
    connect(m_uncheckAllFilesButton, &QPushButton::clicked, this, [this] { setAllFileChecks(false); });
    connect(m_deleteButton, &QPushButton::clicked, this, &CopyFilesWindow::deleteFolder);
    connect(m_users, &QComboBox::currentIndexChanged, this, &CopyFilesWindow::userChosen);
    connect(m_categories, &QComboBox::currentIndexChanged, this, &CopyFilesWindow::categoryChosen);
    connect(m_folders, &QListWidget::itemChanged, this, &CopyFilesWindow::folderChecked);
    connect(m_files, &QListWidget::itemChanged, this, &CopyFilesWindow::fileChecked);
}

WindowKind CopyFilesWindow::windowKind() {
    // The name must match the one passed to MdiChild in the constructor; the factory makes a new
    // window each time it is called.
    return {QStringLiteral("TMDIChildCopyFiles"), true, false, [] { return new CopyFilesWindow; }};
}

LangTable CopyFilesWindow::langTable() const {
    return copyFilesTexts();
}

void CopyFilesWindow::FormChangeLanguage() {
    const LangPack pack = LangPack::current();
    const LangTable t = copyFilesTexts();
    // The hint stays in the caption whenever the texts are applied (the main window applies them
    // again after the first activation).
    setWindowTitle(pack.text(t, "CopyFiles.Caption") + QLatin1Char(' ') +
                   MessageText("msgselectfoldersforcopy"));
    m_userLabel->setText(pack.text(t, "CopyFiles.Label1"));
    m_addPathButton->setText(pack.text(t, "CopyFiles.Button1"));
    m_deleteButton->setText(pack.text(t, "CopyFiles.Button9"));
    m_searchButton->setText(pack.text(t, "CopyFiles.Button6"));
    m_copyButton->setText(pack.text(t, "CopyFiles.Button2"));
    // Each button's hint is keyed by its objectName ("CopyFiles.Button9.Hint").
    for (QPushButton* button :
         {m_addPathButton, m_copyButton, m_markAllButton, m_unmarkAllButton, m_appDataButton, m_searchButton,
          m_checkAllFilesButton, m_uncheckAllFilesButton, m_deleteButton})
        button->setToolTip(
            pack.text(t, QStringLiteral("CopyFiles.%1.Hint").arg(button->objectName()).toUtf8().constData()));

    // Without this guard, clear() (index -1) and the first addItem() (index 0) would reach
    // categoryChosen, which would store category 0 over the saved one and list files twice.
    m_filling = true;
    m_categories->clear();
    for (int i = 0; i < ProjectFileCategoryCount; ++i)
        m_categories->addItem(
            pack.text(t, QStringLiteral("CopyFiles.ComboBox2.Item[%1]").arg(i).toUtf8().constData()));
    const int stored = CopyFilesSettings().category();
    m_categories->setCurrentIndex(std::clamp(stored, 0, ProjectFileCategoryCount - 1));
    // With AdjustToContents, this keeps the box from being squeezed below its longest text in the
    // language just applied.
    m_categories->setMinimumWidth(m_categories->sizeHint().width());
    m_filling = false;
}

void CopyFilesWindow::FormActivate() {
    BusyCursorScope busy;
    // The panel stays hidden while the user box, the file list and the folder list are filled, and
    // is shown again once all three are drawn.
    m_panel->hide();

    m_runningUser = GetUserLoginName();
    m_chosenUser = m_runningUser;
    fillUserBox();

    // This writes back the line the box currently shows, so a clamped value replaces an
    // out-of-range stored one before listFiles uses it.
    CopyFilesSettings().setCategory(m_categories->currentIndex());
    listFiles();

    // A failed read was reported; the window goes on with what it has.
    TargetFolderList folders = LoadFolders(app().ProjectFile);
    // A project with no stored folders starts from a fresh search of the machine.
    if (folders.isEmpty()) folders = FindFolders();
    m_lists.setOneList(std::move(folders));
    drawFolders();

    m_panel->show();
}

bool CopyFilesWindow::FormClose() {
    BusyCursorScope busy;
    // Only the folders for the user being shown are saved; returning true always lets the window
    // close.
    SaveFolders(app().ProjectFile, m_lists.shown()); // a failure is reported by the store
    return true;
}

// Fills the user box from the local accounts, skipping empty names.
void CopyFilesWindow::fillUserBox() {
    QStringList users;
    for (const QString& user : LocalUserAccounts())
        if (!user.isEmpty()) users.append(user);
    // The running user is always offered, so the box never names someone it does not show.
    if (!users.contains(m_runningUser)) users.prepend(m_runningUser);
    m_filling = true;
    m_users->clear();
    m_users->addItems(users);
    // The prepend above guarantees that lastIndexOf finds the running user, so the index is never
    // -1.
    m_users->setCurrentIndex(int(users.lastIndexOf(m_runningUser)));
    m_filling = false;
}

// The header line is drawn each time the kind changes along drawOrder, and only if the kind has a
// header key. For example, kinds 0, 0, 3 give header 0, two lines, header 3 and one line. Each
// check line stores its index in shown(), so deleteFolder can map a line back to its entry.
void CopyFilesWindow::drawFolders() {
    m_filling = true;
    m_folders->clear();
    const LangPack pack = LangPack::current();
    const TargetFolderList& shown = m_lists.shown();
    int lastKind = -1;
    for (int index : m_lists.drawOrder()) {
        const TargetFolder& entry = shown[index];
        if (entry.kind != lastKind) {
            lastKind = entry.kind;
            const KindHeader header = kindHeader(entry.kind);
            if (header.key)
                addHeaderLine(m_folders, pack.text(copyFilesTexts(), header.key),
                              QColor(header.red, header.green, header.blue));
        }
        addCheckLine(m_folders, entry.path, entry.marked)->setData(kEntryRole, index);
    }
    m_filling = false;
}

void CopyFilesWindow::listFiles() {
    m_filling = true;
    m_listed.clear();
    m_files->clear();
    addHeaderLine(m_files, MessageText("msgselectfilesforcopy"), QColor(128, 0, 0));
    // The file lines follow m_listed one to one after the header on row 0; copyFiles relies on
    // m_listed matching what is shown.
    m_listed = ListProjectFiles(app().projectFolder(), m_categories->currentIndex());
    const QSet<QString> checked = CopyFilesSettings().checkedFiles();
    for (const FoundFile& file : m_listed)
        addCheckLine(m_files, fileKey(file), checked.contains(fileKey(file)));
    m_filling = false;
}

void CopyFilesWindow::userChosen() {
    if (m_filling || m_users->currentIndex() < 0) return;
    m_chosenUser = m_users->currentText();
    // m_lists rebuilds its shown list from both users' names before the redraw.
    m_lists.showForUser(m_runningUser, m_chosenUser);
    drawFolders();
}

void CopyFilesWindow::categoryChosen() {
    if (m_filling || m_categories->currentIndex() < 0) return;
    CopyFilesSettings().setCategory(m_categories->currentIndex());
    listFiles();
}

void CopyFilesWindow::addUserFolder(const QString& root) {
    const QString chosen = dialogs().folder(this, MessageText("msgselectfolder"), root);
    // An empty result means the dialog was cancelled, and nothing is added.
    if (chosen.isEmpty()) return;
    QString path = chosen;
    // A trailing slash is added, so "C:/MT4/MQL4" is stored as "C:/MT4/MQL4/".
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    m_lists.addUserFolder(path);
    drawFolders();
}

void CopyFilesWindow::addPath() {
    addUserFolder(QString());
}

void CopyFilesWindow::addAppDataPath() {
    const QString appData = GetSpecialFolder(SpecialFolder::AppData);
    // With no AppData folder known, the dialog opens with no starting folder.
    QString root = appData.isEmpty() ? QString() : appDataRoot(appData);
    if (!root.isEmpty() && m_chosenUser != m_runningUser)
        root = substituteUserInPath(root, m_runningUser, m_chosenUser);
    addUserFolder(root);
}

void CopyFilesWindow::deleteFolder() {
    QListWidgetItem* item = m_folders->currentItem();
    // Both a current and a selected item are needed, so a line that is only focused is not
    // deleted.
    if (!item || !item->isSelected()) return;
    const int index = item->data(kEntryRole).toInt();
    if (index < 0 || index >= m_lists.shown().size()) return; // a header line or a result line
    m_lists.removeShown(index);
    drawFolders();
}

void CopyFilesWindow::searchFolders() {
    BusyCursorScope busy;
    // Found folders are merged into the existing entries, not put in their place, and the list is
    // then redrawn.
    m_lists.mergeSearch(FindFolders());
    drawFolders();
}

void CopyFilesWindow::markAllFolders(bool marked) {
    m_lists.setAllMarks(marked);
    drawFolders();
}

void CopyFilesWindow::folderChecked(QListWidgetItem* item) {
    // Header lines lack the checkable flag, so they are ignored; the mark is keyed by path, not by
    // the stored index.
    if (m_filling || !(item->flags() & Qt::ItemIsUserCheckable)) return;
    m_lists.setMark(pathOf(item), item->checkState() == Qt::Checked);
}

void CopyFilesWindow::fileChecked(QListWidgetItem* item) {
    if (m_filling || !(item->flags() & Qt::ItemIsUserCheckable)) return;
    // A disabled line is saved as unchecked even if it shows a check.
    const bool checked = item->checkState() == Qt::Checked && (item->flags() & Qt::ItemIsEnabled);
    CopyFilesSettings().setFileChecked(pathOf(item), checked);
}

// Only lines whose state differs are flipped, and their paths are saved in one batch. m_filling
// stops fileChecked from writing each one on its own as well.
void CopyFilesWindow::setAllFileChecks(bool checked) {
    QStringList changed;
    m_filling = true;
    for (int i = 0; i < m_files->count(); ++i) {
        QListWidgetItem* item = m_files->item(i);
        if (!(item->flags() & Qt::ItemIsUserCheckable)) continue;
        if ((item->checkState() == Qt::Checked) == checked) continue;
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        changed.append(pathOf(item));
    }
    m_filling = false;
    CopyFilesSettings().setFilesChecked(changed, checked);
}

void CopyFilesWindow::copyFiles() {
    // The busy cursor is switched off before any dialog, so the user answers with the normal
    // cursor.
    BusyCursorOn();
    const LangPack pack = LangPack::current();
    const LangTable t = copyFilesTexts();

    const QSet<QString> checked = CopyFilesSettings().checkedFiles();
    QList<FoundFile> chosen;
    // Only files that are both stored as checked and listed in the current category are copied;
    // checked files of other categories are left out.
    for (const FoundFile& file : m_listed)
        if (checked.contains(fileKey(file))) chosen.append(file);

    const CopyReport report = copyProjectFiles(m_lists.shown(), chosen, app().projectFolder());
    m_filling = true;
    // The folder list is replaced by one line per copy result, checked when that copy succeeded.
    // Each of these lines gets -1 as its role, so deleteFolder ignores them.
    m_folders->clear();
    for (const CopyLine& line : report.lines)
        addCheckLine(m_folders, line.path, line.ok)->setData(kEntryRole, -1);
    m_filling = false;

    // The counts go on separate lines joined by '\r'; the last line is copied plus changed, for
    // example 3 copied and 2 changed give 5.
    const QString text = MessageText("msgallfilesiscopied") + QLatin1Char('\r') +
                         pack.text(t, "SelectedString") + QString::number(report.pairs) + QLatin1Char('\r') +
                         pack.text(t, "FoldersString") + QString::number(report.folders) + QLatin1Char('\r') +
                         pack.text(t, "CopiedString") + QString::number(report.copied) + QLatin1Char('\r') +
                         pack.text(t, "ChangedString") + QString::number(report.changed) + QLatin1Char('\r') +
                         pack.text(t, "ResultString") + QString::number(report.copied + report.changed);
    BusyCursorOff();
    const QString caption = pack.text(t, "CopyFiles.Caption");
    // Only a copy with at least one folder and one file offers OK/Cancel, and OK opens the last
    // folder written to.
    if (report.folders > 0 && report.pairs > 0) {
        if (dialogs().message(this, caption, text, Dialogs::Icon::Information, Dialogs::Buttons::OkCancel) ==
            Dialogs::Answer::Ok)
            openExternalUrl(QUrl::fromLocalFile(report.lastFolder));
    } else {
        dialogs().information(
            this, caption, MessageText(report.folders == 0 ? "msgfoldersdontchosen" : "msgfiledontchosen"));
    }
    // The result lines stay visible while the dialog is open; the normal folder list comes back
    // only after the dialog closes.
    drawFolders();
}

} // namespace qvx
