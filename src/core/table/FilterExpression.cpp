/*
 * Parses a column filter expression into alternatives split at top-level '|' and tests cells
 * against them; a cell passes when any alternative matches. parse splits the text with
 * splitTopLevel and then runs parseTerm on each piece. parseTerm picks the kind from the leading
 * characters: '/' for a regex, '!' for not-contains, then a comparison operator, then a '~' range,
 * and otherwise contains or wildcard. One failing piece makes the whole expression invalid and
 * clears its terms, so matches then lets every cell through. m_needsText records whether any term
 * reads the cell's text rather than only its number.
 */
#include "core/table/FilterExpression.h"

#include "core/table/RecordSet.h"

#include <cmath>

namespace qvx {

namespace {

// A quote opens a literal only where a value starts: at the start of a piece (prev null) or right
// after an operator character.
bool opensQuote(QChar prev) {
    return prev.isNull() || prev == QLatin1Char('=') || prev == QLatin1Char('<') ||
           prev == QLatin1Char('>') || prev == QLatin1Char('~') || prev == QLatin1Char('!') ||
           prev == QLatin1Char('|');
}

// Splits at every `sep` outside quoted values and /regular expressions/. A quote opens a literal
// only where a value starts (after an operator or at the start), so O'Brien needs no quoting.
bool splitTopLevel(QStringView s, QChar sep, std::vector<QStringView>& parts) {
    qsizetype start = 0;
    QChar quote, prev;
    bool inRegex = false;
    // Spaces are skipped without updating prev, so "= 'a b'" still opens its quote after the '='.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote) {
                // A doubled quote inside a literal stands for one quote and does not close the
                // literal.
                if (i + 1 < s.size() && s[i + 1] == quote) {
                    ++i;
                    continue;
                }
                quote = QChar();
                prev = c;
            }
            continue;
        }
        if (inRegex) {
            // A backslash skips the next character, so "\/" does not end the regular expression.
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == QLatin1Char('/')) {
                inRegex = false;
                prev = c;
            }
            continue;
        }
        if (c.isSpace()) continue;
        if (c == sep) {
            parts.push_back(s.mid(start, i - start));
            start = i + 1;
            // After '|' the next alternative starts afresh (prev null), so it may open a quote or
            // a regex. After '~', prev is the '~' itself, which opensQuote also accepts.
            prev = sep == QLatin1Char('|') ? QChar() : c;
            continue;
        }
        if ((c == QLatin1Char('\'') || c == QLatin1Char('"')) && opensQuote(prev)) {
            quote = c;
            continue;
        }
        // A regex opens only at the start of a '|' alternative; during the '~' split, slashes are
        // ordinary characters.
        if (c == QLatin1Char('/') && prev.isNull() && sep == QLatin1Char('|')) {
            inRegex = true;
            prev = c;
            continue;
        }
        prev = c;
    }
    parts.push_back(s.mid(start));
    return quote.isNull() && !inRegex;
}

// A value: quoted ('..' or "..", inner quote doubled) or the trimmed text as it stands.
bool parseValue(QStringView raw, QString& out, bool& quoted) {
    const QStringView v = raw.trimmed();
    quoted = false;
    out.clear();
    if (v.isEmpty()) return true;
    const QChar q = v.front();
    if (q != QLatin1Char('\'') && q != QLatin1Char('"')) {
        out = v.toString();
        return true;
    }
    // A quoted value must end with its own quote, so "'abc" and a lone "'" both fail.
    if (v.size() < 2 || v.back() != q) return false;
    for (qsizetype i = 1; i < v.size() - 1; ++i) {
        if (v[i] == q) {
            // An inner quote must be doubled and cannot be the closing one: 'it''s' gives it's,
            // while 'a'b' fails at the quote before b.
            if (i + 1 >= v.size() - 1 || v[i + 1] != q) return false;
            ++i;
        }
        out += v[i];
    }
    quoted = true;
    return true;
}

bool sameNumber(double a, double b) {
    // The tolerance is relative, 1e-12 of the larger magnitude. So 0.1+0.2 (0.30000000000000004)
    // equals 0.3, because the difference of about 5.5e-17 is below 3e-13.
    return a == b || std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

QString wildcardPattern(QStringView w) {
    // \A and \z anchor the whole value, so "te*t" matches "test" but not "tests". Every other
    // character is escaped and taken literally.
    QString re = QStringLiteral("\\A");
    for (QChar c : w) {
        if (c == QLatin1Char('*'))
            re += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            re += QLatin1Char('.');
        else
            re += QRegularExpression::escape(QString(c));
    }
    return re + QStringLiteral("\\z");
}

} // namespace

FilterExpression FilterExpression::parse(const QString& text) {
    FilterExpression f;
    f.m_text = text;
    // Blank text gives an empty, valid expression with no terms, which filters nothing.
    if (text.trimmed().isEmpty()) return f;
    std::vector<QStringView> terms;
    if (!splitTopLevel(text, QLatin1Char('|'), terms)) {
        f.m_valid = false;
        f.m_error = QStringLiteral("unclosed quote or regular expression");
        return f;
    }
    for (QStringView t : terms) {
        // m_error keeps the message of the first piece that fails.
        if (!f.parseTerm(t)) {
            f.m_valid = false;
            f.m_terms.clear();
            return f;
        }
    }
    return f;
}

bool FilterExpression::parseTerm(QStringView raw) {
    const QStringView t = raw.trimmed();
    Term term;
    bool quoted = false;
    if (t.isEmpty()) {
        m_error = QStringLiteral("empty alternative");
        return false;
    }
    // A regex term is the text between the outer slashes, matched case-insensitively; an invalid
    // pattern reports QRegularExpression's own error text.
    if (t.front() == QLatin1Char('/')) {
        if (t.size() < 2 || t.back() != QLatin1Char('/')) {
            m_error = QStringLiteral("unclosed regular expression");
            return false;
        }
        term.op = Op::Regex;
        term.re =
            QRegularExpression(t.mid(1, t.size() - 2).toString(), QRegularExpression::CaseInsensitiveOption);
        if (!term.re.isValid()) {
            m_error = term.re.errorString();
            return false;
        }
        m_needsText = true;
        m_terms.push_back(std::move(term));
        return true;
    }
    if (t.front() == QLatin1Char('!')) {
        // A bare "!" is an error. "!''" is accepted but matches no cell, since every text contains
        // the empty string.
        if (!parseValue(t.mid(1), term.value, quoted) || (term.value.isEmpty() && !quoted)) {
            m_error = QStringLiteral("missing text after !");
            return false;
        }
        term.op = Op::NotContains;
        m_needsText = true;
        m_terms.push_back(std::move(term));
        return true;
    }

    // Two-character operators are tried first, so ">=5" is not read as ">" with the value "=5".
    static const struct {
        const char* text;
        Op op;
    } ops[] = {{">=", Op::Ge}, {"<=", Op::Le}, {"<>", Op::Ne}, {"=", Op::Eq}, {">", Op::Gt}, {"<", Op::Lt}};
    for (const auto& o : ops) {
        const QLatin1StringView prefix(o.text);
        if (!t.startsWith(prefix)) continue;
        if (!parseValue(t.mid(prefix.size()), term.value, quoted)) {
            m_error = QStringLiteral("unclosed quote");
            return false;
        }
        const bool empty = term.value.isEmpty();
        // An empty value is allowed only when quoted and only with = or <>: "=''" means an empty
        // cell, while ">''" and a bare "=" are errors.
        if (empty && (!quoted || (o.op != Op::Eq && o.op != Op::Ne))) {
            m_error = QStringLiteral("missing value");
            return false;
        }
        term.op = o.op;
        // Only comparisons whose value parses as a number can skip the cell text; any other value
        // sets m_needsText.
        term.num = parseNumber(term.value);
        term.isNum = !std::isnan(term.num);
        if (!term.isNum) m_needsText = true;
        m_terms.push_back(std::move(term));
        return true;
    }

    std::vector<QStringView> range;
    // "1~5" gives two parts, "~5" leaves the low end open and "5~" the high end. "1~2~3" is an
    // error, and text with no '~' gives one part and falls through to contains or wildcard.
    splitTopLevel(t, QLatin1Char('~'), range);
    if (range.size() == 2) {
        bool q2 = false;
        if (!parseValue(range[0], term.value, quoted) || !parseValue(range[1], term.high, q2)) {
            m_error = QStringLiteral("unclosed quote");
            return false;
        }
        term.hasLow = quoted || !term.value.isEmpty();
        term.hasHigh = q2 || !term.high.isEmpty();
        if (!term.hasLow && !term.hasHigh) {
            m_error = QStringLiteral("empty range");
            return false;
        }
        term.op = Op::Range;
        term.num = parseNumber(term.value);
        term.numHigh = parseNumber(term.high);
        term.isNum = !std::isnan(term.num);
        term.isNumHigh = !std::isnan(term.numHigh);
        // Range terms always set m_needsText, even when both ends are numbers, because a
        // non-numeric cell is compared as text.
        m_needsText = true;
        m_terms.push_back(std::move(term));
        return true;
    }
    if (range.size() > 2) {
        m_error = QStringLiteral("more than one ~");
        return false;
    }

    if (!parseValue(t, term.value, quoted)) {
        m_error = QStringLiteral("unclosed quote");
        return false;
    }
    m_needsText = true;
    // Unquoted * or ? make a wildcard that must match the whole value, with '.' also matching line
    // breaks. A quoted 'a*b' is a plain contains.
    if (!quoted && (term.value.contains(QLatin1Char('*')) || term.value.contains(QLatin1Char('?')))) {
        term.op = Op::Wildcard;
        term.re = QRegularExpression(wildcardPattern(term.value),
                                     QRegularExpression::CaseInsensitiveOption |
                                         QRegularExpression::DotMatchesEverythingOption);
    } else {
        term.op = Op::Contains;
    }
    m_terms.push_back(std::move(term));
    return true;
}

bool FilterExpression::matches(QStringView text, double number) const {
    // An empty or invalid expression passes every cell.
    if (!isActive()) return true;
    for (const Term& t : m_terms)
        if (test(t, text, number)) return true;
    return false;
}

bool FilterExpression::test(const Term& t, QStringView text, double number) const {
    // blank means empty text and no number, so a numeric cell shown with empty text is not blank.
    const bool cellIsNum = !std::isnan(number);
    auto equal = [&] {
        // An empty value (from ='' or <>'') matches only blank cells.
        if (t.value.isEmpty()) return text.isEmpty() && !cellIsNum;
        if (t.isNum && cellIsNum) return sameNumber(number, t.num);
        return text.compare(t.value, Qt::CaseInsensitive) == 0;
    };
    auto order = [&](double n, bool isNum, const QString& v) -> int {
        // When either side is not a number the comparison is case-insensitive text, so cell "10"
        // orders below a text value "9".
        if (isNum && cellIsNum) return number < n ? -1 : (sameNumber(number, n) ? 0 : 1);
        return text.compare(v, Qt::CaseInsensitive);
    };
    const bool blank = text.isEmpty() && !cellIsNum;
    switch (t.op) {
    case Op::Contains:
        return text.contains(t.value, Qt::CaseInsensitive);
    case Op::NotContains:
        return !text.contains(t.value, Qt::CaseInsensitive);
    case Op::Wildcard:
    case Op::Regex:
        return t.re.match(text).hasMatch();
    case Op::Eq:
        return equal();
    case Op::Ne:
        return !equal();
    case Op::Gt:
        // Blank cells fail every ordering comparison and every range.
        return !blank && order(t.num, t.isNum, t.value) > 0;
    case Op::Ge:
        return !blank && order(t.num, t.isNum, t.value) >= 0;
    case Op::Lt:
        return !blank && order(t.num, t.isNum, t.value) < 0;
    case Op::Le:
        return !blank && order(t.num, t.isNum, t.value) <= 0;
    case Op::Range:
        if (blank) return false;
        // Both ends are inclusive: with "1~5" a cell holding 5 passes, because order gives 0
        // through sameNumber.
        if (t.hasLow && order(t.num, t.isNum, t.value) < 0) return false;
        if (t.hasHigh && order(t.numHigh, t.isNumHigh, t.high) > 0) return false;
        return true;
    }
    return false;
}

} // namespace qvx
