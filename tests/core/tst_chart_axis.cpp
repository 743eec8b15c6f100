// Axis ranges, number and time ticks, and the value<->pixel mapping every chart uses.

#include "core/chart/ChartAxis.h"

#include <QDateTime>
#include <QTest>

#include <cmath>
#include <limits>

using namespace qvx;

namespace {

// Parses "yyyy.MM.dd hh:mm" and then marks the same wall-clock time as UTC, so the seconds, and
// with them the expected labels, do not depend on the machine's time zone.
double utcSeconds(const QString& text) {
    QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy.MM.dd hh:mm"));
    t.setTimeSpec(Qt::UTC);
    return double(t.toSecsSinceEpoch());
}

// Keeps only the label texts, in tick order, so a test compares what the axis would print.
QStringList labels(const AxisTicks& t) {
    QStringList out;
    for (const AxisTick& tick : t.ticks)
        out << tick.label;
    return out;
}

} // namespace

class TestChartAxis : public QObject {
    Q_OBJECT
private slots:
    // axisRange orders reversed ends, pads a single value by 5% each side (100 gives 95..105),
    // pads zero by 0.5, and falls back to 0..1 when an end is NaN or infinite.
    void range_data() {
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<double>("wantLo");
        QTest::addColumn<double>("wantHi");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("ordinary") << 1.0 << 3.0 << 1.0 << 3.0;
        QTest::newRow("reversed") << 3.0 << 1.0 << 1.0 << 3.0;
        QTest::newRow("single value") << 100.0 << 100.0 << 95.0 << 105.0;
        QTest::newRow("single zero") << 0.0 << 0.0 << -0.5 << 0.5;
        QTest::newRow("NaN") << nan << 1.0 << 0.0 << 1.0;
        QTest::newRow("infinite") << -inf << inf << 0.0 << 1.0;
    }
    void range() {
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(double, wantLo);
        QFETCH(double, wantHi);
        const ValueRange r = axisRange(lo, hi);
        QCOMPARE(r.lo, wantLo);
        QCOMPARE(r.hi, wantHi);
    }

    // The count `most` is an upper bound, not a target: "profits" asks for 8 and gets 5 ticks of
    // step 2000, with none at -2000 because it lies below -1234.5. Labels carry as many decimals
    // as the step needs: step 0.2 gives "0.2" and step 2 gives "2". The single value 2 is padded
    // to 1.9..2.1, so its step 0.05 gives two decimals. Zero prints as "0.0", never "-0.0".
    void numbers_data() {
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<int>("most");
        QTest::addColumn<QStringList>("want");
        QTest::newRow("unit") << 0.0 << 1.0 << 6 << QStringList{"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"};
        QTest::newRow("across zero, no -0")
            << -1.0 << 1.0 << 5 << QStringList{"-1.0", "-0.5", "0.0", "0.5", "1.0"};
        QTest::newRow("odd ends") << -3.0 << 7.0 << 6 << QStringList{"-2", "0", "2", "4", "6"};
        QTest::newRow("profits") << -1234.5 << 8760.0 << 8
                                 << QStringList{"0", "2000", "4000", "6000", "8000"};
        QTest::newRow("tiny") << 0.00012 << 0.00019 << 4
                              << QStringList{"0.00012", "0.00014", "0.00016", "0.00018"};
        QTest::newRow("single value")
            << 2.0 << 2.0 << 5 << QStringList{"1.90", "1.95", "2.00", "2.05", "2.10"};
    }
    void numbers() {
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(int, most);
        QFETCH(QStringList, want);
        const AxisTicks t = numberTicks(lo, hi, most);
        QCOMPARE(labels(t), want);
    }

    // Whatever comes in, the ticks are few, ordered, inside the range, and the call returns.
    void numbersAnyInput_data() {
        // Cases chosen to break a naive loop: a span that overflows to infinity, a denormal span,
        // steps lost against a 1e15 offset, zero or millions of ticks asked for, and an infinite
        // end.
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<int>("most");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("huge span") << -1e308 << 1e308 << 7;
        QTest::newRow("denormal span") << 0.0 << 1e-310 << 7;
        QTest::newRow("large offset") << 1e15 << 1e15 + 3 << 5;
        QTest::newRow("asks for none") << 0.0 << 10.0 << 0;
        QTest::newRow("asks for millions") << 0.0 << 10.0 << 5000000;
        QTest::newRow("infinite") << 0.0 << inf << 5;
    }
    void numbersAnyInput() {
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(int, most);
        const AxisTicks t = numberTicks(lo, hi, most);
        const ValueRange r = axisRange(lo, hi);
        // The 101-tick cap holds even when five million ticks are asked for.
        QVERIFY(t.ticks.size() <= 101);
        for (size_t i = 0; i < t.ticks.size(); ++i) {
            // A millionth of a step of slack allows for rounding at the range ends.
            QVERIFY(t.ticks[i].value >= r.lo - std::abs(t.step) * 1e-6);
            QVERIFY(t.ticks[i].value <= r.hi + std::abs(t.step) * 1e-6);
            // Strictly increasing, so steps that vanish against a large offset cannot yield
            // repeated ticks.
            if (i) QVERIFY(t.ticks[i].value > t.ticks[i - 1].value);
        }
    }

    // The step is picked from calendar units (6 hours, days, months, quarters, 5 years), and the
    // label form follows it: month.day and time, full date, year.month, or year alone. Ticks start
    // at the first whole unit inside the range, so "days" starting at 10:00 begins at midnight of
    // the 2nd, and "quarters" begins at 2024.01.
    void times_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("most");
        QTest::addColumn<QStringList>("want");
        QTest::newRow("one day by 6 hours")
            << "2024.03.15 00:00"
            << "2024.03.16 00:00" << 6
            << QStringList{"03.15 00:00", "03.15 06:00", "03.15 12:00", "03.15 18:00", "03.16 00:00"};
        QTest::newRow("days") << "2024.03.01 10:00"
                              << "2024.03.06 00:00" << 6
                              << QStringList{"2024.03.02", "2024.03.03", "2024.03.04", "2024.03.05",
                                             "2024.03.06"};
        QTest::newRow("months") << "2024.01.10 00:00"
                                << "2024.07.01 00:00" << 8 << QStringList{"2024.02", "2024.03", "2024.04",
                                                                          "2024.05", "2024.06", "2024.07"};
        QTest::newRow("quarters") << "2023.11.20 00:00"
                                  << "2024.12.31 00:00" << 6
                                  << QStringList{"2024.01", "2024.04", "2024.07", "2024.10"};
        QTest::newRow("years") << "2000.01.01 00:00"
                               << "2024.06.01 00:00" << 6
                               << QStringList{"2000", "2005", "2010", "2015", "2020"};
    }
    void times() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, most);
        QFETCH(QStringList, want);
        const AxisTicks t = timeTicks(utcSeconds(from), utcSeconds(to), most);
        QCOMPARE(labels(t), want);
    }

    // toPixel(25) is 300 + 25/100 * (0 - 300) = 225, and toValue inverts it.
    void mapping() {
        // An upward Y axis: value 0 at the bottom pixel 300, value 100 at the top pixel 0.
        const AxisMap y{0, 100, 300, 0};
        QCOMPARE(y.toPixel(0), 300.0);
        QCOMPARE(y.toPixel(100), 0.0);
        QCOMPARE(y.toPixel(25), 225.0);
        QCOMPARE(y.toValue(225), 25.0);

        // Zooming keeps the value under the cursor where it is.
        const AxisMap x{10, 20, 0, 1000};
        // Pixel 250 shows 12.5; halving the span from 10 to 5 while keeping 12.5 at pixel 250
        // gives 11.25..16.25.
        const AxisMap in = x.zoomed(250, 2);
        QCOMPARE(in.toValue(250), x.toValue(250));
        QCOMPARE(in.v1 - in.v0, 5.0);
        // Zooming by the reciprocal factor restores 10..20 exactly.
        const AxisMap out = in.zoomed(250, 0.5);
        QCOMPARE(out.v0, x.v0);
        QCOMPARE(out.v1, x.v1);
        QCOMPARE(x.zoomed(250, 0).v0, x.v0); // a zero factor changes nothing

        // Dragging the content right shows earlier values.
        const AxisMap dragged = x.panned(100);
        QCOMPARE(dragged.v0, 9.0);
        QCOMPARE(dragged.toPixel(12), x.toPixel(12) + 100);

        // A degenerate mapping gives the start instead of dividing by zero.
        const AxisMap flat{5, 5, 0, 100};
        // With v0 equal to v1, toPixel returns the start pixel; with equal pixels, toValue returns
        // v0.
        QCOMPARE(flat.toPixel(7), 0.0);
        QCOMPARE(AxisMap({0, 1, 50, 50}).toValue(80), 0.0);
    }
};

// Needs no QApplication, since only value mapping and text are tested.
QTEST_GUILESS_MAIN(TestChartAxis)
#include "tst_chart_axis.moc"
