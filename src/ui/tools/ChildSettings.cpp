/*
 * Shows the stored settings options as one check line each and writes the whole set back whenever
 * a line's check changes. FormChangeLanguage rebuilds the lines in the current language, and
 * FormActivate reloads their checks. m_loading is raised during both, so the item-change handler
 * skips its write.
 */
#include "ui/tools/ChildSettings.h"

#include "core/settings/SettingsOptions.h"
#include "ui/app/BusyCursor.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace qvx {

namespace {

// Entry 0 is the caption; option i is entry i + 1, matching value i of ReadSettingsOptions in
// loadChecks.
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

TMDIChildSettings::TMDIChildSettings(QWidget* parent)
    : MdiChild(QStringLiteral("TMDIChildSettings"), parent)
    , m_list(new QListWidget(this)) {
    m_list->setObjectName(QStringLiteral("CheckListBox1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    resize(640, 250);
    connect(m_list, &QListWidget::itemChanged, this, &TMDIChildSettings::CheckListBox1ClickCheck);
}

WindowKind TMDIChildSettings::windowKind() {
    return {QStringLiteral("TMDIChildSettings"), true, true, [] { return new TMDIChildSettings; }};
}

LangTable TMDIChildSettings::langTable() const {
    return kTexts;
}

void TMDIChildSettings::FormChangeLanguage() {
    const LangPack pack = LangPack::current();
    setWindowTitle(pack.text(kTexts, "Settings.Caption"));
    // Raised before clear so that no step of the rebuild counts as a user click.
    m_loading = true;
    m_list->clear();
    for (int i = 0; i < kSettingsOptionCount; ++i) {
        // Lines start unchecked, and loadChecks then sets them from the stored values, since
        // clearing the list dropped the old checks.
        auto* item = new QListWidgetItem(pack.text(kTexts[i + 1]));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        m_list->addItem(item);
    }
    m_loading = false;
    loadChecks();
}

void TMDIChildSettings::FormActivate() {
    BusyCursorScope busy;
    loadChecks();
}

void TMDIChildSettings::loadChecks() {
    m_loading = true;
    const QList<bool> values = ReadSettingsOptions();
    // Bounded by both counts: stored values beyond the lines are ignored, and lines without a
    // value keep their current check.
    for (int i = 0; i < m_list->count() && i < values.size(); ++i)
        m_list->item(i)->setCheckState(values[i] ? Qt::Checked : Qt::Unchecked);
    m_loading = false;
}

// Any click on a check box writes all nine options.
void TMDIChildSettings::CheckListBox1ClickCheck(QListWidgetItem*) {
    // setCheckState in loadChecks also emits itemChanged, and the flag keeps those calls from
    // writing the options back.
    if (m_loading) return;
    QList<bool> values;
    // The list is read in row order, so value i belongs to option i.
    for (int i = 0; i < m_list->count(); ++i)
        values.append(m_list->item(i)->checkState() == Qt::Checked);
    WriteSettingsOptions(values);
}

} // namespace qvx
