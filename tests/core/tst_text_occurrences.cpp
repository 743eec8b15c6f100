#include "core/reports/TextOccurrences.h"

#include <QtTest>

using namespace qvx;

// Every answer of TextOccurrences must be the one a plain text search gives, for every needle and
// every starting place, including needles inside, overlapping or ending other needles.
class TextOccurrencesTest : public QObject {
    Q_OBJECT

private slots:
    void sameAsTextSearch_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("needles");
        QTest::newRow("overlapping") << QStringLiteral("aaaaXaaa") << QStringList{"aa", "aaa", "a"};
        QTest::newRow("needles inside needles")
            << QStringLiteral("xabcdxabcabcd") << QStringList{"abcd", "bc", "c", "bcdx", "dxa", "abcabcd"};
        QTest::newRow("failure to a shorter prefix")
            << QStringLiteral("abababcabab") << QStringList{"ababc", "babc", "abab", "bc"};
        QTest::newRow("labels as a page writes them")
            << QStringLiteral("<td>Bars in test</td><td>Moving Average</td><td>Average<td>loss trade")
            << QStringList{">Average<", "Average", ">Moving", "Bars in test", "trade", ">Bars in test<"};
        QTest::newRow("cyrillic") << QString::fromUtf8("<td>Ордер</td><td>Средняя прибыльная сделка</td>")
                                  << QStringList{QString::fromUtf8("Средняя"), QString::fromUtf8("сделка<"),
                                                 QString::fromUtf8(">Ордер<"), QString::fromUtf8("Ордерa")};
        QTest::newRow("absent and empty")
            << QStringLiteral("nothing here") << QStringList{"missing", "", "herex"};
        QTest::newRow("empty text") << QString() << QStringList{"a"};
        // More places than are kept: the later ones come from a search of the rest of the text.
        QTest::newRow("frequent needle") << QStringLiteral("ab").repeated(700) + QStringLiteral("abc")
                                         << QStringList{"ab", "ba", "abc", "b"};
    }
    void sameAsTextSearch() {
        QFETCH(QString, text);
        QFETCH(QStringList, needles);
        const TextOccurrences occurrences(text, needles);
        // A needle not given at the start is searched for in the text.
        const QStringList asked = needles + QStringList{QStringLiteral("ab"), QStringLiteral("zz")};
        for (const QString& needle : asked) {
            for (qsizetype from = 0; from <= text.size() + 1; ++from) {
                const qsizetype expected = QStringView(text).indexOf(needle, from);
                if (occurrences.indexOf(needle, from) != expected)
                    QFAIL(qPrintable(
                        QStringLiteral("\"%1\" from %2: %3 expected").arg(needle).arg(from).arg(expected)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TextOccurrencesTest)
#include "tst_text_occurrences.moc"
