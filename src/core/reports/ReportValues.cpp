#include "core/reports/ReportValues.h"

#include <QSet>

namespace qvx {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The text before the first space; a text without a space stays whole (a symbol cell without its
// description is still the symbol).
QString beforeFirstSpace(const QString& text) {
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    return space < 0 ? text : text.left(space);
}

// Drops everything up to and including the first `c`; a text without it stays as it is.
QString afterFirst(const QString& text, QChar c) {
    const qsizetype at = text.indexOf(c);
    return at < 0 ? text : text.mid(at + 1);
}

QString trimLeftSpaces(QString text) {
    qsizetype n = 0;
    while (n < text.size() && text[n] == u' ')
        ++n;
    return text.mid(n);
}

QString trimRight(QString text, QStringView chars) {
    while (!text.isEmpty() && chars.contains(text.back()))
        text.chop(1);
    return text;
}

QString numberOrZero(const QString& text) {
    return isReportNumber(text) ? text : QStringLiteral("0");
}

QString dateFrom(const QString& value) {
    QString v = trimLeftSpaces(afterFirst(value, u')'));
    if (v.contains(u'(')) v = afterFirst(v, u'(');
    v = trimRight(beforeFirstSpace(v), u" ");
    return v.replace(u'.', u'-');
}

QString dateTo(const QString& value) {
    QString v = afterFirst(value, u')');
    if (v.contains(u'(') || v.contains(u')')) {
        v = afterFirst(v, u'(');
        v = trimLeftSpaces(afterFirst(v, u'-'));
        v = trimRight(v, u" )");
    } else {
        v = trimLeftSpaces(afterFirst(v, u'-'));
        v = trimRight(beforeFirstSpace(v), u" ");
    }
    return v.replace(u'.', u'-');
}

QString period(const QString& value) {
    const QString v = afterFirst(value, u'(');
    const qsizetype close = v.indexOf(u')');
    return close < 0 ? QString() : v.left(close);
}

QString numberBeforeBracket(const QString& value) {
    const qsizetype open = value.indexOf(u'(');
    return numberOrZero(open < 0 ? QString() : value.left(open).trimmed());
}

QString numberInBrackets(const QString& value) {
    QString v = afterFirst(value, u'(');
    const qsizetype close = v.indexOf(u')');
    if (close >= 0) v.remove(close, 1);
    return numberOrZero(v.trimmed());
}

const QSet<QString>& plainNumberFields() {
    // "Spread" and not "SpreadTester": the tester's spread cell ("Current (16)") keeps its text.
    static const QSet<QString> fields = {
        QStringLiteral("Bars"),
        QStringLiteral("Ticks"),
        QStringLiteral("Quality"),
        QStringLiteral("Errors"),
        QStringLiteral("Deposit"),
        QStringLiteral("Spread"),
        QStringLiteral("TotalProfit"),
        QStringLiteral("GrossProfit"),
        QStringLiteral("GrossLoss"),
        QStringLiteral("ProfitFactor"),
        QStringLiteral("ExpectedPayoff"),
        QStringLiteral("AbsDrowdown"),
        QStringLiteral("Trades"),
        QStringLiteral("LargestProfitTrade"),
        QStringLiteral("LargestLossTrade"),
        QStringLiteral("AverageProfitTrade"),
        QStringLiteral("AverageLossTrade"),
        QStringLiteral("AverageConsWins"),
        QStringLiteral("AverageConsLosses"),
    };
    return fields;
}

const QSet<QString>& beforeBracketFields() {
    static const QSet<QString> fields = {
        QStringLiteral("MaxDrawdown"), QStringLiteral("RelDrawdownPerc"), QStringLiteral("ShortWon"),
        QStringLiteral("LongWon"),     QStringLiteral("ProfitTrades"),    QStringLiteral("LossTrades"),
        QStringLiteral("MaxConsWins"), QStringLiteral("MaxConsLosses"),
    };
    return fields;
}

const QSet<QString>& inBracketsFields() {
    static const QSet<QString> fields = {
        QStringLiteral("MaxDrawdownPerc"),   QStringLiteral("RelDrawdown"),
        QStringLiteral("ShortWonPerc"),      QStringLiteral("LongWonPerc"),
        QStringLiteral("ProfitTradesPerc"),  QStringLiteral("LossTradesPerc"),
        QStringLiteral("MaxConsWinsProfit"), QStringLiteral("MaxConsLossesProfit"),
    };
    return fields;
}

} // namespace

bool isReportNumber(const QString& text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(text[i]))
        ++i, ++digits;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
        qsizetype exponent = 0;
        while (i < n && isDigit(text[i]))
            ++i, ++exponent;
        if (exponent == 0) return false;
    }
    if (i != n) return false;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && value != -1234567890.0;
}

QString normalizeModelName(const QString& text) {
    QString v = text;
    if (v.contains(QStringLiteral("тик")) || v.contains(QLatin1String("tick")))
        v = QStringLiteral("Every tick");
    if (v.contains(QStringLiteral("точки")) || v.contains(QLatin1String("point")))
        v = QStringLiteral("Control points");
    // The Russian terminal writes "Только цены открытия".
    if (v.contains(QStringLiteral("цена")) || v.contains(QStringLiteral("цены")) ||
        v.contains(QLatin1String("price")))
        v = QStringLiteral("Open prices only");
    return v;
}

QString treatReportValue(const QString& field, const QString& cellText) {
    QString v = cellText;
    v.remove(u'%');
    if (field == QLatin1String("Symbol")) return v.isEmpty() ? v : beforeFirstSpace(v);
    if (field == QLatin1String("Period")) return period(v);
    if (field == QLatin1String("DateFrom")) return v.isEmpty() ? v : dateFrom(v);
    if (field == QLatin1String("DateTo")) return v.isEmpty() ? v : dateTo(v);
    if (field == QLatin1String("Model")) return v.isEmpty() ? v : normalizeModelName(v);
    if (field == QLatin1String("Settings")) return QString();
    if (plainNumberFields().contains(field)) return numberOrZero(v.remove(u' '));
    if (beforeBracketFields().contains(field)) return numberBeforeBracket(v);
    if (inBracketsFields().contains(field)) return numberInBrackets(v);
    return v;
}

} // namespace qvx
