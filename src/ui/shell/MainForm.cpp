/*
 * Builds the multiple-document frame from three static tables: kMenus describes every menu and
 * command, kWindowCommands maps commands to window class names looked up in the WindowRegistry,
 * and kToolbar picks the commands shown on the toolbar. createActions turns the tables into
 * QActions and records each action with its text key in m_texts, so ApplyMainLanguage can later
 * retranslate them all. Commands open child windows through openWindow, which checks for a
 * project, creates the window and hands it to addChild. The first activation applies the stored
 * language and reopens saved windows; closeEvent writes the session and then closes every child,
 * staying open if any child refuses.
 */
#include "ui/shell/MainForm.h"

#include "core/base/AppState.h"
#include "core/i18n/MainTexts.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Version.h"
#include "core/settings/WindowPersistence.h"
#include "ui/app/AboutBox.h"
#include "ui/app/AppIcons.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/Dialogs.h"
#include "ui/app/MainArea.h"
#include "ui/app/MdiChild.h"
#include "ui/app/WindowRegistry.h"
#include "ui/grid/EditCommands.h"
#include "ui/project/ProjectCommands.h"
#include "ui/shell/WindowKinds.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <optional>

namespace qvx {

namespace {

// Class name of the projects window, which requireProject opens when a command needs a project and
// none is open.
const QString kProjects = QStringLiteral("TMDIChildProjects");

// One menu command: object name, design caption (with accelerator), text key, shortcut, hint
// ("short|long"; hints are not translated), toolbar picture.
struct CommandDef {
    const char* name;
    // The untranslated caption shown until ApplyMainLanguage replaces it with the pack's text for
    // `key`.
    const char* design;
    const char* key;
    const char* shortcut;
    // Split at the first '|': the part before becomes the tooltip and the part after the status
    // tip; a hint without '|' is used whole for both.
    const char* hint;
    // Only sets the action's picture; whether a command appears on the toolbar is decided by
    // kToolbar alone.
    std::optional<ToolIcon> icon;
};

// One top-level menu; its hint becomes the menu action's status tip as it stands, with no '|'
// splitting.
struct MenuDef {
    const char* name;
    const char* design;
    const char* key;
    const char* hint;
    std::initializer_list<CommandDef> items; // a null name is a separator
};

// createActions only checks the null name, so the other null fields are never read.
const CommandDef kSeparator{nullptr, nullptr, nullptr, nullptr, nullptr, std::nullopt};

// The order here is the menu bar's order. Text keys count separators as items, so Exit, the
// seventh entry after two separators, is "MainMenu.Items[0][6].Caption". The name "MenuWindow" is
// matched in createActions to find the window menu, so renaming it silently drops the window list.
const MenuDef kMenus[] = {
    {"MenuFile",
     "&File",
     "MainMenu.Items[0].Caption",
     "File related commands",
     {{"FileNew", "&New", "MainMenu.Items[0][0].Caption", "Ctrl+N", "New|Create a new file", ToolIcon::New},
      {"FileOpen", "&Open", "MainMenu.Items[0][1].Caption", "Ctrl+O", "Open|Open a file", ToolIcon::Open},
      kSeparator,
      {"FileCopyFiles", "Copy Fi&les", "MainMenu.Items[0][3].Caption", "Ctrl+L", nullptr, std::nullopt},
      {"FileAddFiles", "Add Files", "MainMenu.Items[0][4].Caption", "Ctrl+U", nullptr, std::nullopt},
      kSeparator,
      {"FileExit", "E&xit", "MainMenu.Items[0][6].Caption", nullptr, "Exit|Exit application", std::nullopt}}},
    {"MenuControl",
     "Control",
     "MainMenu.Items[1].Caption",
     nullptr,
     {{"ControlProjects", "Pro&jects", "MainMenu.Items[1][0].Caption", "Ctrl+J", nullptr, std::nullopt},
      {"ControlTablesEdit", "&Tables Edit", "MainMenu.Items[1][1].Caption", "Ctrl+T", nullptr,
       std::nullopt}}},
    {"MenuReports",
     "&Reports",
     "MainMenu.Items[2].Caption",
     nullptr,
     {{"ReportsOptimization", "Opti&mization", "MainMenu.Items[2][0].Caption", "Ctrl+M", nullptr,
       std::nullopt},
      {"ReportsStrategyTester", "Strategy &Tester", "MainMenu.Items[2][1].Caption", "Ctrl+G", nullptr,
       std::nullopt}}},
    {"MenuEdit",
     "&Edit",
     "MainMenu.Items[3].Caption",
     "Edit commands",
     {{"EditCut", "Cu&t", "MainMenu.Items[3][0].Caption", "Ctrl+X",
       "Cut|Cuts the selection and puts it on the Clipboard", ToolIcon::Cut},
      {"EditCopy", "&Copy", "MainMenu.Items[3][1].Caption", "Ctrl+C",
       "Copy|Copies the selection and puts it on the Clipboard", ToolIcon::Copy},
      {"EditPaste", "&Paste", "MainMenu.Items[3][2].Caption", "Ctrl+V", "Paste|Inserts Clipboard contents",
       ToolIcon::Paste},
      {"EditSelectAll", "Select &All", "MainMenu.Items[3][3].Caption", "Ctrl+A", nullptr, std::nullopt}}},
    {"MenuSettings",
     "Settings",
     "MainMenu.Items[4].Caption",
     nullptr,
     {{"SettingsSettings", "Settings", "MainMenu.Items[4][0].Caption", nullptr, nullptr, std::nullopt},
      {"SettingsLanguage", "Language", "MainMenu.Items[4][1].Caption", nullptr, nullptr, std::nullopt}}},
    {"MenuWindow",
     "&Window",
     "MainMenu.Items[5].Caption",
     "Window related commands",
     {{"WindowCascade", "&Cascade", "MainMenu.Items[5][0].Caption", nullptr, "Cascade", ToolIcon::Cascade},
      {"WindowTileHorizontal", "Tile &Horizontally", "MainMenu.Items[5][1].Caption", nullptr,
       "Tile Horizontally", ToolIcon::TileHorizontal},
      {"WindowTileVertical", "Tile &Vertically", "MainMenu.Items[5][2].Caption", nullptr, "Tile Vertically",
       ToolIcon::TileVertical},
      {"WindowMinimizeAll", "&Minimize All", "MainMenu.Items[5][3].Caption", nullptr, "Minimize All",
       std::nullopt},
      {"WindowArrangeAll", "&Arrange All", "MainMenu.Items[5][4].Caption", nullptr, "Arrange All",
       std::nullopt}}},
    {"MenuHelp",
     "&Help",
     "MainMenu.Items[6].Caption",
     "Help topics",
     {{"HelpAbout", "&About...", "MainMenu.Items[6][0].Caption", nullptr, nullptr, std::nullopt}}},
};

// The window each command opens.
const QPair<const char*, const char*> kWindowCommands[] = {
    {"FileNew", "TMDIChildProjects"},
    {"ControlProjects", "TMDIChildProjects"},
    {"FileCopyFiles", "TMDIChildCopyFiles"},
    {"FileAddFiles", "TMDIChildAddFiles"},
    {"ControlTablesEdit", "TMDIChildBase"},
    {"ReportsOptimization", "TMDIChildOptimization"},
    {"ReportsStrategyTester", "TMDIChildReports"},
    {"SettingsSettings", "TMDIChildSettings"},
    {"SettingsLanguage", "TMDILanguage"},
};

// Each name must match a CommandDef name; nullptr adds a toolbar separator.
const char* const kToolbar[] = {"FileNew",
                                "FileOpen",
                                nullptr,
                                "EditCut",
                                "EditCopy",
                                "EditPaste",
                                nullptr,
                                "WindowCascade",
                                "WindowTileHorizontal",
                                "WindowTileVertical"};

} // namespace

MainForm::MainForm(QWidget* parent)
    : QMainWindow(parent)
    , m_mdi(new MainArea(this)) {
    // The registry is filled before any command can reach openWindow.
    registerBuiltInWindowKinds();
    setObjectName(QStringLiteral("MainForm"));
    setWindowIcon(appIcon());
    setCentralWidget(m_mdi);
    createActions();
    statusBar()->setObjectName(QLatin1String(MainFormControls::statusBar));
    statusBar()->setSizeGripEnabled(true);
    // A default size only; runGui sets the geometry to the screen's available area before showing.
    resize(1000, 700);
    // Needs the message texts, so the caption starts in whatever language they were loaded in.
    updateCaption();
    m_about = new AboutBox(this);
}

MainForm::~MainForm() = default;

MainForm* MainForm::instance() {
    // The static_cast holds only while the registered main window is a MainForm.
    return static_cast<MainForm*>(MainWindowAccess::instance());
}

QWidget* MainForm::frameWidget() {
    return this;
}

QMdiArea* MainForm::mdiArea() const {
    return m_mdi;
}

void MainForm::createActions() {
    QToolBar* toolbar = addToolBar(QStringLiteral("Toolbar"));
    toolbar->setObjectName(QLatin1String(MainFormControls::toolbar));
    toolbar->setMovable(false);
    toolbar->setIconSize(QSize(22, 22));

    for (const MenuDef& menuDef : kMenus) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(menuDef.design));
        menu->setObjectName(QLatin1String(menuDef.name));
        // The menu's own action is named after the menu plus "Action", e.g. "MenuFileAction".
        menu->menuAction()->setObjectName(QLatin1String(menuDef.name) + QStringLiteral("Action"));
        if (menuDef.hint) menu->menuAction()->setStatusTip(QLatin1String(menuDef.hint));
        // Menu titles are recorded as well, so a language change retranslates them with the
        // commands.
        m_texts.append({menu->menuAction(), menuDef.key});
        for (const CommandDef& item : menuDef.items) {
            if (!item.name) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromUtf8(item.design));
            action->setObjectName(QLatin1String(item.name));
            if (item.shortcut) action->setShortcut(QKeySequence(QLatin1String(item.shortcut)));
            if (item.hint) {
                const QString hint = QLatin1String(item.hint);
                action->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
                action->setStatusTip(hint.contains(QLatin1Char('|')) ? hint.section(QLatin1Char('|'), 1)
                                                                     : hint);
            }
            if (item.icon) action->setIcon(toolIcon(*item.icon));
            m_texts.append({action, item.key});
            // The window menu's fixed commands are remembered so fillWindowMenu keeps them when it
            // rebuilds the window list.
            if (menu->objectName() == QStringLiteral("MenuWindow")) m_windowFixed.append(action);
        }
        if (menu->objectName() == QStringLiteral("MenuWindow")) {
            m_windowMenu = menu;
            // The window list is rebuilt each time the menu opens, so it always matches the open
            // sub-windows.
            connect(menu, &QMenu::aboutToShow, this, &MainForm::fillWindowMenu);
        }
    }

    // findChild searches recursively, so it reaches the actions that belong to the menus inside
    // the menu bar.
    auto find = [this](const char* name) { return findChild<QAction*>(QLatin1String(name)); };
    for (const auto& [name, className] : kWindowCommands) {
        const QString cls = QLatin1String(className);
        // The class name is captured by value, one copy per command.
        connect(find(name), &QAction::triggered, this, [this, cls] { openWindow(cls); });
    }
    connect(find("FileOpen"), &QAction::triggered, this, [this] { OpenProjectFile(this); });
    connect(find("FileExit"), &QAction::triggered, this, &QWidget::close);
    const QPair<const char*, EditCommand> editCommands[] = {{"EditCut", EditCommand::Cut},
                                                            {"EditCopy", EditCommand::Copy},
                                                            {"EditPaste", EditCommand::Paste},
                                                            {"EditSelectAll", EditCommand::SelectAll}};
    for (const auto& [name, command] : editCommands)
        connect(find(name), &QAction::triggered, this,
                [command] { runEditCommand(command, QApplication::focusWidget()); });
    connect(find("WindowCascade"), &QAction::triggered, m_mdi, &QMdiArea::cascadeSubWindows);
    connect(find("WindowTileHorizontal"), &QAction::triggered, m_mdi, &MainArea::tileInRows);
    connect(find("WindowTileVertical"), &QAction::triggered, m_mdi, &MainArea::tileInColumns);
    connect(find("WindowMinimizeAll"), &QAction::triggered, m_mdi, &MainArea::minimizeAll);
    connect(find("WindowArrangeAll"), &QAction::triggered, m_mdi, &MainArea::arrangeMinimized);
    connect(find("HelpAbout"), &QAction::triggered, this, [this] {
        const ModalLoopScope running;
        m_about->exec();
    });

    // The toolbar reuses the menu's actions, so shortcuts, icons, enabled state and retranslated
    // texts are shared.
    for (const char* name : kToolbar) {
        if (name)
            toolbar->addAction(find(name));
        else
            toolbar->addSeparator();
    }
}

void MainForm::fillWindowMenu() {
    // Everything not fixed goes: the last rebuild's separator and window entries.
    for (QAction* a : m_windowMenu->actions())
        if (!m_windowFixed.contains(a)) {
            m_windowMenu->removeAction(a);
            // deleteLater rather than delete, because this runs from the menu's aboutToShow signal
            // while the menu still works with its actions.
            a->deleteLater();
        }
    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    // With no windows the menu keeps only its fixed commands and no trailing separator.
    if (windows.isEmpty()) return;
    QAction* separator = m_windowMenu->addSeparator();
    separator->setParent(m_windowMenu);
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* sub = windows[i];
        // An untitled window is listed by its widget's object name.
        const QString title = sub->windowTitle().isEmpty() ? sub->widget()->objectName() : sub->windowTitle();
        // Only the first nine entries get accelerators &1 to &9 (the tenth, i = 9, gets none); '&'
        // in titles is doubled so it shows literally instead of marking an accelerator.
        QAction* a = m_windowMenu->addAction((i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QString()) +
                                             QString(title).replace(QLatin1Char('&'), QStringLiteral("&&")));
        a->setObjectName(QStringLiteral("WindowListItem%1").arg(i));
        a->setCheckable(true);
        // The active window's entry is shown checked.
        a->setChecked(sub == m_mdi->activeSubWindow());
        connect(a, &QAction::triggered, m_mdi, [this, sub] {
            // A minimized window is restored first, otherwise activating it would leave it as an
            // icon.
            if (sub->isMinimized()) sub->showNormal();
            m_mdi->setActiveSubWindow(sub);
        });
    }
}

bool MainForm::hasOpenProject() {
    const AppState& s = app();
    // Both a project name and an existing file are required; a project whose file was deleted
    // counts as none.
    return !s.Project.isEmpty() && QFileInfo(s.ProjectFile).isFile();
}

// Tells the user, then opens the projects window; it returns false even after opening it, so the
// caller stops its own command.
bool MainForm::requireProject() {
    if (hasOpenProject()) return true;
    dialogs().message(this, MessageText("headerapp"), MessageText("msgproject"), Dialogs::Icon::Information);
    openWindow(kProjects);
    return false;
}

MdiChild* MainForm::openWindow(const QString& className) {
    const WindowKind* kind = WindowRegistry::instance().find(className);
    // Only the projects and language windows work without a project; a kind that is not built
    // yet still sends the user to a project first.
    const bool needsProject = kind ? kind->needsProject : true;
    if (needsProject && !requireProject()) return nullptr;
    if (!kind || !kind->create) return nullptr;
    MdiChild* child = kind->create();
    if (!child) return nullptr;
    // The window is placed and shown before FormOpen, then its texts are applied last.
    addChild(child);
    child->FormOpen();
    child->FormChangeLanguage();
    return child;
}

void MainForm::addChild(MdiChild* child) {
    // A window that chose its own size keeps it inside the frame (plus the frame's title and border).
    const bool sized = child->testAttribute(Qt::WA_Resized);
    const QSize wanted = child->size();
    QMdiSubWindow* sub = m_mdi->addSubWindow(child);
    // The difference between the sub-window's and the child's size hints is the frame's title and
    // border, clamped at zero in each direction.
    if (sized) sub->resize(wanted + (sub->sizeHint() - child->sizeHint()).expandedTo(QSize(0, 0)));
    // Cascade new windows from the top left; a stored geometry replaces this at first activation.
    const int step = 26 * ((m_mdi->subWindowList().size() - 1) % 8);
    sub->move(step, step);
    // Closing a sub-window deletes it along with its child.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(windowIcon());
    sub->show();
    m_mdi->setActiveSubWindow(sub);
}

QList<MdiChild*> MainForm::childWindows() const {
    QList<MdiChild*> list;
    // Sub-windows whose widget is not an MdiChild are skipped.
    for (QMdiSubWindow* sub : m_mdi->subWindowList(QMdiArea::CreationOrder))
        if (auto* child = qobject_cast<MdiChild*>(sub->widget())) list.append(child);
    return list;
}

bool MainForm::CloseAllChildren() {
    bool all = true;
    for (QMdiSubWindow* sub : m_mdi->subWindowList(QMdiArea::CreationOrder))
        all = sub->close() && all;
    return all;
}

bool MainForm::CloseOtherChildren(MdiChild* keep) {
    // With no window given, the active sub-window is kept; if none is active, all are closed.
    QMdiSubWindow* kept = keep ? keep->frame() : m_mdi->activeSubWindow();
    bool all = true;
    for (QMdiSubWindow* sub : m_mdi->subWindowList(QMdiArea::CreationOrder))
        if (sub != kept) all = sub->close() && all;
    return all;
}

void MainForm::updateCaption() {
    const AppState& s = app();
    QString caption = MessageText("mainformcaption");
    // With a project the caption becomes the base text plus "msgcurrentproject", the project name
    // and a closing "]".
    if (!s.Project.isEmpty()) caption += MessageText("msgcurrentproject") + s.Project + QStringLiteral("]");
    setWindowTitle(caption);
}

void MainForm::ApplyMainLanguage(const QString& language) {
    // Message texts are loaded first so updateCaption already uses the new language.
    LoadMessageTexts(language);
    updateCaption();
    const LangPack pack = LangPack::load(app().SettingsFile, language);
    // Every action recorded by createActions, menu titles included, gets the pack's text for its
    // key.
    for (const auto& [action, key] : m_texts)
        action->setText(pack.text(mainMenuTexts(), key));
}

void MainForm::ApplyLanguageToChildren() {
    for (MdiChild* child : childWindows())
        child->FormChangeLanguage();
}

void MainForm::SaveOpenWindows() {
    QStringList open;
    // Class names in creation order; RestoreOpenWindows reopens them in the same order.
    for (MdiChild* child : childWindows())
        open.append(child->className());
    WriteOpenWindows(open);
}

void MainForm::RestoreOpenWindows() {
    // Without a project nothing is reopened; the user gets the project prompt and the projects
    // window instead.
    if (!hasOpenProject()) {
        requireProject();
        return;
    }
    for (const QString& className : ReadOpenWindows())
        openWindow(className);
}

bool MainForm::event(QEvent* e) {
    // The base handler runs first so the window is already shown or activated when FormActivate
    // runs. A Show counts only while firstActivation is set, so the first-time work also runs when
    // a Show arrives without any WindowActivate.
    if (e->type() == QEvent::WindowActivate || (e->type() == QEvent::Show && app().firstActivation)) {
        const bool result = QMainWindow::event(e);
        FormActivate();
        return result;
    }
    return QMainWindow::event(e);
}

void MainForm::FormActivate() {
    BusyCursorScope busy;
    // Runs on every activation; everything below runs only once.
    m_mdi->setPictureVisible(true);
    AppState& s = app();
    if (!s.firstActivation) return;
    // Cleared before the work below so a reactivation during it does not repeat it.
    s.firstActivation = false;
    const AppSettings settings(s.SettingsFile);
    s.Lang = settings.language();
    // The language read is written back to the settings file.
    settings.setLanguage(s.Lang);
    ApplyMainLanguage(s.Lang);
    if (!s.Project.isEmpty() && !s.ProjectFile.isEmpty()) {
        updateCaption();
        // Saved windows are reopened only when saveWindowsBeforeExit() is true, the same test
        // closeEvent uses before saving them.
        if (saveWindowsBeforeExit()) RestoreOpenWindows();
    }
}

void MainForm::closeEvent(QCloseEvent* e) {
    BusyCursorScope busy;
    const AppState& s = app();
    // The version and session are written before the children close, and the open windows are
    // recorded while they still exist; these writes happen even when a child then refuses and the
    // close is cancelled.
    WriteVersion(s.SettingsFile);
    AppSettings(s.SettingsFile).setSession(s.Project, s.ProjectFile, s.CurrentUser, s.UserDir);
    if (saveWindowsBeforeExit()) SaveOpenWindows();
    if (!CloseAllChildren()) {
        // A child refused to close, so the main window stays open.
        e->ignore();
        return;
    }
    m_about->close();
    QMainWindow::closeEvent(e);
}

} // namespace qvx
