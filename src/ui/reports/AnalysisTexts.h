#pragma once
// The texts of the analysis commands both browser windows have (ranges preset, stability), as rows
// of a window's text table under its own section: QVX_ANALYSIS_TEXTS("Reports").

#define QVX_ANALYSIS_TEXTS(P)                                                                                \
    {P ".ButtonRangesSet", "Save ranges SET", "Сохр. диапазоны SET"},                                        \
        {P ".ButtonRangesSetAs", "Save ranges SET as...", "Сохр. диапаз. SET как..."},                       \
        {P ".ButtonRangesSet.Hint", "Save the ranges of the marked records as an optimization SET",          \
         "Сохранить диапазоны отмеченных записей в SET для оптимизации"},                                    \
        {P ".ButtonRangesSetAs.Hint", "Save the ranges of the marked records as an optimization SET",        \
         "Сохранить диапазоны отмеченных записей в SET для оптимизации"},                                    \
        {P ".RangesVary", "Inputs that vary: ", "Изменяемых параметров: "},                                  \
        {P ".RangesPasses", "Passes of the new ranges: ", "Проходов в новых диапазонах: "},                  \
        {P ".RangesOthers",                                                                                  \
         "Inputs of other records not written: ", "Параметры других записей не записаны: "},                 \
        {P ".RangesMany", "The new ranges make %1 passes. Write the file anyway?",                           \
         "Новые диапазоны дают %1 проходов. Всё равно записать файл?"},                                      \
        {P ".ButtonStability", "Stability...", "Стабильность..."},                                           \
        {P ".ButtonStability.Hint", "Score every pass by the results of its neighbours",                     \
         "Оценить каждый проход по результатам его соседей"},                                                \
        {P ".StabilityAsk", "Result column, radius (1 or 2) and k nearest, for example TotalProfit 1 8:",    \
         "Колонка результата, радиус (1 или 2) и k ближайших, например TotalProfit 1 8:"},                   \
        {P ".StabilityBadColumn", "%1 is not a numeric result column.",                                      \
         "%1 не является числовой колонкой результата."},                                                    \
        {P ".StabilityDone", "Stability of %1 stored: %2 passes, %3 runs.",                                  \
         "Стабильность по %1 записана: проходов %2, прогонов %3."},                                          \
        {P ".StabilityGrid", "Runs with grid neighbours (radius %1): %2",                                    \
         "Прогонов с соседями по сетке (радиус %1): %2"},                                                    \
    {                                                                                                        \
        P ".StabilityNearest", "Runs with the %1 nearest passes: %2",                                        \
            "Прогонов с %1 ближайшими проходами: %2"                             \
    }
