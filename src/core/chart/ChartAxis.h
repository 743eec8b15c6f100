#pragma once
// Axis arithmetic shared by every chart: the range an axis shows, where its ticks go and what they
// read, and the linear mapping between values and pixels (with zoom and pan). No drawing here, so
// the windows, the command line and the tests use the same numbers.

#include <QString>

#include <vector>

namespace qvx {

struct AxisTick {
    double value = 0;
    QString label;
};

struct AxisTicks {
    double step = 0; // distance between neighbouring ticks (seconds for time ticks)
    std::vector<AxisTick> ticks;
};

// The range an axis shows for data from lo to hi: a single value gets room around it, a reversed
// pair is put in order, and anything not finite gives 0..1. Never an empty range.
struct ValueRange {
    double lo = 0;
    double hi = 1;
};
ValueRange axisRange(double lo, double hi);

// Ticks on a 1, 2, 5 x 10^n step inside [lo, hi], at most maxTicks of them (at least 2 are asked).
// Labels carry as many decimals as the step needs, "." as separator, and never read "-0".
AxisTicks numberTicks(double lo, double hi, int maxTicks);

// Ticks for times in seconds since 1970 (UTC) inside [lo, hi], at most maxTicks: steps of seconds,
// minutes, hours, days, months or years, each on its calendar boundary. Labels show what the step
// needs: "2024" for years, "2024.03" for months, "2024.03.15" for days, "03.15 14:00" below a day
// and "14:00:30" below a minute.
AxisTicks timeTicks(double lo, double hi, int maxTicks);

// Linear mapping of the values v0..v1 onto the pixels p0..p1 (p0 > p1 for an upward Y axis).
struct AxisMap {
    double v0 = 0, v1 = 1;
    double p0 = 0, p1 = 1;
    double toPixel(double v) const;
    double toValue(double p) const;
    // The mapping after zooming by `factor` (> 1 zooms in) around the value under `pixel`.
    AxisMap zoomed(double pixel, double factor) const;
    // The mapping after dragging the content by `pixels`.
    AxisMap panned(double pixels) const;
};

} // namespace qvx
