// The trade-list reader and everything computed from what it reads: the figures, the monthly
// profits, the balance curve and the problem lines of the import summary.

#include "core/reports/TradeFigures.h"
#include "core/reports/TradeList.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const qvx::TradeTypeWords words;
    const QByteArray page(reinterpret_cast<const char*>(data), qsizetype(size));
    const qvx::TradeList list = qvx::readTradeList(page, words);
    (void)list.problems();
    (void)qvx::computeTradeFigures(list.rows);
    (void)qvx::monthlyProfits(list.rows);
    (void)qvx::balanceCurve(list.rows);
    for (const qvx::TradeRow& r : list.rows) {
        const QByteArray text = qvx::tradeTimeText(r.time).toLatin1();
        qint64 back = 0;
        if (!qvx::parseTradeTime(text.constData(), text.constData() + text.size(), back) ||
            back != r.time - ((r.time % 60) + 60) % 60)
            __builtin_trap(); // the stored text must read back as the same minute
    }
    return 0;
}
