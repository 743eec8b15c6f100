/*
 * Supplies the reports window's text tables as static arrays of LangText rows: a key, the English
 * text, the Russian text and, on a few rows, a fourth text. reportsTexts hands out one array that
 * joins the window's own captions and hints with the rows that the analysis, chart and trade-view
 * macros expand to, so a single lookup table serves every control of the window.
 * saveAllSetCountTexts hands out a second, separate array of count labels. Both arrays live for
 * the whole program, so the tables returned to callers never outlive their rows.
 */
#include "ui/reports/ReportsTexts.h"

#include "ui/chart/ChartTexts.h"
#include "ui/reports/AnalysisTexts.h"
#include "ui/reports/TradeViewsTexts.h"

namespace qvx {

namespace {

// The russian hints of the filter buttons keep the Latin "c" in "наcтройки" as the packs have it.
const LangText kTexts[] = {
    {"Reports.Caption", "Strategy Tester Reports (Add or analyze Strategy Tester Reports)",
     "Данные Тестера стратегий (добавление и анализ данных тестера стратегий)"},
    {"Reports.Button6", "Save GIF", "Сохранить GIF"},
    {"Reports.Button12", "Save GIF as...", "Сохр. GIF как..."},
    {"Reports.Button7", "Add", "Добавить"},
    {"Reports.Button8", "Delete", "Удалить"},
    {"Reports.Button9", "Compare", "Сравнить"},
    {"Reports.Button5", "Save", "Сохранить"},
    {"Reports.Button15", "Save as...", "Сохр. как..."},
    {"Reports.Button16", "Save", "Сохранить"},
    {"Reports.Button17", "Save as...", "Сохр. как..."},
    {"Reports.Button18", "Close", "Закрыть"},
    {"Reports.Button13", "Save SET", "Сохранить SET"},
    {"Reports.Button14", "Save SET as...", "Сохр. SET как..."},
    {"Reports.Button19", "Save Filter", "Сохр. Фильтр"},
    {"Reports.Button20", "Save Filter as...", "Сохр. Ф-тр как..."},
    {"Reports.Button21", "Load Filter", "Загрузить Ф-тр"},
    {"Reports.Button22", "Clear Filter", "Очистить Ф-тр"},
    {"Reports.Button23", "Reload", "Перезагрузить"},
    {"Reports.Button24", "Align", "Выровнять"},
    {"Reports.Button25", "Save All SET", "Сохр. все SET"},
    {"Reports.Button26_1", "Group", "Группировать"},
    {"Reports.Button26_2", "Ungroup", "Разгрупп."},
    {"Reports.Button1.Hint", "Hide data window", "Спрятать окно данных"},
    {"Reports.Button3.Hint", "Hide screen window", "Спрятать окно графика"},
    {"Reports.Button2.Hint", "Show data window", "Показать окно данных"},
    {"Reports.Button4.Hint", "Show screen window", "Показать окно графика"},
    {"Reports.Button6.Hint", "Save GIF to file", "Сохранить GIF в файл"},
    {"Reports.Button12.Hint", "Save GIF to file", "Сохранить GIF в файл"},
    {"Reports.Button7.Hint", "Add new Strategy Tester report", "Загрузить новый отчет тестера стратегий"},
    {"Reports.Button8.Hint", "Delete all marked records", "Удалить все выделенные записи",
     "Delete selected records"},
    {"Reports.Button9.Hint", "Compare settings for selected records",
     "Сравнить данные для всех выбранных записей"},
    {"Reports.Button10.Hint", "Select all", "Отметить все"},
    {"Reports.Button11.Hint", "Deselect all", "Снять выделение со всех"},
    {"Reports.Button5.Hint", "Save table to file", "Сохранить таблицу в файл"},
    {"Reports.Button15.Hint", "Save table to file", "Сохранить таблицу в файл"},
    {"Reports.Button16.Hint", "Save compare set to file", "Сохранить данные сравнения в compare*.set файл"},
    {"Reports.Button17.Hint", "Save compare set to file", "Сохранить данные сравнения в compare*.set файл"},
    {"Reports.Button18.Hint", "Close window", "Закрыть окно"},
    {"Reports.Button13.Hint", "Save SET to file", "Сохранить SET в файл"},
    {"Reports.Button14.Hint", "Save SET to file", "Сохранить SET в файл"},
    {"Reports.Button19.Hint", "Save filter settings to file", "Сохранить наcтройки фильтра в файл"},
    {"Reports.Button20.Hint", "Save filter settings to file", "Сохранить наcтройки фильтра в файл"},
    {"Reports.Button21.Hint", "Load filter settings from file", "Загрузить наcтройки фильтра из файла"},
    {"Reports.Button22.Hint", "Clear filtes settings", "Очистить настройки фильтра"},
    {"Reports.Button23.Hint", "Reload all data from database", "Перезагрузить все данные из базы"},
    {"Reports.Button24.Hint", "To align on width of columns", "Выровнять ширину колонок по ширине данных"},
    {"Reports.Button25.Hint", "Save all selected SETs to files", "Сохранить все отмеченные SETы в файлы",
     "Save all SETs to files"},
    {"Reports.Button26.Hint", "Group data by Settings", "Группировать данные по Настрокам советника"},
    {"Reports.Button27", "Cancel", "Выход"},
    {"Reports.Button27.Hint", "Import terminate", "Прервать импорт"},
    {"Reports.Label8", "Data is loading...", "Данные загружаются..."},
    QVX_ANALYSIS_TEXTS("Reports"),
    QVX_CHART_TEXTS("Reports"),
    QVX_TRADE_VIEW_TEXTS,
};

// Kept apart from kTexts, so these keys carry no "Reports." prefix and cannot clash with the
// window's own rows. Each text ends in " : ", so whatever follows it is set off from the label.
const LangText kCountTexts[] = {
    {"SelectedString", "Selected files : ", "Выбрано файлов : "},
    {"CopiedString", "Copied files : ", "Скопировано файлов : "},
    {"ChangedString", "Changed files : ", "Заменено файлов : "},
    {"ResultString", "Result files : ", "Всего файлов : "},
};

} // namespace

// The window's whole table: its own rows first, then the analysis and chart rows built with the
// "Reports" prefix, then the trade-view rows. Every key used by the trade views, the details-view
// chooser included, must be found here.
LangTable reportsTexts() {
    return kTexts;
}

// Only the four count labels of the Save All SET box, with no fallback column.
LangTable saveAllSetCountTexts() {
    return kCountTexts;
}

} // namespace qvx
