#pragma once
// The trade list of a Strategy Tester page: the table after the chart with one row per order event
// (number, time, type, order, size, price, S/L, T/P, and profit and balance where the balance
// changed). Read from the page's bytes without decoding the whole page: lists run to megabytes.

#include "core/reports/TradeTypeWords.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

namespace qvx {

struct TradeRow {
    int seq = 0;
    qint64 time = 0; // seconds since 1970-01-01 of the terminal's clock (no zone)
    TradeKind kind = TradeKind::Unknown;
    QString type;     // the kind's stored word; the page's own text for an unknown word
    qint64 order = 0; // 0: no order number in the row
    // NaN where the cell is absent or empty (profit and balance only on rows that close or swap).
    double size, price, sl, tp, profit, balance;

    bool changesBalance() const;
};

struct TradeList {
    bool found = false; // the page holds a trade list (a header or at least one row)
    QString language;   // the language of the header labels; empty when not known
    std::vector<TradeRow> rows;
    int rowsMissingCells = 0;        // stored, with the missing cells left empty
    int rowsUnreadable = 0;          // not stored: no readable time
    QList<int> missingCellRows;      // their numbers (the first few)
    QMap<QString, int> unknownTypes; // word -> rows
    int balanceMismatches = 0;       // balance != previous balance + profit
    QList<int> mismatchRows;         // their numbers (the first few)
    bool cutOff = false;             // the page ends inside the list

    // One line per kind of problem, naming what was not read; empty when the list read cleanly.
    QStringList problems() const;
};

// Reads the trade list of `page` (the whole page as stored, any encoding the report pages use).
TradeList readTradeList(const QByteArray& page, const TradeTypeWords& words);

// The calendar date and clock time of a time of a row.
struct TradeClock {
    qint64 year;
    unsigned month; // 1..12
    unsigned day;   // 1..31
    int hour;
    int minute;
};
TradeClock tradeClockOf(qint64 time);

// "YYYY-MM-DD HH:MM" of a time of a row.
QString tradeTimeText(qint64 time);
// The same text written into `out` (kTradeTimeBufferSize bytes, no terminating zero counted);
// returns its length.
constexpr int kTradeTimeBufferSize = 32;
int writeTradeTime(qint64 time, char* out);
// The time of "YYYY.MM.DD HH:MM[:SS]" (or with "-"); false when the text is no such time.
bool parseTradeTime(const char* begin, const char* end, qint64& time);

} // namespace qvx
