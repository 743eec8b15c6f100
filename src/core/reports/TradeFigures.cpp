/*
 * Derives extra figures from a test's trade rows. balanceCurve reduces the rows to the balance
 * after each balance-changing row. computeTradeFigures reads drawdown, recovery and the longest
 * stretch without a new high from that curve, then makes a second pass over the rows that carry a
 * profit to get month results, holding times and a Sharpe ratio. tradeFigureValues lays the result
 * out in kColumns order, so the two must change together, and figures left NaN are stored as null.
 */
#include "core/reports/TradeFigures.h"

#include <QHash>

#include <cmath>
#include <limits>
#include <map>

namespace qvx {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const TradeFigureColumn kColumns[] = {
    {"ListTrades", "integer"},    {"BalanceDrawdown", "double"},    {"BalanceDrawdownPerc", "double"},
    {"RecoveryFactor", "double"}, {"DaysWithoutNewHigh", "double"}, {"ProfitableMonthsPerc", "double"},
    {"AvgTradeHours", "double"},  {"SharpeRatio", "double"},
};

// A row counts as a closed trade only when it carries both a profit and a balance; NaN marks
// either as absent.
bool hasProfit(const TradeRow& r) {
    return !std::isnan(r.profit) && !std::isnan(r.balance);
}

// Year * 12 + month - 1 of a row time.
int monthIndex(qint64 time) {
    const TradeClock c = tradeClockOf(time);
    return int(c.year) * 12 + int(c.month) - 1;
}

// Stored rounded: money to the cent, the rest to `decimals` places, so the grid shows no float noise.
QVariant orNull(double value, int decimals = 4) {
    if (std::isnan(value)) return QVariant();
    const double scale = std::pow(10.0, decimals);
    return QVariant(std::round(value * scale) / scale);
}

} // namespace

std::span<const TradeFigureColumn> tradeFigureColumns() {
    return kColumns;
}

std::vector<BalancePoint> balanceCurve(const std::vector<TradeRow>& rows) {
    std::vector<BalancePoint> points;
    for (const TradeRow& r : rows) {
        if (!r.changesBalance()) continue;
        if (points.empty())
            points.push_back({rows.front().time, std::isnan(r.profit) ? r.balance : r.balance - r.profit});
        points.push_back({r.time, r.balance});
    }
    return points;
}

TradeFigures computeTradeFigures(const std::vector<TradeRow>& rows) {
    TradeFigures f;
    // These figures may have no value, so they start as NaN; on an empty curve, valid stays false
    // and the rest keep their zero defaults.
    f.recoveryFactor = f.daysWithoutNewHigh = f.profitableMonthsPerc = f.avgTradeHours = f.sharpeRatio = kNaN;
    const std::vector<BalancePoint> curve = balanceCurve(rows);
    if (curve.empty()) return f;
    f.valid = true;
    f.startBalance = curve.front().balance;
    f.endBalance = curve.back().balance;
    f.netProfit = f.endBalance - f.startBalance;

    double peak = f.startBalance;
    qint64 peakTime = curve.front().time;
    qint64 longest = 0;
    // Example: balances 1000, 1200, 900, 1300 give a drawdown of 300, which is 25% of the 1200
    // high it fell from.
    for (const BalancePoint& p : curve) {
        if (p.balance > peak) {
            longest = std::max(longest, p.time - peakTime);
            peak = p.balance;
            peakTime = p.time;
        } else if (peak - p.balance > f.balanceDrawdown) {
            f.balanceDrawdown = peak - p.balance;
            f.balanceDrawdownPerc = peak > 0 ? f.balanceDrawdown / peak * 100.0 : kNaN;
        }
    }
    // The stretch from the last high to the last row's time counts too, so a test that ends below
    // its high reports that tail.
    longest = std::max(longest, rows.back().time - peakTime);
    f.daysWithoutNewHigh = double(longest) / 86400.0;
    if (f.balanceDrawdown > 0) f.recoveryFactor = f.netProfit / f.balanceDrawdown;

    // Closed trades: results, months, durations.
    QHash<qint64, qint64> opened; // order -> time of its opening row
    std::map<int, double> months;
    double sum = 0, sumSq = 0, hours = 0;
    int timed = 0;
    for (const TradeRow& r : rows) {
        // Only the first opening row of each non-zero order is kept, so a later row with the same
        // order does not move its start.
        if (r.order != 0 && opensPosition(r.kind) && !opened.contains(r.order))
            opened.insert(r.order, r.time);
        if (!hasProfit(r)) continue;
        ++f.closedTrades;
        sum += r.profit;
        sumSq += r.profit * r.profit;
        months[monthIndex(r.time)] += r.profit;
        // Only a close whose order was opened earlier in the list is timed; other closes count as
        // trades but add nothing to the mean duration.
        if (auto it = opened.constFind(r.order); it != opened.cend() && r.time >= *it) {
            hours += double(r.time - *it) / 3600.0;
            ++timed;
        }
    }
    if (!months.empty()) {
        int good = 0;
        for (const auto& [month, profit] : months)
            good += profit > 0.005;
        f.profitableMonthsPerc = 100.0 * good / double(months.size());
    }
    if (timed > 0) f.avgTradeHours = hours / timed;
    if (f.closedTrades >= 2) {
        const double n = f.closedTrades;
        const double mean = sum / n;
        // Sample variance from the running sums: profits 10 and 30 give mean 20 and variance (1000
        // - 800) / 1 = 200. Below 1e-12, as with equal profits, the ratio stays NaN.
        const double variance = (sumSq - n * mean * mean) / (n - 1);
        if (variance > 1e-12) f.sharpeRatio = mean / std::sqrt(variance);
    }
    return f;
}

QList<QVariant> tradeFigureValues(const TradeFigures& f) {
    // An invalid result still gives one null per column, so every added column receives a value.
    if (!f.valid) return QList<QVariant>(std::size(kColumns));
    return {QVariant(f.closedTrades),         orNull(f.balanceDrawdown, 2),
            orNull(f.balanceDrawdownPerc, 2), orNull(f.recoveryFactor),
            orNull(f.daysWithoutNewHigh, 2),  orNull(f.profitableMonthsPerc, 2),
            orNull(f.avgTradeHours, 2),       orNull(f.sharpeRatio)};
}

std::vector<MonthProfit> monthlyProfits(const std::vector<TradeRow>& rows) {
    std::map<int, MonthProfit> months;
    for (const TradeRow& r : rows) {
        if (!hasProfit(r)) continue;
        const int m = monthIndex(r.time);
        // The key year * 12 + month - 1 keeps the map in time order and splits back: 24241 gives
        // year 2020, month 2.
        auto [it, added] = months.try_emplace(m, MonthProfit{m / 12, m % 12 + 1, 0.0, 0});
        it->second.profit += r.profit;
        ++it->second.trades;
    }
    std::vector<MonthProfit> out;
    out.reserve(months.size());
    for (const auto& [m, p] : months)
        out.push_back(p);
    return out;
}

} // namespace qvx
