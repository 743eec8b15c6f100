#pragma once
// The texts of the trade-list views of the reports window (balance curve, compare, months), as rows
// of its text table: QVX_TRADE_VIEW_TEXTS.

#define QVX_TRADE_VIEW_TEXTS                                                                                 \
    {"Reports.DetailsView.Gif", "Chart (GIF)", "График (GIF)"},                                              \
        {"Reports.DetailsView.Curve", "Balance curve", "Кривая баланса"},                                    \
        {"Reports.DetailsView.Both", "Balance curve and GIF", "Кривая баланса и GIF"},                       \
        {"Reports.DetailsView.Compare", "Marked: balance in % of deposit",                                   \
         "Отмеченные: баланс в % от депозита"},                                                              \
        {"Reports.DetailsView.Months", "Profit by month", "Прибыль по месяцам"},                             \
        {"Reports.DetailsView.Hint", "What the screen window shows", "Что показывает окно графика"},         \
        {"Reports.NoTrades", "This report has no trade list.", "В этом отчёте нет списка сделок."},          \
        {"Reports.NoTradesMarked", "No marked record has a trade list.",                                     \
         "Ни у одной отмеченной записи нет списка сделок."},                                                 \
        {"Reports.MonthsYear", "Year", "Год"}, {"Reports.MonthsTotal", "Total", "Итого"}, {                  \
        "Reports.FillTrades", "Reading the trade lists of the stored reports",                               \
            "Чтение списков сделок сохранённых отчётов"                 \
    }
