#include "core/reports/ReportKeywords.h"

#include "core/app/AppState.h"
#include "core/app/SettingsStore.h"

namespace qvx {

namespace {

const ReportKeyword kFields[] = {
    {"Name", "Strategy Tester Report<"},
    {"Server", ""},
    {"Symbol", "Symbol<|Символ<"},
    {"Period", "Period<|Период<"},
    {"DateFrom", "Period<|Период<"},
    {"DateTo", "Period<|Период<"},
    {"Model", "Model<|Модель<"},
    {"Settings", "Parameters<|Параметры<"},
    {"Bars", "Bars in test<|Баров в истории<"},
    {"Ticks", "Ticks modelled<|Смоделировано тиков<"},
    {"Quality", "Modelling quality<|Качество моделирования<"},
    {"Errors", "Mismatched charts errors<|Ошибки рассогласования графиков<"},
    {"Deposit", "Initial deposit<|Начальный депозит<"},
    {"SpreadTester", "Spread<|Спред<"},
    {"TotalProfit", "Total net profit<|Чистая прибыль<"},
    {"GrossProfit", "Gross profit<|Общая прибыль<"},
    {"GrossLoss", "Gross loss<|Общий убыток<"},
    {"ProfitFactor", "Profit factor<|Прибыльность<"},
    {"ExpectedPayoff", "Expected payoff<|Матожидание выигрыша<"},
    {"AbsDrowdown", "Absolute drawdown<|Абсолютная просадка<"},
    {"MaxDrawdown", "Maximal drawdown<|Максимальная просадка<"},
    {"MaxDrawdownPerc", "Maximal drawdown<|Максимальная просадка<"},
    {"RelDrawdown", "Relative drawdown<|Относительная просадка<"},
    {"RelDrawdownPerc", "Relative drawdown<|Относительная просадка<"},
    {"Trades", "Total trades<|Всего сделок<"},
    {"ShortWon", "Short positions (won %)<|Короткие позиции (% выигравших)<"},
    {"ShortWonPerc", "Short positions (won %)<|Короткие позиции (% выигравших)<"},
    {"LongWon", "Long positions (won %)<|Длинные позиции (% выигравших)<"},
    {"LongWonPerc", "Long positions (won %)<|Длинные позиции (% выигравших)<"},
    {"ProfitTrades", "Profit trades (% of total)<|Прибыльные сделки (% от всех)<"},
    {"ProfitTradesPerc", "Profit trades (% of total)<|Прибыльные сделки (% от всех)<"},
    {"LossTrades", "Loss trades (% of total)<|Убыточные сделки (% от всех)<"},
    {"LossTradesPerc", "Loss trades (% of total)<|Убыточные сделки (% от всех)<"},
    {"LargestProfitTrade", "Largest:profit trade<|Самая большая:прибыльная сделка<"},
    {"LargestLossTrade", "Largest:loss trade<|Самая большая:убыточная сделка<"},
    {"AverageProfitTrade", "Average:profit trade<|Средняя:прибыльная сделка<"},
    {"AverageLossTrade", "Average:loss trade<|Средняя:убыточная сделка<"},
    {"MaxConsWins",
     "Maximum:consecutive wins (profit in money)<|Максимальное количество:непрерывных выигрышей (прибыль)<"},
    {"MaxConsWinsProfit",
     "Maximum:consecutive wins (profit in money)<|Максимальное количество:непрерывных выигрышей (прибыль)<"},
    {"MaxConsLosses",
     "Maximum:consecutive losses (loss in money)<|Максимальное количество:непрерывных проигрышей (убыток)<"},
    {"MaxConsLossesProfit",
     "Maximum:consecutive losses (loss in money)<|Максимальное количество:непрерывных проигрышей (убыток)<"},
    {"AverageConsWins", "Average:consecutive wins<|Средний:непрерывный выигрыш<"},
    {"AverageConsLosses", "Average:consecutive losses<|Средний:непрерывный проигрыш<"},
};

} // namespace

std::span<const ReportKeyword> seededReportFields() {
    return kFields;
}

void SeedReportKeywords() {
    SettingsBatch batch(app().SettingsFile, QStringLiteral("ini"));
    batch.write(QLatin1String(kReportKeywordSection), QLatin1String(kReportKeywordKey),
                QLatin1String(kReportKeywordDefault));
    for (const ReportKeyword& row : kFields)
        batch.write(QLatin1String(kReportFieldSection), QString::fromUtf8(row.field),
                    QString::fromUtf8(row.pattern));
    batch.commit();
}

} // namespace qvx
