/*
 * Presents the stored options as a check list and saves every line's state on each check change.
 * FormChangeLanguage rebuilds the lines in the current language, and FormActivate rechecks them
 * from storage. During both, m_loading keeps storeChecks from saving.
 */
#include "ui/tools/SettingsWindow.h"

#include "core/settings/SettingsOptions.h"
#include "ui/app/BusyCursor.h"
#include "ui/tools/SettingsWindowControls.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace qvx {

namespace {

// Row 0 is the window title; option line i takes its text from row i + 1.
const LangText kTexts[] = {
    {"Settings.Caption", "Settings", "Настройки"},
    {"Settings.CheckListBox1.Item[0]", "Load all data for Strategy Tester Reports table",
     "Загружать все данные из базы для таблицы Тестера Стратегий"},
    {"Settings.CheckListBox1.Item[1]", "Load all data for Optimization Reports table",
     "Загружать все данные из базы для таблицы данных оптимизации"},
    {"Settings.CheckListBox1.Item[2]", "Load all data for other forms for all tables",
     "Загружать все данные из базы для прочих таблиц при редактировании базы"},
    {"Settings.CheckListBox1.Item[3]", "To save filter parameters of Optimization form before exit",
     "Сохранять настройки фильтра при выходе для формы данных оптимизации"},
    {"Settings.CheckListBox1.Item[4]", "To save filter parameters of Strategy Tester form before exit",
     "Сохранять настройки фильтра при выходе для формы данных тестера стратегий"},
    {"Settings.CheckListBox1.Item[5]", "To save configuration of windows before exit",
     "Сохранять конфигурацию окон при выходе"},
    {"Settings.CheckListBox1.Item[6]", "To save windows parameters before exit",
     "Сохранять параметры окон при закрытии"},
    {"Settings.CheckListBox1.Item[7]", "To save all reports from the selected folder",
     "Сохранять все отчеты из выбранной папки"},
    {"Settings.CheckListBox1.Item[8]", "Save all report files in base irrespective of the filesize",
     "Сохранять все файлы отчетов в базу независимо от размера"},
};

} // namespace

SettingsWindow::SettingsWindow(QWidget* parent)
    : MdiChild(QStringLiteral("TMDIChildSettings"), parent)
    , m_options(new QListWidget(this)) {
    // Named through SettingsWindowControls, which keeps a single spelling of the list's object
    // name.
    m_options->setObjectName(QLatin1String(SettingsWindowControls::options));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_options);
    resize(640, 250);
    // storeChecks takes no arguments; Qt drops the changed item, and the handler reads every line
    // instead.
    connect(m_options, &QListWidget::itemChanged, this, &SettingsWindow::storeChecks);
}

WindowKind SettingsWindow::windowKind() {
    return {QStringLiteral("TMDIChildSettings"), true, true, [] { return new SettingsWindow; }};
}

LangTable SettingsWindow::langTable() const {
    return kTexts;
}

void SettingsWindow::FormChangeLanguage() {
    const LangPack pack = LangPack::current();
    setWindowTitle(pack.text(kTexts, "Settings.Caption"));
    // The flag stays up across the clear and the refill, so nothing in the rebuild is saved.
    m_loading = true;
    m_options->clear();
    for (int i = 0; i < kSettingsOptionCount; ++i) {
        auto* item = new QListWidgetItem(pack.text(kTexts[i + 1]));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        m_options->addItem(item);
    }
    m_loading = false;
    // The fresh lines are all unchecked, so their stored states are read in again.
    loadChecks();
}

void SettingsWindow::FormActivate() {
    BusyCursorScope busy;
    loadChecks();
}

void SettingsWindow::loadChecks() {
    m_loading = true;
    const QList<bool> values = ReadSettingsOptions();
    // Stops at the shorter of the lines and the stored values; unmatched lines keep their current
    // check.
    for (int i = 0; i < m_options->count() && i < values.size(); ++i)
        m_options->item(i)->setCheckState(values[i] ? Qt::Checked : Qt::Unchecked);
    m_loading = false;
}

// Any click on a check box writes all nine options.
void SettingsWindow::storeChecks() {
    // loadChecks sets checks too, which emits itemChanged, and those changes must not be saved
    // back.
    if (m_loading) return;
    QList<bool> values;
    // Row i becomes value i, so three lines checked as on, off, on save [true, false, true].
    for (int i = 0; i < m_options->count(); ++i)
        values.append(m_options->item(i)->checkState() == Qt::Checked);
    WriteSettingsOptions(values);
}

} // namespace qvx
