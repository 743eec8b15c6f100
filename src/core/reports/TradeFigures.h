#pragma once
// Figures of a test computed from its trade list, which the page's summary lacks; stored as
// columns of the report record so the grid shows, filters, sorts and exports them. README
// ("Figures from the trade list") says what each means.

#include "core/reports/TradeList.h"

#include <QString>
#include <QVariant>

#include <span>
#include <vector>

namespace qvx {

struct TradeFigures {
    int closedTrades = 0;           // rows with a profit (closes, t/p, s/l, swap closes...)
    double startBalance = 0;        // the balance before the first of them
    double endBalance = 0;          // the last balance of the list
    double netProfit = 0;           // endBalance - startBalance
    double balanceDrawdown = 0;     // the largest fall of the balance from a previous high, in money
    double balanceDrawdownPerc = 0; // that fall in % of the high it fell from
    double recoveryFactor;          // netProfit / balanceDrawdown; NaN without a drawdown
    double daysWithoutNewHigh;   // the longest time between two balance highs (or the last high and the end)
    double profitableMonthsPerc; // % of calendar months with closed trades whose profits sum above 0
    double avgTradeHours;        // mean time from a position's opening row to its closing row
    double sharpeRatio;          // mean / standard deviation (n - 1) of the closed trades' profits
    bool valid = false;          // at least one balance in the list
};

TradeFigures computeTradeFigures(const std::vector<TradeRow>& rows);

struct TradeFigureColumn {
    const char* name; // column of datarep
    const char* type; // declared type
};
// The columns in the order they are added to datarep.
std::span<const TradeFigureColumn> tradeFigureColumns();
// The values of those columns (null where a figure has no value).
QList<QVariant> tradeFigureValues(const TradeFigures& figures);

// The balance after every row that changed it, preceded by the starting balance at the first row's time.
struct BalancePoint {
    qint64 time;
    double balance;
};
std::vector<BalancePoint> balanceCurve(const std::vector<TradeRow>& rows);

struct MonthProfit {
    int year;
    int month; // 1..12
    double profit;
    int trades;
};
// The profits of the closed trades summed per calendar month, in time order; months without a
// closed trade are left out.
std::vector<MonthProfit> monthlyProfits(const std::vector<TradeRow>& rows);

} // namespace qvx
