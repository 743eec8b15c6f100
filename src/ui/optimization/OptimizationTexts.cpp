/*
 * Holds the optimization window's language table as a static array of LangText entries: a key, the
 * English text, the Russian text and, in a few entries such as Button8.Hint and Button26.Hint, a
 * fourth text. Keys are "Optimization." plus a control's object name, with ".Hint" added for tool
 * tips, so they must stay in step with OptimizationImportControls and the browser's shared control
 * names. The entries from QVX_ANALYSIS_TEXTS and QVX_CHART_TEXTS, given the same prefix, complete
 * the array. ColumnLimitNote takes a count for %1 and a name list for %2.
 */
#include "ui/optimization/OptimizationTexts.h"

#include "ui/chart/ChartTexts.h"
#include "ui/reports/AnalysisTexts.h"

namespace qvx {

namespace {

// The russian hints of the filter buttons keep the Latin "c" in "наcтройки" as the packs have it.
const LangText kTexts[] = {
    {"Optimization.Caption", "Optimization Reports (Add or analyze Optimization Reports)",
     "Данные оптимизации (добавление и анализ данных оптимизации)"},
    {"Optimization.Label1", "Symbol:", "Символ:"},
    {"Optimization.Label2", "Period:", "Период:"},
    {"Optimization.Label3", "Date From:", "С Даты:"},
    {"Optimization.Label4", "Date To:", "По Дату:"},
    {"Optimization.Label5", "Model", "Модель"},
    {"Optimization.Label6", "Deposit", "Депозит"},
    {"Optimization.Label7", "Name", "Имя"},
    {"Optimization.Label8", "Data is loading...", "Данные загружаются..."},
    {"Optimization.Label9", "Comment", "Коммент."},
    {"Optimization.Button6", "Import", "Импорт"},
    {"Optimization.Button12", "Cancel", "Выход"},
    {"Optimization.Button24", "Cancel", "Выход"},
    {"Optimization.Button7", "Add", "Добавить"},
    {"Optimization.Button28", "Open report...", "Открыть отчет..."},
    {"Optimization.Button8", "Delete", "Удалить"},
    {"Optimization.Button9", "Compare", "Сравнить"},
    {"Optimization.Button5", "Save", "Сохранить"},
    {"Optimization.Button15", "Save as...", "Сохр. как..."},
    {"Optimization.Button16", "Save", "Сохранить"},
    {"Optimization.Button17", "Save as...", "Сохр. как..."},
    {"Optimization.Button18", "Close", "Закрыть"},
    {"Optimization.Button13", "Save SET", "Сохранить SET"},
    {"Optimization.Button14", "Save SET as...", "Сохр. SET как..."},
    {"Optimization.Button19", "Save Filter", "Сохр. Фильтр"},
    {"Optimization.Button20", "Save Filter as...", "Сохр. Ф-тр как..."},
    {"Optimization.Button21", "Load Filter", "Загрузить Ф-тр"},
    {"Optimization.Button22", "Clear Filter", "Очистить Ф-тр"},
    {"Optimization.Button23", "Reload", "Перезагрузить"},
    {"Optimization.Button25", "Align", "Выровнять"},
    {"Optimization.Button26", "Save All SET", "Сохр. все SET"},
    {"Optimization.Button1.Hint", "Hide data window", "Спрятать окно данных"},
    {"Optimization.Button3.Hint", "Hide screen window", "Спрятать окно графика"},
    {"Optimization.Button2.Hint", "Show data window", "Показать окно данных"},
    {"Optimization.Button4.Hint", "Show screen window", "Показать окно графика"},
    {"Optimization.Button6.Hint", "Begin import report", "Начать импорт данных"},
    {"Optimization.Button12.Hint", "Import terminate", "Прервать импорт"},
    {"Optimization.Button24.Hint", "Import terminate", "Прервать импорт"},
    {"Optimization.Button7.Hint", "Add new optimization report", "Загрузить новый отчет оптимизации"},
    {"Optimization.Button28.Hint", "Import optimization report pages saved by the terminal (.htm, .html)",
     "Импорт страниц отчета оптимизации, сохраненных терминалом (.htm, .html)"},
    {"Optimization.Button8.Hint", "Delete all marked records", "Удалить все выделенные записи",
     "Delete selected records"},
    {"Optimization.Button9.Hint", "Compare settings for selected records",
     "Сравнить данные для всех выбранных записей"},
    {"Optimization.Button10.Hint", "Select all", "Отметить все"},
    {"Optimization.Button11.Hint", "Deselect all", "Снять выделение со всех"},
    {"Optimization.Button5.Hint", "Save table to file", "Сохранить таблицу в файл"},
    {"Optimization.Button15.Hint", "Save table to file", "Сохранить таблицу в файл"},
    {"Optimization.Button16.Hint", "Save compare set to file",
     "Сохранить данные сравнения в compare*.set файл"},
    {"Optimization.Button17.Hint", "Save compare set to file",
     "Сохранить данные сравнения в compare*.set файл"},
    {"Optimization.Button18.Hint", "Close window", "Закрыть окно"},
    {"Optimization.Button13.Hint", "Save SET to file", "Сохранить SET в файл"},
    {"Optimization.Button14.Hint", "Save SET to file", "Сохранить SET в файл"},
    {"Optimization.Button19.Hint", "Save filter settings to file", "Сохранить наcтройки фильтра в файл"},
    {"Optimization.Button20.Hint", "Save filter settings to file", "Сохранить наcтройки фильтра в файл"},
    {"Optimization.Button21.Hint", "Load filter settings from file", "Загрузить наcтройки фильтра из файла"},
    {"Optimization.Button22.Hint", "Clear filtes settings", "Очистить настройки фильтра"},
    {"Optimization.Button23.Hint", "Reload all data from database", "Перезагрузить все данные из базы"},
    {"Optimization.Button25.Hint", "To align on width of columns",
     "Выровнять ширину колонок по ширине данных"},
    {"Optimization.Button26.Hint", "Save all selected SETs to files", "Сохранить все отмеченные SETы в файлы",
     "Save all SETs to files"},
    {"Optimization.ColumnLimitNote",
     "%1 inputs got no column of their own (the table has reached SQLite's limit of columns); their "
     "values are kept in Settings: %2",
     "Параметров без своей колонки: %1 (в таблице достигнут предел числа колонок SQLite); их значения "
     "сохранены в Settings: %2"},
    QVX_ANALYSIS_TEXTS("Optimization"),
    QVX_CHART_TEXTS("Optimization"),
};

} // namespace

LangTable optimizationTexts() {
    // kTexts has static storage duration, so whatever the returned LangTable keeps from it stays
    // valid for the program's lifetime.
    return kTexts;
}

} // namespace qvx
