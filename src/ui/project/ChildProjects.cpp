/*
 * Builds the projects window: a check list of the project files in the user folder, Select and
 * Create buttons, and a name box. Activation fills the list and checks the line of the current
 * project file. Checking another line switches the current project at once through makeCurrent.
 * Select opens the checked project and closes the window, and Create opens a project named from
 * the box. m_filling keeps itemChanged from reacting to check states the code sets itself.
 * ProjectNameEdit filters what is typed into the name box.
 */
#include "ui/project/ChildProjects.h"

#include "core/app/AppState.h"
#include "core/app/MainTexts.h"
#include "core/app/SettingsStore.h"
#include "core/project/ProjectSelection.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/Dialogs.h"
#include "ui/app/MainForm.h"
#include "ui/project/ProjectCommands.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace qvx {

namespace {

// Each entry holds a key, then the English and Russian texts; FormChangeLanguage looks the texts
// up by key.
const LangText kTexts[] = {
    {"Projects.Caption", "Projects (Select or create project)", "Проекты (выбор или создание проекта)"},
    {"Projects.Button1", "Select", "Выбрать"},
    {"Projects.Button2", "Create", "Создать"},
    // Asked by the Open command before a project file of the user folder is replaced.
    {"Projects.MsgReplace", "The user folder already holds a different project file %1. Replace it?",
     "В папке пользователя уже есть другой файл проекта %1. Заменить его?"},
};

} // namespace

// ---------------------------------------------------------------------------------------------

ProjectNameEdit::ProjectNameEdit(QWidget* parent)
    : QLineEdit(parent) {}

// Letters, underscore, backspace (8) and delete (127) always pass. Digits pass only when the box
// has text and none of it is selected: '5' in an empty box is refused, 'ab' then '5' passes, and
// '5' over a fully selected 'ab' is refused.
bool ProjectNameEdit::acceptsKey(QChar c, bool hasText, bool hasSelection) {
    const char16_t u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u == 8 || u == 127) return true;
    if (u >= '0' && u <= '9') return hasText && !hasSelection;
    return false;
}

void ProjectNameEdit::keyPressEvent(QKeyEvent* e) {
    const QString typed = e->text();
    // Shortcuts (paste, select all) and keys without a character (arrows, Home) are not typing.
    const bool shortcut = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
    // Only single-character input is checked; longer text goes straight to the base class.
    if (!shortcut && typed.size() == 1) {
        const QChar c = typed[0];
        // Other non-printable keys, such as Enter, fall through to the base class, so
        // returnPressed still fires.
        const bool character = c.isPrint() || c.unicode() == 8 || c.unicode() == 127;
        if (character && !acceptsKey(c, !text().isEmpty(), hasSelectedText())) {
            // Accepting the event swallows the key, so the box never inserts it.
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void ProjectNameEdit::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
    // After the click has placed the cursor, so that the selection stays.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

// ---------------------------------------------------------------------------------------------

TMDIChildProjects::TMDIChildProjects(QWidget* parent)
    : MdiChild(QStringLiteral("TMDIChildProjects"), parent)
    , m_list(new QListWidget(this))
    , m_select(new QPushButton(this))
    , m_create(new QPushButton(this))
    , m_name(new ProjectNameEdit(this)) {
    m_list->setObjectName(QStringLiteral("CheckListBox1"));
    m_select->setObjectName(QStringLiteral("Button1"));
    m_create->setObjectName(QStringLiteral("Button2"));
    m_name->setObjectName(QStringLiteral("Edit1"));
    m_select->setFixedWidth(80);
    m_create->setFixedWidth(80);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(3);
    grid->addWidget(m_list, 0, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(3);
    row->addWidget(m_select);
    row->addWidget(m_create);
    // Stretch 1 gives the name box the width left over by the two 80-pixel buttons.
    row->addWidget(m_name, 1);
    auto* rowHolder = new QWidget(this);
    rowHolder->setFixedHeight(31);
    rowHolder->setLayout(row);
    row->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(rowHolder, 1, 0);
    // The list row takes all the extra height, while the button row stays at its fixed height.
    grid->setRowStretch(0, 1);
    resize(560, 300);

    connect(m_select, &QPushButton::clicked, this, &TMDIChildProjects::Button1Click);
    connect(m_create, &QPushButton::clicked, this, &TMDIChildProjects::Button2Click);
    // Enter in the name box does the same as Create.
    connect(m_name, &QLineEdit::returnPressed, this, &TMDIChildProjects::Button2Click);
    connect(m_list, &QListWidget::itemChanged, this, &TMDIChildProjects::itemChanged);
}

WindowKind TMDIChildProjects::windowKind() {
    return {QStringLiteral("TMDIChildProjects"), false, false, [] { return new TMDIChildProjects; }};
}

LangTable TMDIChildProjects::texts() {
    return kTexts;
}

// Writes the table at most once: the flag defaults to true when absent and is set to false after
// the write, so later calls return early.
void TMDIChildProjects::seedTextsIfFlagged() {
    const QString& settings = app().SettingsFile;
    const QString flag = QStringLiteral("CreateLanguageProjects");
    if (!ReadIniBool(settings, QStringLiteral("Main"), flag, true)) return;
    WriteLangTable(texts());
    WriteIniBool(settings, QStringLiteral("Main"), flag, false);
}

void TMDIChildProjects::FormChangeLanguage() {
    const LangPack pack = LangPack::current();
    setWindowTitle(pack.text(kTexts, "Projects.Caption"));
    m_select->setText(pack.text(kTexts, "Projects.Button1"));
    m_create->setText(pack.text(kTexts, "Projects.Button2"));
    // The prompt follows the language as long as the user has not typed a name.
    const QString prompt = MessageText("msgnewprojectname");
    // The comparison needs the previous prompt, so m_prompt may be replaced only after it.
    if (m_name->text() == m_prompt) m_name->setText(prompt);
    m_prompt = prompt;
    // A single disabled line is fillList's no-projects placeholder, and its text is rebuilt in the
    // new language.
    if (m_list->count() == 1 && !m_list->isEnabled()) m_list->item(0)->setText(noProjectsText());
}

QString TMDIChildProjects::noProjectsText() {
    return MessageText("msgforuser") + app().CurrentUser + MessageText("msgnoavailableprojects");
}

void TMDIChildProjects::FormActivate() {
    BusyCursorScope busy;
    m_prompt = MessageText("msgnewprojectname");
    m_name->setText(m_prompt);
    m_name->setCursorPosition(0);
    fillList();
}

void TMDIChildProjects::fillList() {
    const AppState& s = app();
    // Stops itemChanged from reacting to the check states set while filling; the flag is cleared
    // on both exits.
    m_filling = true;
    m_list->setEnabled(true);
    m_list->clear();
    const QStringList files = ListProjectFiles(s.UserDir);
    if (files.isEmpty()) {
        auto* line = new QListWidgetItem(noProjectsText());
        line->setFlags(Qt::NoItemFlags);
        m_list->addItem(line);
        m_list->setEnabled(false);
        m_filling = false;
        return;
    }
    int chosen = 0;
    for (int i = 0; i < files.size(); ++i) {
        auto* line = new QListWidgetItem(files[i]);
        line->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        line->setCheckState(Qt::Unchecked);
        m_list->addItem(line);
        // If the current project file is not in the list, row 0 stays chosen and becomes current
        // in makeCurrent.
        if (files[i] == s.ProjectFile) chosen = i;
    }
    m_list->item(chosen)->setCheckState(Qt::Checked);
    m_list->setCurrentRow(chosen);
    m_filling = false;
    // Called after the flag is cleared, so the chosen file is stored as current on every fill.
    makeCurrent(chosen);
}

// Checking a line makes that project current (in memory and in the settings), without opening it.
void TMDIChildProjects::itemChanged(QListWidgetItem* item) {
    if (m_filling) return;
    // Unchecking the other lines raises itemChanged again, and the flag makes those calls return
    // at once. Whether the user checked a line or unchecked the checked one, that line ends up as
    // the only checked line.
    m_filling = true;
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(m_list->item(i) == item ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
    makeCurrent(m_list->row(item));
}

void TMDIChildProjects::makeCurrent(int row) {
    const QString file = m_list->item(row)->text();
    // The name comes from the file name alone, and the full list text is kept as the file.
    app().setProject(projectNameFromFileName(QFileInfo(file).fileName()), file);
    StoreCurrentProject();
}

void TMDIChildProjects::Button1Click() {
    BusyCursorScope busy;
    AppState& s = app();
    // The placeholder line has no flags, so a list holding it counts as having no projects.
    if (m_list->count() == 0 || !(m_list->item(0)->flags() & Qt::ItemIsEnabled)) {
        dialogs().message(this, MessageText("headerapp"), noProjectsText(), Dialogs::Icon::Information);
        return;
    }
    // Row 0 is used when no line is checked; if several were checked, the last one wins.
    int row = 0;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked) row = i;
    const QString name = projectNameFromFileName(QFileInfo(m_list->item(row)->text()).fileName());
    // The file path is rebuilt from the name by projectFileFor rather than taken from the list
    // text.
    s.setProject(name, s.projectFileFor(name));
    StoreCurrentProject();
    OpenCurrentProject(this);
    close();
}

void TMDIChildProjects::Button2Click() {
    BusyCursorScope busy;
    const QString typed = m_name->text();
    // Untouched prompt text counts as no name, as does text that projectNameFromText reduces to
    // empty.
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
    // Kept so that a failed open can put the previous project back.
    const QString previousName = s.Project, previousFile = s.ProjectFile;
    s.setProject(name, s.projectFileFor(name));
    OpenCurrentProject(this);
    // Success is judged by the project file existing after the open.
    if (!QFileInfo(s.ProjectFile).isFile()) {
        // Not created (the database said why): the project that was current stays current.
        s.setProject(previousName, previousFile);
        if (TMainForm* main = TMainForm::instance()) main->updateCaption();
        return;
    }
    StoreCurrentProject();
    close();
}

} // namespace qvx
