#include "core/table/BrowserStatement.h"

#include "core/db/SqlQuote.h"

namespace qvx {

QString browserStatement(const QString& table, const QStringList& fields, bool allColumns) {
    const bool reports = table == QLatin1String("datarep");
    if (allColumns)
        return QStringLiteral("Select * from ") +
               (reports ? QStringLiteral("datarep") : QStringLiteral("dataopt"));
    QStringList lines = {QStringLiteral("Select"),
                         QStringLiteral("ROUND(TotalProfit/(MaxDrawdown+0.000001),2) As ProfitRisk,")};
    for (const QString& f : fields) {
        if (f == QLatin1String("Settings")) continue;
        if (reports && (f == QLatin1String("Screen") || f == QLatin1String("Report"))) continue;
        lines.append(quoteIdent(f) + QLatin1Char(','));
    }
    if (reports) {
        lines.append(QStringLiteral("Settings,"));
        lines.append(QStringLiteral("Screen"));
        lines.append(QStringLiteral("from datarep"));
    } else {
        lines.append(QStringLiteral("Settings"));
        lines.append(QStringLiteral("from dataopt"));
    }
    // A table at SQLite's column limit (2000 in its default build) leaves no room in the result for
    // the computed ProfitRisk: it is left out, so every stored column stays in view.
    const qsizetype resultColumns = lines.size() - 2; // without "Select" and "from"
    if (resultColumns > 2000) lines.removeAt(1);
    return lines.join(QLatin1Char('\n'));
}

} // namespace qvx
