#pragma once
// The expression typed into a grid column's filter cell, parsed once and tested against each cell.
//
//   (empty)        no filter
//   text           contains text (case-insensitive)
//   te*t, t?xt     wildcards: the whole value matches
//   =v <>v >v >=v <v <=v   compares as numbers when both sides are numbers, as text otherwise
//   a~b            inclusive range (either end may be left open)
//   !text          does not contain text
//   ='' / <>''     empty / not empty
//   /re/           regular expression (case-insensitive)
//   a|b            either
//   'v' or "v"     taken literally, an inner quote doubled ('it''s')
//
// An expression that does not parse is invalid and filters nothing.

#include <QRegularExpression>
#include <QString>

#include <vector>

namespace qvx {

class FilterExpression {
public:
    FilterExpression() = default;
    static FilterExpression parse(const QString& text);

    bool isEmpty() const { return m_terms.empty() && m_valid; }
    bool isValid() const { return m_valid; }
    // True when the expression filters rows (not empty and valid).
    bool isActive() const { return m_valid && !m_terms.empty(); }
    const QString& text() const { return m_text; }
    const QString& error() const { return m_error; }
    // True when some term looks at the text of a cell (numeric cells then need their text).
    bool needsText() const { return m_needsText; }

    // `number` is the cell's numeric value or NaN; `text` its shown text.
    bool matches(QStringView text, double number) const;

private:
    enum class Op { Contains, NotContains, Wildcard, Regex, Eq, Ne, Gt, Ge, Lt, Le, Range };
    struct Term {
        Op op = Op::Contains;
        QString value, high; // Range: value = low end
        double num = 0, numHigh = 0;
        bool isNum = false, isNumHigh = false;
        bool hasLow = true, hasHigh = true;
        QRegularExpression re;
    };
    bool parseTerm(QStringView term);
    bool test(const Term& t, QStringView text, double number) const;

    QString m_text;
    QString m_error;
    std::vector<Term> m_terms;
    bool m_valid = true;
    bool m_needsText = false;
};

} // namespace qvx
