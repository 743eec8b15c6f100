/*
 * Lists the languages of the settings file as checkable lines, keeps one of them checked, and on
 * Select stores the choice and applies it to the main window and its children. FormActivate fills
 * the list, itemChanged restores the one-check rule after each change, and selectLanguage reads
 * the shared chosen row. m_updating keeps check changes made by the code from re-entering
 * itemChanged.
 */
#include "ui/app/LanguageWindow.h"

#include "core/base/AppState.h"
#include "core/i18n/LanguageList.h"
#include "core/i18n/MainTexts.h"
#include "core/settings/AppSettings.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/Dialogs.h"
#include "ui/app/MainWindowAccess.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace qvx {

namespace {

// The window's texts by key, English then Russian; FormChangeLanguage reads the caption and the
// button text from them.
const LangText kTexts[] = {
    {"Language.Caption", "Select language", "Выбор языка"},
    {"Language.Button1", "Select", "Выбрать"},
};

// The chosen row, shared by every language window in the process and not reset when a list is
// refilled.
int g_chosen = 0;

using Controls = LanguageWindowControls;

} // namespace

LanguageWindow::LanguageWindow(QWidget* parent)
    : MdiChild(QStringLiteral("TMDILanguage"), parent)
    , m_list(new QListWidget(this))
    , m_select(new QPushButton(this)) {
    m_list->setObjectName(QLatin1String(Controls::languages));
    m_select->setObjectName(QLatin1String(Controls::select));
    m_select->setFixedWidth(100);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(3);
    grid->addWidget(m_list, 0, 0);
    auto* rowHolder = new QWidget(this);
    rowHolder->setFixedHeight(31);
    auto* row = new QHBoxLayout(rowHolder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_select);
    row->addStretch(1);
    grid->addWidget(rowHolder, 1, 0);
    grid->setRowStretch(0, 1);
    resize(300, 240);

    connect(m_select, &QPushButton::clicked, this, &LanguageWindow::selectLanguage);
    connect(m_list, &QListWidget::itemChanged, this, &LanguageWindow::itemChanged);
}

WindowKind LanguageWindow::windowKind() {
    return {QStringLiteral("TMDILanguage"), false, false, [] { return new LanguageWindow; }};
}

LangTable LanguageWindow::langTable() const {
    return kTexts;
}

int LanguageWindow::chosenIndex() {
    return g_chosen;
}

void LanguageWindow::FormChangeLanguage() {
    const LangPack pack = LangPack::current();
    setWindowTitle(pack.text(kTexts, "Language.Caption"));
    m_select->setText(pack.text(kTexts, "Language.Button1"));
}

void LanguageWindow::FormActivate() {
    BusyCursorScope busy;
    m_updating = true;
    m_list->clear();
    for (const QString& language : LanguageNames(app().SettingsFile)) {
        auto* item = new QListWidgetItem(language);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        const bool current = language == app().Lang;
        item->setCheckState(current ? Qt::Checked : Qt::Unchecked);
        m_list->addItem(item);
        // The line equal to app().Lang becomes the chosen row; when no line matches, the chosen
        // row keeps its earlier value.
        if (current) g_chosen = m_list->count() - 1;
    }
    m_updating = false;
    // Nothing to choose from: the window goes away (after the activation that is running now).
    if (m_list->count() == 0) QTimer::singleShot(0, this, &QWidget::close);
}

// Keeps exactly one line checked; the newly checked line becomes the chosen one.
void LanguageWindow::itemChanged(QListWidgetItem*) {
    // The check-state changes made below emit itemChanged again; the flag makes those calls return
    // at once.
    if (m_updating) return;
    m_updating = true;
    int next = -1;
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        if (item->checkState() != Qt::Checked) continue;
        // Example: row 1 is chosen and the user checks row 3; row 1 is unchecked here, next
        // becomes 3, and row 3 becomes the chosen row.
        if (i == g_chosen)
            item->setCheckState(Qt::Unchecked);
        else
            next = i;
    }
    // Several newly checked lines (not possible by clicking) leave only the last one checked.
    for (int i = 0; i < m_list->count(); ++i)
        if (i != next) m_list->item(i)->setCheckState(Qt::Unchecked);
    g_chosen = next < 0 ? 0 : next;
    // Unchecking the chosen line leaves none checked: the box says so, and row 0 is checked and
    // chosen instead.
    if (next < 0 && m_list->count() > 0) {
        dialogs().message(this, MessageText("headerapp"), MessageText("msgnotselected"),
                          Dialogs::Icon::Information);
        m_list->item(0)->setCheckState(Qt::Checked);
    }
    m_updating = false;
}

void LanguageWindow::selectLanguage() {
    // The chosen row is shared, so it may not exist in this window's list.
    if (g_chosen < 0 || g_chosen >= m_list->count()) return;
    AppState& s = app();
    s.Lang = m_list->item(g_chosen)->text();
    // The choice is written to the settings file before the main window and the open children
    // switch their texts.
    AppSettings(s.SettingsFile).setLanguage(s.Lang);
    if (MainWindowAccess* main = MainWindowAccess::instance()) {
        main->ApplyMainLanguage(s.Lang);
        main->ApplyLanguageToChildren();
    }
    close();
}

} // namespace qvx
