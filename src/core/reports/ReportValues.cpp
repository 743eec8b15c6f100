/*
 * Converts the raw cell text found beside a report label into the stored value of its field.
 * treatReportValue drops every percent sign and then dispatches on the field name. Symbol, period,
 * dates and model get text reductions, the three static name sets pick a numeric rule, and any
 * other field keeps its text. Every numeric rule ends in numberOrZero, so a cell that
 * isReportNumber rejects is stored as "0" rather than as its text. The helpers are pure string
 * functions whose only shared state is the three sets, built once on first use.
 */
#include "core/reports/ReportValues.h"

#include <QSet>

namespace qvx {

namespace {

// Only ASCII 0-9 count, so digits of other scripts never pass isReportNumber or start a number in
// firstNumber.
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

// Strips only leading spaces, not tabs or the other whitespace that trimmed() would also remove.
QString trimLeftSpaces(QString text) {
    qsizetype n = 0;
    while (n < text.size() && text[n] == u' ')
        ++n;
    return text.mid(n);
}

// Chops trailing characters while they belong to `chars`; an empty text comes back unchanged.
QString trimRight(QString text, QStringView chars) {
    while (!text.isEmpty() && chars.contains(text.back()))
        text.chop(1);
    return text;
}

// Every numeric treatment ends here: text that is not a plain number becomes "0", so an absent or
// malformed cell still gives a storable number.
QString numberOrZero(const QString& text) {
    return isReportNumber(text) ? text : QStringLiteral("0");
}

// Example: "1 Hour (H1) 2020.01.02 - 2020.03.04" loses everything up to the first ")" and its
// leading spaces, leaving "2020.01.02 - 2020.03.04". The text before its first space is
// "2020.01.02", stored as "2020-01-02". When a "(" is still left, the date is read after it
// instead.
QString dateFrom(const QString& value) {
    QString v = trimLeftSpaces(afterFirst(value, u')'));
    if (v.contains(u'(')) v = afterFirst(v, u'(');
    v = trimRight(beforeFirstSpace(v), u" ");
    return v.replace(u'.', u'-');
}

// With the example above, no bracket remains, so the text after the first "-" loses its leading
// spaces and anything after a space, giving "2020-03-04". A range written as "(2020.01.02 -
// 2020.03.04)" takes the bracket branch and keeps the text after the "-" whole, minus trailing
// spaces and ")".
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

// The timeframe code in the brackets, with or without a space before them ("5分足(M5)"). The
// turkish terminal writes minutes as "30 Dakika (D30)": stored as the code every other page uses.
QString period(const QString& value) {
    // Reads from the first "(" to the first ")" after it; a cell lacking either gives an empty
    // value.
    const qsizetype open = value.indexOf(u'(');
    if (open < 0) return QString();
    const qsizetype close = value.indexOf(u')', open);
    if (close < 0) return QString();
    QString code = value.mid(open + 1, close - open - 1).trimmed();
    // Only a D followed by a non-zero digit, and only with "Dakika" before the bracket, is
    // rewritten: "30 Dakika (D30)" becomes "M30", while "Daily (D1)" keeps D1.
    if (code.size() > 1 && code[0] == u'D' && code[1] != u'0' && isDigit(code[1]) &&
        value.left(open).contains(QLatin1String("Dakika"), Qt::CaseInsensitive))
        code[0] = u'M';
    return code;
}

// The first number in a text that holds words around it ("n/a" holds none).
QString firstNumber(const QString& text) {
    // Finds the first ASCII digit, takes a "-" directly before it as the sign, and extends over
    // digits and dots; numberOrZero then checks the run. "90.00 n/a" gives "90.00", while "1.2.3"
    // and a text without digits both give "0". A "+" before the digit is not taken.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isDigit(text[i])) continue;
        qsizetype start = i;
        if (start > 0 && text[start - 1] == u'-') --start;
        qsizetype end = i;
        while (end < text.size() && (isDigit(text[end]) || text[end] == u'.'))
            ++end;
        return numberOrZero(text.mid(start, end - start));
    }
    return QStringLiteral("0");
}

// "1234.56 (12.34)" gives "1234.56"; a cell with no "(" gives "0", even when the whole cell is a
// number.
QString numberBeforeBracket(const QString& value) {
    const qsizetype open = value.indexOf(u'(');
    return numberOrZero(open < 0 ? QString() : value.left(open).trimmed());
}

// "1234.56 (12.34)" gives "12.34", the first ")" removed; a cell with no "(" is tried whole.
QString numberInBrackets(const QString& value) {
    QString v = afterFirst(value, u'(');
    const qsizetype close = v.indexOf(u')');
    if (close >= 0) v.remove(close, 1);
    return numberOrZero(v.trimmed());
}

// Fields whose whole cell is one number; treatReportValue strips their spaces first, so "10
// 000.00" is stored as "10000.00".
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

// Each field named here stores the number before the first bracket of its cell; inBracketsFields
// lists those that store the number inside it.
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
    // The model's name is what comes before its bracketed description, in every terminal language.
    const qsizetype open = text.indexOf(u'(');
    const QString name = (open < 0 ? text : text.left(open)).trimmed();
    // A case-insensitive substring test over the name only, so words in the bracketed description
    // never decide the model.
    const auto has = [&name](std::initializer_list<const char16_t*> words) {
        for (const char16_t* word : words)
            if (name.contains(QStringView(word), Qt::CaseInsensitive)) return true;
        return false;
    };
    // "Открытия" and "apertura" before "tick": no open-prices name holds a tick word, and the checks
    // must not depend on their order otherwise.
    if (has({u"цены", u"цена", u"price", u"ouverture", u"apertura", u"açılış", u"Eröffnung", u"abertura",
             u"otwarcia", u"始値", u"开盘"}))
        return QStringLiteral("Open prices only");
    // Tick words are tried last, so a name that holds both a tick word and a word of an earlier
    // group gets the earlier group's name.
    if (has({u"точки", u"point", u"contrôle", u"control", u"kontrol", u"controllo", u"controle", u"kontrolne",
             u"コントロール", u"控制点"}))
        return QStringLiteral("Control points");
    if (has({u"тик", u"tick", u"tik", u"ティック", u"每个分时", u"所有分时"}))
        return QStringLiteral("Every tick");
    // A name in no group is returned as the trimmed text before its bracket.
    return name;
}

// For the text fields, the empty-cell guards keep an empty value empty instead of running their
// reductions.
QString treatReportValue(const QString& field, const QString& cellText) {
    QString v = cellText;
    v.remove(u'%');
    if (field == QLatin1String("Symbol")) return v.isEmpty() ? v : beforeFirstSpace(v);
    if (field == QLatin1String("Period")) return period(v);
    if (field == QLatin1String("DateFrom")) return v.isEmpty() ? v : dateFrom(v);
    if (field == QLatin1String("DateTo")) return v.isEmpty() ? v : dateTo(v);
    if (field == QLatin1String("Model")) return v.isEmpty() ? v : normalizeModelName(v);
    if (field == QLatin1String("Quality")) return firstNumber(v);
    // Settings is always stored empty, whatever its cell holds.
    if (field == QLatin1String("Settings")) return QString();
    // Spaces are removed only for the plain-number fields, before the number check.
    if (plainNumberFields().contains(field)) return numberOrZero(v.remove(u' '));
    if (beforeBracketFields().contains(field)) return numberBeforeBracket(v);
    if (inBracketsFields().contains(field)) return numberInBrackets(v);
    return v;
}

} // namespace qvx
