/*
 * Checks how buildRangeSet turns a reference record and a list of chosen records into a range
 * preset, and how readSetFile reads preset bytes back. Each data row passes the first chosen
 * record as the reference together with the whole list. It then compares the written lines, the
 * count of optimized inputs and the pass count. The other slots check four things: inputs that
 * only other records have, the single-byte encoding with CR LF ends, a round trip from writer to
 * reader, and a preset taken from the shared fixtures.
 */
#include "CoreTestSupport.h"

#include "core/table/RangeSet.h"

#include <QtTest>

using namespace qvx;

namespace {

// The lines of a written preset, without their CR LF ends.
QStringList linesOf(const RangeSet& set) {
    // text() ends lines with CR LF. Dropping every CR before splitting on LF leaves bare lines,
    // and SkipEmptyParts drops the empty piece after the last line end.
    QString text = set.text();
    text.remove(QLatin1Char('\r'));
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class RangeSetTest : public QObject {
    Q_OBJECT

private slots:
    // In each row, the count in "varying" equals the number of ",F=1" lines in "expected".
    // "passes" is the product, over the optimized inputs, of (stop - start) / step rounded down,
    // plus one.
    void ranges_data() {
        QTest::addColumn<QStringList>("chosen"); // the first one is the reference record
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("varying");
        QTest::addColumn<double>("passes");

        // Sorted, the values are 0.1, 0.2 and 0.3, with gaps of 0.1, so the step is 0.1 and the
        // passes are (0.3 - 0.1) / 0.1 + 1 = 3.
        QTest::newRow("decimal step without binary rounding")
            << QStringList{"Lots=0.1", "Lots=0.3", "Lots=0.2"}
            << QStringList{"Lots=0.10000000", "Lots,F=1", "Lots,1=0.10000000", "Lots,2=0.10000000",
                           "Lots,3=0.30000000"}
            << 1 << 3.0;
        // The gaps 0.2 and 0.4 have 0.2 as their divisor, which reaches 0.3 and 0.7 from 0.1; the
        // passes are 0.6 / 0.2 + 1 = 4.
        QTest::newRow("gaps: the common divisor reaches every value")
            << QStringList{"Lots=0.1", "Lots=0.3", "Lots=0.7"}
            << QStringList{"Lots=0.10000000", "Lots,F=1", "Lots,1=0.10000000", "Lots,2=0.20000000",
                           "Lots,3=0.70000000"}
            << 1 << 4.0;
        // Sorted, the values are -10, -4 and 5, with gaps 6 and 9 and divisor 3. The start is the
        // lowest value and the value comes from the reference; the passes are 15 / 3 + 1 = 6.
        QTest::newRow("negative numbers")
            << QStringList{"Shift=-10", "Shift=5", "Shift=-4"}
            << QStringList{"Shift=-10", "Shift,F=1", "Shift,1=-10", "Shift,2=3", "Shift,3=5"} << 1 << 6.0;
        // A boolean is written as 1 or 0 with the range 0 to 1, step 1. Only UseTrail differs
        // between the records, so it alone is optimized and the passes are 2.
        QTest::newRow("booleans") << QStringList{"UseTrail=true\nHedge=false", "UseTrail=false\nHedge=false"}
                                  << QStringList{"UseTrail=1",   "UseTrail,F=1", "UseTrail,1=0",
                                                 "UseTrail,2=1", "UseTrail,3=1", "Hedge=0",
                                                 "Hedge,F=0",    "Hedge,1=0",    "Hedge,2=1",
                                                 "Hedge,3=0"}
                                  << 1 << 2.0;
        // With one record, no input varies. Each numeric input gets F=0, start and stop at its
        // value and step 0, while the text input gets only its value line.
        QTest::newRow("a single record: nothing optimized")
            << QStringList{"Period=14\nLots=0.5\nComment=first try"}
            << QStringList{"Period=14",         "Period,F=0",        "Period,1=14",      "Period,2=0",
                           "Period,3=14",       "Lots=0.50000000",   "Lots,F=0",         "Lots,1=0.50000000",
                           "Lots,2=0.00000000", "Lots,3=0.50000000", "Comment=first try"}
            << 0 << 1.0;
        // The gaps 3, 97 and 100 have divisor 1; the row expects the smallest neighbour gap, 3, as
        // the step instead. The passes are then 200 / 3 rounded down, plus one, giving 67.
        QTest::newRow("too many steps: the smallest neighbour gap")
            << QStringList{"Stop=100", "Stop=103", "Stop=200", "Stop=300"}
            << QStringList{"Stop=100", "Stop,F=1", "Stop,1=100", "Stop,2=3", "Stop,3=300"} << 1 << 67.0;
        // Comment differs between the records and is text, so it gets no range lines. N is the
        // same in both, so it gets range lines with F=0.
        QTest::newRow("text that differs gets no range")
            << QStringList{"Comment=a\nN=1", "Comment=b\nN=1"}
            << QStringList{"Comment=a", "N=1", "N,F=0", "N,1=1", "N,2=0", "N,3=1"} << 0 << 1.0;
        // An input is numeric only if every record's value is a number; here it is written as its
        // value line alone.
        QTest::newRow("a number among texts is text")
            << QStringList{"Mode=5", "Mode=fast"} << QStringList{"Mode=5"} << 0 << 1.0;
        // One decimal among the values makes the whole input decimal, so even the reference's 1 is
        // written with eight decimals.
        QTest::newRow("integers and decimals of one input are decimals")
            << QStringList{"Risk=1", "Risk=1.5"}
            << QStringList{"Risk=1.00000000", "Risk,F=1", "Risk,1=1.00000000", "Risk,2=0.50000000",
                           "Risk,3=1.50000000"}
            << 1 << 2.0;
    }

    void ranges() {
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, expected);
        QFETCH(int, varying);
        QFETCH(double, passes);
        const RangeSet set = buildRangeSet(chosen.first(), chosen);
        // The pattern matches an LF that follows any character but CR.
        QVERIFY2(!set.text().contains(QRegularExpression(QStringLiteral("[^\r]\n"))),
                 "every line ends with CR LF");
        QCOMPARE(linesOf(set), expected);
        QCOMPARE(set.varying(), varying);
        QCOMPARE(set.passes(), passes);
    }

    // The reference record decides the inputs and their order; the others' extra inputs are named.
    void recordsWithDifferentInputs() {
        // The order b, a comes from the reference. b has values 2 and 4, and a has 1 and 3, so
        // each gets step 2. c and d, which only another record has, land in otherInputs and in the
        // summary. The passes are 2 × 2 = 4.
        const RangeSet set = buildRangeSet(
            QStringLiteral("b=2\na=1"),
            {QStringLiteral("b=2\na=1"), QStringLiteral("a=3\nc=9\nd=x"), QStringLiteral("b=4")});
        QCOMPARE(linesOf(set), (QStringList{"b=2", "b,F=1", "b,1=2", "b,2=2", "b,3=4", "a=1", "a,F=1",
                                            "a,1=1", "a,2=2", "a,3=3"}));
        QCOMPARE(set.otherInputs, (QStringList{"c", "d"}));
        QVERIFY(rangeSummary(set).contains(QStringLiteral("c, d")));
        QCOMPARE(set.passes(), 4.0);
    }

    void bytesAreTheCodePageWithCrLf() {
        // Comment appears only in the reference, yet it is still written as a text line. Each of
        // its letters becomes a single byte, and every line ends with CR LF.
        const RangeSet set = buildRangeSet(QStringLiteral("Комментарий=тест\nN=1"), {QStringLiteral("N=1")});
        QCOMPARE(set.bytes(), QByteArray("\xca\xee\xec\xec\xe5\xed\xf2\xe0\xf0\xe8\xe9=\xf2\xe5\xf1\xf2\r\n"
                                         "N=1\r\nN,F=0\r\nN,1=1\r\nN,2=0\r\nN,3=1\r\n"));
    }

    // What the writer produced, the reader gives back: names, values and every range line.
    void writtenPresetReadsBack() {
        // Name differs, so it stays text. Lots has step 0.1; Shift has values -3, 6 and 0, with
        // gaps 3 and 6, so it starts at -3 with step 3. Trail is a boolean. The third record has
        // no Name or Trail.
        const QStringList chosen = {"Name=Моя система\nLots=0.1\nShift=-3\nTrail=true",
                                    "Name=x\nLots=0.3\nShift=6\nTrail=false", "Lots=0.2\nShift=0"};
        const RangeSet set = buildRangeSet(chosen.first(), chosen);
        const QList<SetFileInput> back = readSetFile(set.bytes());
        QCOMPARE(back.size(), set.inputs.size());
        for (int i = 0; i < back.size(); ++i) {
            const InputRange& r = set.inputs[i];
            QCOMPARE(back[i].name, r.name);
            QCOMPARE(back[i].value, r.value);
            // A text input is written without range lines, so the reader reports no range, and its
            // range fields are left unchecked.
            QCOMPARE(back[i].hasRange, r.kind != InputKind::Text);
            if (!back[i].hasRange) continue;
            // The reader gives the optimize flag as the text "1" or "0".
            QCOMPARE(back[i].optimize, r.optimize ? QStringLiteral("1") : QStringLiteral("0"));
            QCOMPARE(back[i].start, r.start);
            QCOMPARE(back[i].step, r.step);
            QCOMPARE(back[i].stop, r.stop);
        }
        // Indexes follow the reference order Name, Lots, Shift, Trail.
        QCOMPARE(back[1].step, QStringLiteral("0.10000000"));
        QCOMPARE(back[2].start, QStringLiteral("-3"));
    }

    // The terminal's own presets read as the terminal wrote them.
    void terminalPresetsRead() {
        QVX_REQUIRE_SHARED_FIXTURES();
        QFile f(test::sharedFixture(QStringLiteral("set/es_b1380era_swing_nas100-15-v3min.set")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<SetFileInput> inputs = readSetFile(f.readAll());
        QVERIFY(inputs.size() > 10);
        QCOMPARE(inputs[0].name, QStringLiteral("apt_media_1"));
        QCOMPARE(inputs[0].value, QStringLiteral("20"));
        QCOMPARE(inputs[3].name, QStringLiteral("apt_include_tp_with_rsi"));
        QCOMPARE(inputs[3].step, QStringLiteral("1"));
        QCOMPARE(inputs[4].start, QStringLiteral("90.00000000"));
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(RangeSetTest)
#include "tst_range_set.moc"
