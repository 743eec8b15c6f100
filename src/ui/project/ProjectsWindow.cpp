/*
 * Shows the project files of the user folder as a check list in which exactly one line is checked,
 * and that line's project is the current one. Filling the list and checking a line both make a
 * project current and store it, guarded by m_filling so the check changes the code makes itself
 * are not taken as user clicks. Select opens the checked project and closes the window. Create
 * takes the typed name, opens it through OpenCurrentProject and puts the previous project back
 * when no project file appeared. m_prompt is the prompt the name box shows, so it can be told
 * apart from a typed name.
 */
#include "ui/project/ProjectsWindow.h"

#include "core/base/AppState.h"
#include "core/i18n/MainTexts.h"
#include "core/project/ProjectSelection.h"
#include "core/settings/AppSettings.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/Dialogs.h"
#include "ui/app/MainWindowAccess.h"
#include "ui/project/ProjectCommands.h"
#include "ui/project/ProjectNameEdit.h"
#include "ui/project/ProjectsControls.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

namespace qvx {

namespace {

// Each row holds a key and its text in English and in Russian; the keys match the controls'
// objectNames in ProjectsControls.
const LangText kTexts[] = {
    {"Projects.Caption", "Projects (Select or create project)", "Проекты (выбор или создание проекта)"},
    {"Projects.Button1", "Select", "Выбрать"},
    {"Projects.Button2", "Create", "Создать"},
    // Asked by the Open command before a project file of the user folder is replaced.
    {"Projects.MsgReplace", "The user folder already holds a different project file %1. Replace it?",
     "В папке пользователя уже есть другой файл проекта %1. Заменить его?"},
};

} // namespace

ProjectsWindow::ProjectsWindow(QWidget* parent)
    : MdiChild(QStringLiteral("TMDIChildProjects"), parent)
    , m_projects(new QListWidget(this))
    , m_selectButton(new QPushButton(this))
    , m_createButton(new QPushButton(this))
    , m_name(new ProjectNameEdit(this)) {
    // The designer names from ProjectsControls, so stored layouts and the "Projects.*" language
    // keys find these controls.
    m_projects->setObjectName(QLatin1String(ProjectsControls::projects));
    m_selectButton->setObjectName(QLatin1String(ProjectsControls::select));
    m_createButton->setObjectName(QLatin1String(ProjectsControls::create));
    m_name->setObjectName(QLatin1String(ProjectsControls::newName));
    m_selectButton->setFixedWidth(80);
    m_createButton->setFixedWidth(80);

    // The list fills row 0, which takes all extra height; row 1 is a strip 31 pixels high with the
    // two 80-pixel buttons and the name box taking the rest of the width.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(3);
    grid->addWidget(m_projects, 0, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(3);
    row->addWidget(m_selectButton);
    row->addWidget(m_createButton);
    row->addWidget(m_name, 1);
    auto* rowHolder = new QWidget(this);
    rowHolder->setFixedHeight(31);
    rowHolder->setLayout(row);
    row->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(rowHolder, 1, 0);
    grid->setRowStretch(0, 1);
    resize(560, 300);

    connect(m_selectButton, &QPushButton::clicked, this, &ProjectsWindow::selectProject);
    connect(m_createButton, &QPushButton::clicked, this, &ProjectsWindow::createProject);
    // Enter in the name box creates, the same as the Create button.
    connect(m_name, &QLineEdit::returnPressed, this, &ProjectsWindow::createProject);
    connect(m_projects, &QListWidget::itemChanged, this, &ProjectsWindow::projectChecked);
}

WindowKind ProjectsWindow::windowKind() {
    // Registered under the same class name that the constructor gives MdiChild; the factory builds
    // a window without a parent.
    return {QStringLiteral("TMDIChildProjects"), false, false, [] { return new ProjectsWindow; }};
}

LangTable ProjectsWindow::texts() {
    return kTexts;
}

// Writes the language table once and clears the flag, so later calls do nothing until the flag is
// set again.
void ProjectsWindow::seedTextsIfFlagged() {
    const AppSettings settings;
    const QString flag = QStringLiteral("CreateLanguageProjects");
    if (!settings.windowSeedsTexts(flag)) return;
    WriteLangTable(texts());
    settings.setWindowSeedsTexts(flag, false);
}

void ProjectsWindow::FormChangeLanguage() {
    const LangPack pack = LangPack::current();
    setWindowTitle(pack.text(kTexts, "Projects.Caption"));
    m_selectButton->setText(pack.text(kTexts, "Projects.Button1"));
    m_createButton->setText(pack.text(kTexts, "Projects.Button2"));
    // The prompt follows the language as long as the user has not typed a name.
    const QString prompt = MessageText("msgnewprojectname");
    // Compared before m_prompt is updated: a box still showing the old prompt gets the new one,
    // while a typed name is kept.
    if (m_name->text() == m_prompt) m_name->setText(prompt);
    m_prompt = prompt;
    // One disabled line is the empty-folder state fillList builds, so only that line is
    // retranslated.
    if (m_projects->count() == 1 && !m_projects->isEnabled()) m_projects->item(0)->setText(noProjectsText());
}

QString ProjectsWindow::noProjectsText() {
    return MessageText("msgforuser") + app().CurrentUser + MessageText("msgnoavailableprojects");
}

// Each activation resets the name box to the prompt with the cursor at its start and reads the
// folder again.
void ProjectsWindow::FormActivate() {
    BusyCursorScope busy;
    m_prompt = MessageText("msgnewprojectname");
    m_name->setText(m_prompt);
    m_name->setCursorPosition(0);
    fillList();
}

// m_filling stays set while lines are added and checked, so the itemChanged signals this raises
// are ignored by projectChecked.
void ProjectsWindow::fillList() {
    const AppState& s = app();
    m_filling = true;
    m_projects->setEnabled(true);
    m_projects->clear();
    const QStringList files = ListProjectFiles(s.UserDir);
    if (files.isEmpty()) {
        // With no project files the list holds a single line that cannot be checked or selected
        // and the list is disabled; selectProject and FormChangeLanguage test for this state.
        auto* line = new QListWidgetItem(noProjectsText());
        line->setFlags(Qt::NoItemFlags);
        m_projects->addItem(line);
        m_projects->setEnabled(false);
        m_filling = false;
        return;
    }
    int chosen = 0;
    for (int i = 0; i < files.size(); ++i) {
        auto* line = new QListWidgetItem(files[i]);
        line->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        line->setCheckState(Qt::Unchecked);
        m_projects->addItem(line);
        // The line of the current project file is checked; with none matching, the first line is,
        // and with duplicates the last match wins.
        if (files[i] == s.ProjectFile) chosen = i;
    }
    m_projects->item(chosen)->setCheckState(Qt::Checked);
    m_projects->setCurrentRow(chosen);
    m_filling = false;
    // Called once the guard is off, so even a first line chosen by default becomes the current and
    // stored project.
    makeCurrent(chosen);
}

// Checking a line makes that project current (in memory and in the settings), without opening it.
void ProjectsWindow::projectChecked(QListWidgetItem* item) {
    // Clicking the checked line unchecks it and lands here too; the loop checks it again, so the
    // list keeps exactly one check.
    if (m_filling) return;
    m_filling = true;
    for (int i = 0; i < m_projects->count(); ++i)
        m_projects->item(i)->setCheckState(m_projects->item(i) == item ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
    makeCurrent(m_projects->row(item));
}

// The project name comes from the line's file name; the line text itself becomes the project file.
void ProjectsWindow::makeCurrent(int row) {
    const QString file = m_projects->item(row)->text();
    app().setProject(projectNameFromFileName(QFileInfo(file).fileName()), file);
    StoreCurrentProject();
}

void ProjectsWindow::selectProject() {
    BusyCursorScope busy;
    AppState& s = app();
    // No list or the disabled empty-folder line: nothing to select.
    if (m_projects->count() == 0 || !(m_projects->item(0)->flags() & Qt::ItemIsEnabled)) {
        dialogs().message(this, MessageText("headerapp"), noProjectsText(), Dialogs::Icon::Information);
        return;
    }
    int row = 0;
    // The last checked line wins; row 0 is used when none is checked.
    for (int i = 0; i < m_projects->count(); ++i)
        if (m_projects->item(i)->checkState() == Qt::Checked) row = i;
    const QString name = projectNameFromFileName(QFileInfo(m_projects->item(row)->text()).fileName());
    // The file is rebuilt from the name with projectFileFor instead of taken from the line text.
    s.setProject(name, s.projectFileFor(name));
    StoreCurrentProject();
    // Passing this window keeps it open while the other child windows close; it closes itself
    // afterwards.
    OpenCurrentProject(this);
    close();
}

void ProjectsWindow::createProject() {
    BusyCursorScope busy;
    const QString typed = m_name->text();
    // The untouched prompt counts as no name, the same as text from which projectNameFromText gets
    // an empty name.
    const QString name = typed == m_prompt ? QString() : projectNameFromText(typed);
    if (name.isEmpty()) {
        dialogs().message(this, MessageText("headerapp"), MessageText("msgprojectname"),
                          Dialogs::Icon::Information);
        m_name->setText(m_prompt);
        return;
    }
    AppState& s = app();
    // A name the file system refuses would become a current project without a file.
    if (!projectNameFits(s.UserDir, name)) {
        dialogs().message(this, MessageText("headerapp"), MessageText("msgprojectnametoolong"),
                          Dialogs::Icon::Warning);
        return;
    }
    // Kept so a failed create can be undone: OpenCurrentProject has already put the new name in
    // the main caption, hence the updateCaption after restoring.
    const QString previousName = s.Project, previousFile = s.ProjectFile;
    s.setProject(name, s.projectFileFor(name));
    OpenCurrentProject(this);
    if (!QFileInfo(s.ProjectFile).isFile()) {
        // Not created (the database said why): the project that was current stays current.
        s.setProject(previousName, previousFile);
        if (MainWindowAccess* main = MainWindowAccess::instance()) main->updateCaption();
        return;
    }
    StoreCurrentProject();
    close();
}

} // namespace qvx
