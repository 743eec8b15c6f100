/*
 * Works out axis ranges, tick positions with their labels, and the value-to-pixel mapping for
 * charts. numberTicks and timeTicks both first widen the data extent through axisRange. Each then
 * takes the first step, from a fixed ladder, whose multiples inside the range fit the tick limit,
 * and lists those multiples with labels. AxisMap pairs two value ends with two pixel ends; zoom
 * and pan return a new map whose value ends move while its pixel ends stay.
 */
#include "core/chart/ChartAxis.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace qvx {

namespace {

constexpr int kMaxTicks = 100; // a bound on the work whatever the caller asks

int clampTicks(int maxTicks) {
    return std::clamp(maxTicks, 2, kMaxTicks);
}

// How many multiples of `step` lie in [lo, hi].
double multiplesIn(double lo, double hi, double step) {
    // The 1e-9 slack counts an end lying a rounding error off a multiple as on it. For 0.1..0.9
    // with step 0.2: floor(4.5) - ceil(0.5) + 1 = 4 - 1 + 1 = 4 (0.2, 0.4, 0.6, 0.8).
    return std::floor(hi / step + 1e-9) - std::ceil(lo / step - 1e-9) + 1;
}

QString numberLabel(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    // -0.00 and the like read as zero.
    if (text.startsWith(QLatin1Char('-')) &&
        text.count(QLatin1Char('0')) + text.count(QLatin1Char('.')) == text.size() - 1)
        text.remove(0, 1);
    return text;
}

QDateTime utc(double seconds) {
    // floor sends a fractional time to the second at or before it, negative times included.
    return QDateTime::fromSecsSinceEpoch(qint64(std::floor(seconds)), Qt::UTC);
}

QString timeLabel(double seconds, double step) {
    const QDateTime t = utc(seconds);
    constexpr double day = 86400;
    // The label shows only what the step can tell apart: a 2-day step takes the day format, and a
    // 30-second step takes hh:mm:ss.
    if (step >= 365 * day) return t.toString(QStringLiteral("yyyy"));
    if (step >= 28 * day) return t.toString(QStringLiteral("yyyy.MM"));
    if (step >= day) return t.toString(QStringLiteral("yyyy.MM.dd"));
    if (step >= 60) return t.toString(QStringLiteral("MM.dd hh:mm"));
    return t.toString(QStringLiteral("hh:mm:ss"));
}

} // namespace

ValueRange axisRange(double lo, double hi) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) return {};
    if (lo > hi) std::swap(lo, hi);
    if (hi - lo > 0 && std::isfinite(hi - lo)) return {lo, hi};
    if (!std::isfinite(hi - lo)) return {lo / 2, hi / 2}; // beyond double range: halve both ends
    // The pad gives a single value room around it: 200..200 becomes 190..210, and 0..0 becomes
    // -0.5..0.5.
    const double pad = lo == 0 ? 0.5 : std::abs(lo) * 0.05;
    return {lo - pad, hi + pad};
}

AxisTicks numberTicks(double lo, double hi, int maxTicks) {
    const ValueRange r = axisRange(lo, hi);
    const int most = clampTicks(maxTicks);
    const double span = r.hi - r.lo;
    // For 0..7 with 5 ticks: 7/5 = 1.4 gives magnitude 1. Step 1 has 8 multiples, too many; step 2
    // has floor(3.5) - 0 + 1 = 4, so the ticks read 0, 2, 4, 6.
    const double magnitude = std::pow(10.0, std::floor(std::log10(span / most)));
    AxisTicks out;
    for (double m : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0}) {
        out.step = m * magnitude;
        if (multiplesIn(r.lo, r.hi, out.step) <= most) break;
    }
    // When no ladder entry fits, the step stays at 50 × magnitude. A span that overflows gives a
    // step that is not finite, and the result then has no ticks.
    if (!(out.step > 0) || !std::isfinite(out.step)) return out;
    // The decimals follow the step: 0.05 gives -floor(-1.30) = 2 decimals, while any step of 1 or
    // more gives 0.
    const int decimals = std::clamp(int(-std::floor(std::log10(out.step) + 1e-9)), 0, 15);
    const double first = std::ceil(r.lo / out.step - 1e-9);
    for (int i = 0; i <= most; ++i) {
        const double v = (first + i) * out.step;
        // The tolerance keeps a last tick that lies on hi, give or take rounding.
        if (v > r.hi + out.step * 1e-9) break;
        out.ticks.push_back({v, numberLabel(v, decimals)});
    }
    return out;
}

AxisTicks timeTicks(double lo, double hi, int maxTicks) {
    const ValueRange r = axisRange(lo, hi);
    const int most = clampTicks(maxTicks);
    constexpr double minute = 60, hour = 3600, day = 86400;
    // Steps counted in seconds, each a divisor of the next larger unit, so ticks fall on its
    // boundaries when aligned to 1970-01-01 00:00 UTC.
    static const double secondSteps[] = {
        1,          2,          5,           10,          15,          30,      minute,
        2 * minute, 5 * minute, 10 * minute, 15 * minute, 30 * minute, hour,    2 * hour,
        3 * hour,   6 * hour,   12 * hour,   day,         2 * day,     5 * day, 10 * day};
    AxisTicks out;
    // Steps are tried from small to large, and the first whose multiples fit is used. Because
    // ticks are whole multiples of the step counted from the epoch, 15-minute steps fall on :00,
    // :15, :30 and :45.
    for (double step : secondSteps) {
        if (multiplesIn(r.lo, r.hi, step) > most) continue;
        out.step = step;
        const double first = std::ceil(r.lo / step - 1e-9);
        for (int i = 0; i <= most; ++i) {
            const double v = (first + i) * step;
            if (v > r.hi) break;
            out.ticks.push_back({v, timeLabel(v, step)});
        }
        return out;
    }
    // Calendar steps: months, then years.
    static const int monthSteps[] = {1, 2, 3, 6, 12, 24, 60, 120, 240, 600, 1200, 2400, 6000};
    const double averageMonth = 30.436875 * day;
    const QDateTime start = utc(r.lo);
    for (int months : monthSteps) {
        // The last month step is taken whatever the span, so a range too long for every entry
        // still gets ticks from this loop.
        if ((r.hi - r.lo) / (months * averageMonth) > most - 1 &&
            months != monthSteps[std::size(monthSteps) - 1])
            continue;
        out.step = months * averageMonth;
        // The first month boundary at or after lo whose month number is a multiple of the step.
        qint64 index = qint64(start.date().year()) * 12 + start.date().month() - 1;
        const QDateTime boundary(QDate(start.date().year(), start.date().month(), 1), QTime(0, 0), Qt::UTC);
        // index counts months from year 0. It moves to the next month unless lo is exactly
        // midnight on the 1st, then rounds up to a multiple of the step. For lo on 2024-05-10 with
        // 3 months: 24292, then 24293, then 24294, which is July 2024.
        if (boundary < start) ++index;
        index = (index + months - 1) / months * months;
        for (int i = 0; i <= most; ++i, index += months) {
            const QDateTime t(QDate(int(index / 12), int(index % 12) + 1, 1), QTime(0, 0), Qt::UTC);
            // A month index beyond what QDate holds yields an invalid time and ends the list.
            if (!t.isValid()) break;
            const double v = double(t.toSecsSinceEpoch());
            if (v > r.hi) break;
            out.ticks.push_back({v, timeLabel(v, out.step)});
        }
        return out;
    }
    return out;
}

double AxisMap::toPixel(double v) const {
    // With equal value ends, every value maps to p0, which avoids a division by zero.
    if (v1 == v0) return p0;
    return p0 + (v - v0) * (p1 - p0) / (v1 - v0);
}

double AxisMap::toValue(double p) const {
    // With equal pixel ends, every pixel reads back as v0.
    if (p1 == p0) return v0;
    return v0 + (p - p0) * (v1 - v0) / (p1 - p0);
}

AxisMap AxisMap::zoomed(double pixel, double factor) const {
    if (!(factor > 0)) return *this;
    const double centre = toValue(pixel);
    AxisMap m = *this;
    // Both ends move toward the value under the pixel, so that value keeps its pixel. For 0..100
    // over 0..100 px, zooming by 2 at pixel 50 gives 25..75.
    m.v0 = centre + (v0 - centre) / factor;
    m.v1 = centre + (v1 - centre) / factor;
    return m;
}

AxisMap AxisMap::panned(double pixels) const {
    if (p1 == p0) return *this;
    // The shift turns pixels into value units. Dragging +10 px with 0..100 over 0..200 px gives a
    // shift of 5, so the range becomes -5..95 and the content moves with the drag.
    const double shift = pixels * (v1 - v0) / (p1 - p0);
    AxisMap m = *this;
    m.v0 -= shift;
    m.v1 -= shift;
    return m;
}

} // namespace qvx
