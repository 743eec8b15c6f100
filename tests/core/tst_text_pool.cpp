#include "core/table/ColumnArray.h"
#include "core/table/TextPool.h"

#include <QtTest>

using namespace qvx;

class TextPoolTest : public QObject {
    Q_OBJECT

private slots:
    // Every text reads back as added, whichever way it came in (UTF-16, UTF-8, or Latin-1 bytes)
    // and whether the pool keeps it one byte a character or as UTF-16; equal texts share one index.
    void textsReadBackAndShare_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("one character") << QStringLiteral("N");
        QTest::newRow("number") << QStringLiteral("1.25");
        QTest::newRow("eight bytes") << QStringLiteral("EURUSDm.");
        QTest::newRow("nine bytes") << QStringLiteral("Expert 10");
        QTest::newRow("settings") << QStringLiteral("Lots=0.1\nTakeProfit=50\nStopLoss=20\n");
        QTest::newRow("Latin-1 beyond ASCII") << QStringLiteral("Café à 5");
        QTest::newRow("Cyrillic") << QStringLiteral("Прибыль");
        QTest::newRow("Latin-1 and Cyrillic") << QStringLiteral("Profit Прибыль é");
        QTest::newRow("outside the BMP") << QStringLiteral("chart \U0001F4C8");
    }
    void textsReadBackAndShare() {
        QFETCH(QString, text);
        TextPool pool;
        // Texts of odd byte length before it, so that a UTF-16 text has to be aligned.
        pool.add(u"abc");
        pool.add(u"é");
        const quint32 index = pool.add(text);
        QCOMPARE(pool.at(index).toString(), text);
        QString appended = QStringLiteral(">");
        pool.appendTo(index, appended);
        QCOMPARE(appended, QLatin1Char('>') + text);
        const QByteArray utf8 = text.toUtf8();
        QCOMPARE(pool.addUtf8(utf8.constData(), utf8.size()), index);
        const QByteArray latin1 = text.toLatin1();
        if (QString::fromLatin1(latin1) == text)
            QCOMPARE(pool.addLatin1(latin1.constData(), latin1.size()), index);
        QCOMPARE(pool.count(), 3u);
        QCOMPARE(pool.at(0).toString(), QStringLiteral("abc"));
        QCOMPARE(pool.at(1).toString(), QStringLiteral("é"));
    }

    // Texts that differ in a single character, at every position of every length up to well past
    // the part a lookup compares at once, all stay apart and are each found again.
    void textsDifferingInOneCharacterStayApart() {
        TextPool pool;
        QStringList texts;
        for (int length = 1; length <= 24; ++length) {
            const QString base = QString(length, QLatin1Char('a'));
            texts.append(base);
            for (int at = 0; at < length; ++at) {
                QString other = base;
                other[at] = QLatin1Char('b');
                texts.append(other);
                other[at] = QChar(0x0431); // Cyrillic: the same text kept as UTF-16
                texts.append(other);
            }
        }
        QList<quint32> indexes;
        for (const QString& t : std::as_const(texts))
            indexes.append(pool.add(t));
        QCOMPARE(pool.count(), quint32(texts.size()));
        for (qsizetype i = 0; i < texts.size(); ++i) {
            QCOMPARE(pool.add(texts[i]), indexes[i]);
            QCOMPARE(pool.at(indexes[i]).toString(), texts[i]);
        }
    }

    // A column of a few repeated values keeps sharing them however many cells it has; a column of
    // distinct texts stops looking them up, and every text still reads back.
    void sharingStopsOnlyForDistinctTexts() {
        TextPool repeated;
        for (int i = 0; i < 100000; ++i)
            repeated.add(QString::number(i % 20 * 0.5));
        QVERIFY(repeated.deduplicating());
        QCOMPARE(repeated.count(), 20u);

        TextPool distinct;
        for (int i = 0; i < 5000; ++i)
            QCOMPARE(distinct.add(QStringLiteral("Input=%1").arg(i)), quint32(i));
        QVERIFY(!distinct.deduplicating());
        const quint32 again = distinct.add(QStringLiteral("Input=7"));
        QCOMPARE(again, 5000u);
        QCOMPARE(distinct.at(again).toString(), QStringLiteral("Input=7"));
        QCOMPARE(distinct.at(4999).toString(), QStringLiteral("Input=4999"));
    }

    void textContainsAcrossStorage_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("found");
        QTest::newRow("ASCII, other case")
            << QStringLiteral("Expert 42") << QStringLiteral("EXPERT 4") << true;
        QTest::newRow("Latin-1, other case") << QStringLiteral("Café noir") << QStringLiteral("CAFÉ") << true;
        QTest::newRow("UTF-16, other case") << QStringLiteral("Прибыль") << QStringLiteral("ПРИБ") << true;
        QTest::newRow("Cyrillic in Latin-1") << QStringLiteral("Profit") << QStringLiteral("При") << false;
        QTest::newRow("absent") << QStringLiteral("EURUSD") << QStringLiteral("JPY") << false;
    }
    void textContainsAcrossStorage() {
        QFETCH(QString, text);
        QFETCH(QString, part);
        QFETCH(bool, found);
        TextPool pool;
        QCOMPARE(textContains(pool.at(pool.add(text)), part, Qt::CaseInsensitive), found);
    }

    // Columns grow in place and give the spare room back without losing a value.
    void columnArrayKeepsValuesThroughGrowthAndShrink() {
        ColumnArray<double> values;
        for (int i = 0; i < 300000; ++i)
            values.push_back(i * 0.5);
        values.resize(200000);
        values.shrink_to_fit();
        QCOMPARE(values.capacity(), size_t(200000));
        values.resize(200010, -1);
        QCOMPARE(values[199999], 199999 * 0.5);
        QCOMPARE(values[200000], -1.0);
        QCOMPARE(values[200009], -1.0);
        ColumnArray<double> moved = std::move(values);
        QCOMPARE(moved.size(), size_t(200010));
        QCOMPARE(moved[12345], 12345 * 0.5);
        QVERIFY(values.empty());
    }
};

QTEST_GUILESS_MAIN(TextPoolTest)
#include "tst_text_pool.moc"
