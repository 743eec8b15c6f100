/*
 * Checks FilterExpression, the grammar of a column's filter text, against a table of cases: each
 * row gives an expression, a cell's shown text, its number or NaN when it holds none, whether the
 * expression should parse and whether it should match. syntax() parses each expression once and
 * compares isValid() and matches(text, number) with the expected values. The cases cover plain
 * contains, anchored wildcards, quoting, comparison operators, ranges, negation, empty tests,
 * regular expressions and alternatives joined by a bar.
 */
#include "core/table/FilterExpression.h"

#include <QtTest>

#include <cmath>

using namespace qvx;

class TableFilterTest : public QObject {
    Q_OBJECT
private slots:
    void syntax_data() {
        QTest::addColumn<QString>("expr");
        QTest::addColumn<QString>("text");  // the cell as shown
        QTest::addColumn<double>("number"); // NaN when the cell is no number
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("match");
        // NaN marks a cell with no number, so matching must fall back to the text.
        const double none = std::nan("");
        QTest::newRow("empty passes all") << ""
                                          << "x" << none << true << true;
        // Plain text matches anywhere in the cell, ignoring case.
        QTest::newRow("contains any case") << "usd"
                                           << "EURUSD" << none << true << true;
        QTest::newRow("contains misses") << "gbp"
                                         << "EURUSD" << none << true << false;
        // A star or question mark makes the pattern cover the whole cell: EUR* matches EURUSD,
        // USD* does not, and case is still ignored.
        QTest::newRow("wildcard star anchored") << "EUR*"
                                                << "EURUSD" << none << true << true;
        QTest::newRow("wildcard star anchored miss") << "USD*"
                                                     << "EURUSD" << none << true << false;
        QTest::newRow("wildcard question") << "EUR?SD"
                                           << "eurusd" << none << true << true;
        // Inside quotes a star is a literal character of a contains match.
        QTest::newRow("quoted star is literal") << "'a*b'"
                                                << "xa*by" << none << true << true;
        QTest::newRow("quoted star no wildcard") << "'a*b'"
                                                 << "axxb" << none << true << false;
        // = against a numeric cell compares numbers, so =5.0 equals a cell of 5.
        QTest::newRow("eq numeric") << "=5"
                                    << "5" << 5.0 << true << true;
        QTest::newRow("eq numeric vs 5.0") << "=5.0"
                                           << "5" << 5.0 << true << true;
        // A quoted number still compares as a number against a numeric cell and as text against a
        // text cell; 0.12 does not equal 0.1.
        QTest::newRow("eq quoted 0.1 numeric cell") << "='0.1'"
                                                    << "0.1" << 0.1 << true << true;
        QTest::newRow("eq quoted 0.1 text cell") << "='0.1'"
                                                 << "0.1" << none << true << true;
        QTest::newRow("eq quoted 0.1 other number") << "='0.1'"
                                                    << "0.12" << 0.12 << true << false;
        // = on text needs the whole cell, ignoring case, so =EUR misses EURUSD.
        QTest::newRow("eq text any case") << "=eurusd"
                                          << "EURUSD" << none << true << true;
        QTest::newRow("eq text not contains") << "=EUR"
                                              << "EURUSD" << none << true << false;
        QTest::newRow("ne") << "<>5"
                            << "6" << 6.0 << true << true;
        QTest::newRow("ne equal") << "<>5"
                                  << "5" << 5.0 << true << false;
        // >9 passes 10, which a text comparison would fail since 1 sorts before 9.
        QTest::newRow("gt numeric not text") << ">9"
                                             << "10" << 10.0 << true << true;
        QTest::newRow("ge boundary") << ">=10"
                                     << "10" << 10.0 << true << true;
        QTest::newRow("lt negative") << "<-1.5"
                                     << "-2" << -2.0 << true << true;
        // 1e3 is read as the number 1000.
        QTest::newRow("le miss") << "<=1e3"
                                 << "1500" << 1500.0 << true << false;
        // With no number on the cell, < compares text: apple sorts before b.
        QTest::newRow("lt text compare") << "<b"
                                         << "apple" << none << true << true;
        // A blank cell fails an ordering comparison.
        QTest::newRow("lt blank fails") << "<5"
                                        << "" << none << true << false;
        // a~b is an inclusive range and an open side drops that bound; text ranges ignore case, so
        // Cat lies between b and d.
        QTest::newRow("range inside") << "1~3"
                                      << "2" << 2.0 << true << true;
        QTest::newRow("range inclusive low") << "1~3"
                                             << "1" << 1.0 << true << true;
        QTest::newRow("range inclusive high") << "1~3"
                                              << "3" << 3.0 << true << true;
        QTest::newRow("range outside") << "1~3"
                                       << "3.5" << 3.5 << true << false;
        QTest::newRow("range open high") << "10~"
                                         << "99" << 99.0 << true << true;
        QTest::newRow("range text") << "b~d"
                                    << "Cat" << none << true << true;
        // A leading ! negates a contains match.
        QTest::newRow("not contains") << "!usd"
                                      << "EURUSD" << none << true << false;
        QTest::newRow("not contains passes") << "!gbp"
                                             << "EURUSD" << none << true << true;
        // ='' matches only a blank cell and <>'' only a non-blank one.
        QTest::newRow("empty eq on blank") << "=''"
                                           << "" << none << true << true;
        QTest::newRow("empty eq on text") << "=''"
                                          << "x" << none << true << false;
        QTest::newRow("not empty") << "<>''"
                                   << "x" << none << true << true;
        QTest::newRow("not empty on blank") << "<>''"
                                            << "" << none << true << false;
        // Slashes enclose a regular expression, matched ignoring case; a bar inside it belongs to
        // the expression.
        QTest::newRow("regex") << "/^eur.*d$/"
                               << "EURUSD" << none << true << true;
        QTest::newRow("regex with bar") << "/gbp|usd/"
                                        << "EURUSD" << none << true << true;
        // Outside a regex or quotes a bar separates alternatives, any one of which may match, and
        // each alternative carries its own operator.
        QTest::newRow("either") << "gbp|usd"
                                << "EURUSD" << none << true << true;
        QTest::newRow("either numeric") << "=1|=3"
                                        << "3" << 3.0 << true << true;
        QTest::newRow("either none") << "=1|=3"
                                     << "2" << 2.0 << true << false;
        QTest::newRow("quoted bar literal") << "'a|b'"
                                            << "xa|b" << none << true << true;
        // A quote is doubled to stand inside quotes of the same kind, for single and double quotes
        // alike.
        QTest::newRow("doubled inner quote") << "='it''s'"
                                             << "it's" << none << true << true;
        QTest::newRow("double quotes") << "=\"a \"\"b\"\"\""
                                       << "a \"b\"" << none << true << true;
        // An apostrophe inside a word does not open a quote.
        QTest::newRow("apostrophe inside word") << "O'Brien"
                                                << "Mr O'Brien" << none << true << true;
        // A comma is no decimal point, so =1,5 compares as text and misses 1.5.
        QTest::newRow("1,5 is text not number") << "=1,5"
                                                << "1.5" << 1.5 << true << false;
        // An invalid expression reports isValid() false and matches every cell, so a half-typed
        // filter hides nothing.
        QTest::newRow("invalid unclosed quote") << "='abc"
                                                << "abc" << none << false << true;
        QTest::newRow("invalid operator only") << ">"
                                               << "abc" << none << false << true;
        QTest::newRow("invalid regex") << "/(/"
                                       << "abc" << none << false << true;
        QTest::newRow("invalid unclosed regex") << "/abc"
                                                << "abc" << none << false << true;
        QTest::newRow("invalid empty alternative") << "a||b"
                                                   << "zzz" << none << false << true;
        QTest::newRow("invalid empty range") << "~"
                                             << "zzz" << none << false << true;
        QTest::newRow("invalid bang only") << "!"
                                           << "zzz" << none << false << true;
    }
    void syntax() {
        QFETCH(QString, expr);
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(bool, valid);
        QFETCH(bool, match);
        // Each case parses its own expression and applies it to a single cell.
        const FilterExpression f = FilterExpression::parse(expr);
        QCOMPARE(f.isValid(), valid);
        QCOMPARE(f.matches(text, number), match);
    }
};

QTEST_GUILESS_MAIN(TableFilterTest)
#include "tst_table_filter.moc"
