#pragma once
// The texts of the chart panel both browser windows have, as rows of a window's text table under
// its own section: QVX_CHART_TEXTS("Reports").

#define QVX_CHART_TEXTS(P)                                                                                                         \
    {P ".ChartButton", "Chart", "Диаграмма"},                                                                                      \
        {P ".ChartButton.Hint", "Show or hide the chart of the rows in view",                                                      \
         "Показать или скрыть диаграмму строк в просмотре"},                                                                       \
        {P ".ChartKindScatter", "Scatter", "Точки"},                                                                               \
        {P ".ChartKindMap", "Optimization map", "Карта оптимизации"},                                                              \
        {P ".ChartKindHistogram", "Histogram", "Гистограмма"}, {P ".ChartXLabel", "X:", "X:"},                                     \
        {P ".ChartYLabel", "Y:", "Y:"}, {P ".ChartColourText", "Colour:", "Цвет:"},                                                \
        {P ".ChartValueText", "Value:", "Значение:"}, {P ".ChartNone", "(none)", "(нет)"},                                         \
        {P ".ChartAggregateLabel", "Cell:", "Ячейка:"}, {P ".ChartMax", "max", "макс."},                                           \
        {P ".ChartMean", "mean", "среднее"}, {P ".ChartCount", "count", "количество"},                                             \
        {P ".ChartCountTitle", "Count", "Количество"}, {P ".ChartBinsLabel", "Bins:", "Интервалов:"},                              \
        {P ".ChartSavePng", "Save PNG", "Сохранить PNG"},                                                                          \
        {P ".ChartSavePngAs", "Save PNG as...", "Сохр. PNG как..."},                                                               \
        {P ".ChartSavePng.Hint", "Save the chart as a picture in the project's Data folder",                                       \
         "Сохранить диаграмму картинкой в папку Data проекта"},                                                                    \
        {P ".ChartSavePngAs.Hint", "Save the chart as a picture", "Сохранить диаграмму картинкой"},                                \
        {P ".ChartEmpty", "No numeric data to draw", "Нет числовых данных для диаграммы"},                                         \
        {P ".ChartRows", "Rows: %1", "Строк: %1"},                                                                                 \
        {P ".ChartPointHint", "Click a point to make its record current",                                                          \
         "Щелчок по точке делает её запись текущей"},                                                                              \
        {P ".ChartCellHint", "Click a cell to filter the table to it",                                                             \
         "Щелчок по ячейке фильтрует таблицу по ней"},                                                                             \
    {                                                                                                                              \
        P ".ChartWriteFailed", "The picture %1 could not be written.", "Не удалось записать картинку %1." \
    }
