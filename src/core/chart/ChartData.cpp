/*
 * Turns the rows of a record set into data for three chart kinds: a scatter of x/y points, a map
 * grid whose cells count rows or aggregate a value, and a histogram of bin counts. buildChart
 * resolves the request's column names to indexes and hands the rows to one builder.
 * defaultChartRequest and fitChartRequest choose or repair column names from the list
 * numericColumns returns. The built data then answers hit tests and highlights, by record index,
 * against the same record set.
 */
#include "core/chart/ChartData.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace qvx {

namespace {

// NaN stands for "no number" here: empty cells, points without a value and map cells without a
// figure.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Names {
    const char* name;
    int value;
};
constexpr Names kKinds[] = {{"scatter", int(ChartKind::Scatter)},
                            {"map", int(ChartKind::Map)},
                            {"histogram", int(ChartKind::Histogram)}};
constexpr Names kAggregates[] = {{"max", int(CellAggregate::Max)},
                                 {"mean", int(CellAggregate::Mean)},
                                 {"count", int(CellAggregate::Count)}};

// Gives an empty string for a value missing from the table.
template <size_t N> QString nameOf(const Names (&names)[N], int value) {
    for (const Names& n : names)
        if (n.value == value) return QString::fromLatin1(n.name);
    return {};
}

// Matches the name case-insensitively. When nothing matches, it returns false and leaves *value
// untouched.
template <size_t N> bool valueOf(const Names (&names)[N], const QString& name, int* value) {
    for (const Names& n : names)
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            *value = n.value;
            return true;
        }
    return false;
}

// Shortest text that reads back as the same double.
QString exactText(double v) {
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// A column's numbers for the rows, NaN where the cell is none.
double finiteOr(double v) {
    // Infinities count as missing, exactly like empty cells.
    return std::isfinite(v) ? v : kNaN;
}

struct Extent {
    // The bounds start inverted, so the first add sets both. spread() holds only once two
    // different values were seen, and lo <= hi once any value was.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void add(double v) {
        if (v < lo) lo = v;
        if (v > hi) hi = v;
    }
    bool spread() const { return hi > lo; }
    ValueRange range() const { return axisRange(lo, hi); }
};

// Up to kMapMaxDistinct distinct values give each value a cell of its own. Above that the axis
// switches to kMapBins equal bins from the smallest to the largest value, stored as kMapBins + 1
// edges.
MapAxis mapAxisOf(std::vector<double> values) {
    MapAxis axis;
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    if (int(values.size()) <= kMapMaxDistinct) {
        axis.values = std::move(values);
        return axis;
    }
    axis.distinct = false;
    const double lo = values.front(), hi = values.back();
    axis.values.resize(kMapBins + 1);
    for (int i = 0; i <= kMapBins; ++i)
        axis.values[i] = lo + (hi - lo) * i / kMapBins;
    // The last edge is set to hi exactly, so rounding in lo + (hi - lo) * i / kMapBins cannot
    // leave the largest value outside the axis.
    axis.values.back() = hi;
    return axis;
}

void buildScatter(const RecordSet& rs, const std::vector<int>& rows, int cx, int cy, int cv, ChartData& d) {
    ScatterData& s = d.scatter;
    s.x.reserve(rows.size());
    s.y.reserve(rows.size());
    s.records.reserve(rows.size());
    if (cv >= 0) s.value.reserve(rows.size());
    Extent ex, ey, ev;
    for (int r : rows) {
        const double x = finiteOr(rs.number(r, cx)), y = finiteOr(rs.number(r, cy));
        // A row without both x and y is skipped. A missing colour value is still pushed as NaN, so
        // value stays index-aligned with x, y and records.
        if (std::isnan(x) || std::isnan(y)) continue;
        s.x.push_back(x);
        s.y.push_back(y);
        s.records.push_back(r);
        ex.add(x);
        ey.add(y);
        if (cv >= 0) {
            const double v = finiteOr(rs.number(r, cv));
            s.value.push_back(v);
            if (!std::isnan(v)) ev.add(v);
        }
    }
    d.plotted = int(s.records.size());
    // The chart is empty only when neither axis spreads, so points on a vertical or horizontal
    // line still draw.
    d.empty = !ex.spread() && !ey.spread();
    s.xRange = ex.range();
    s.yRange = ey.range();
    // A value range exists once at least one point carries a finite value.
    s.hasValueRange = ev.lo <= ev.hi;
    if (s.hasValueRange) s.valueRange = {ev.lo, ev.hi};
}

void buildMap(const RecordSet& rs, const std::vector<int>& rows, int cx, int cy, int cv, CellAggregate agg,
              ChartData& d) {
    MapData& m = d.map;
    std::vector<double> xs, ys;
    xs.reserve(rows.size());
    ys.reserve(rows.size());
    for (int r : rows) {
        const double x = finiteOr(rs.number(r, cx)), y = finiteOr(rs.number(r, cy));
        if (std::isnan(x) || std::isnan(y)) continue;
        xs.push_back(x);
        ys.push_back(y);
    }
    // The axes are built first, from every row with both coordinates. A second pass over the rows
    // then places each row in a cell.
    m.x = mapAxisOf(xs);
    m.y = mapAxisOf(ys);
    // Swapping with empty vectors releases the temporaries' memory before the cells are allocated.
    std::vector<double>().swap(xs);
    std::vector<double>().swap(ys);
    // Cells are stored row by row in y: a cell's index is iy * x.count() + ix.
    m.cells.assign(size_t(m.x.count()) * m.y.count(), MapCell{});
    for (int r : rows) {
        const int ix = m.x.cellOf(rs.number(r, cx)), iy = m.y.cellOf(rs.number(r, cy));
        if (ix < 0 || iy < 0) continue;
        MapCell& c = m.cells[size_t(iy) * m.x.count() + ix];
        ++c.count;
        // plotted counts each row that lands in a cell, whether or not it has a value.
        ++d.plotted;
        if (cv < 0) continue;
        const double v = rs.number(r, cv);
        if (!std::isfinite(v)) continue;
        // valued counts the rows with a finite value, and the first such value starts max.
        c.max = c.valued ? std::max(c.max, v) : v;
        c.sum += v;
        ++c.valued;
    }
    Extent ef;
    int filled = 0;
    for (const MapCell& c : m.cells) {
        const double f = c.figure(agg);
        if (std::isnan(f)) continue;
        ef.add(f);
        ++filled;
    }
    // The colour range spans the figures of the filled cells only, for the chosen aggregate.
    m.figureRange = ef.range();
    // A single cell is still drawn: it is what a click on a cell filters the grid down to.
    d.empty = filled == 0;
}

void buildHistogram(const RecordSet& rs, const std::vector<int>& rows, int cx, int bins, ChartData& d) {
    HistogramData& h = d.histogram;
    Extent ex;
    for (int r : rows) {
        const double x = rs.number(r, cx);
        if (std::isfinite(x)) ex.add(x);
    }
    // With fewer than two distinct finite values there is nothing to divide into bins.
    d.empty = !ex.spread();
    if (d.empty) return;
    h.lo = ex.lo;
    // For values 0..10 with 4 bins, the width is 2.5.
    h.width = (ex.hi - ex.lo) / bins;
    if (!(h.width > 0) || !std::isfinite(h.width)) {
        d.empty = true;
        return;
    }
    h.counts.assign(bins, 0);
    for (int r : rows) {
        const int b = h.binOf(rs.number(r, cx));
        if (b < 0) continue;
        ++h.counts[b];
        ++d.plotted;
    }
    // maxCount is the tallest bin; bins is at least 1, so counts is never empty here.
    h.maxCount = *std::max_element(h.counts.begin(), h.counts.end());
}

} // namespace

QString chartKindName(ChartKind kind) {
    return nameOf(kKinds, int(kind));
}

bool chartKindFromName(const QString& name, ChartKind* kind) {
    int v = 0;
    if (!valueOf(kKinds, name, &v)) return false;
    *kind = ChartKind(v);
    return true;
}

QString aggregateName(CellAggregate agg) {
    return nameOf(kAggregates, int(agg));
}

bool aggregateFromName(const QString& name, CellAggregate* agg) {
    int v = 0;
    if (!valueOf(kAggregates, name, &v)) return false;
    *agg = CellAggregate(v);
    return true;
}

// A column qualifies when it is not a blob, a bool or the id column, and its finite numbers
// outnumber or equal its non-empty text cells. For example, 3 numbers beside 3 texts qualify, but
// 2 beside 3 do not.
QStringList numericColumns(const RecordSet& records) {
    QStringList out;
    const int rows = records.rowCount();
    for (int c = 0; c < records.columnCount(); ++c) {
        const RecordColumn& col = records.column(c);
        if (col.isBlob || col.isBool || c == records.idColumn()) continue;
        int numbers = 0, texts = 0;
        for (int r = 0; r < rows; ++r) {
            if (std::isfinite(records.number(r, c)))
                ++numbers;
            else if (records.cellClass(r, c) == CellClass::Text && !records.textView(r, c).isEmpty())
                ++texts;
        }
        if (numbers > 0 && numbers >= texts) out << col.name;
    }
    return out;
}

// Columns starting with "Var_", compared case-insensitively, come first. Each group keeps its
// order.
QStringList inputColumnsFirst(const QStringList& numeric) {
    QStringList inputs, others;
    for (const QString& name : numeric)
        (name.startsWith(QLatin1String("Var_"), Qt::CaseInsensitive) ? inputs : others) << name;
    return inputs + others;
}

namespace {

struct ColumnChoice {
    QStringList inputs, results;
    explicit ColumnChoice(const QStringList& numeric) {
        for (const QString& name : numeric)
            (name.startsWith(QLatin1String("Var_"), Qt::CaseInsensitive) ? inputs : results) << name;
    }
    // Prefers "TotalProfit", then "Profit", then the first non-input column, then the first input.
    // It is empty only when there are no columns at all.
    QString result() const {
        for (const char* name : {"TotalProfit", "Profit"})
            if (results.contains(QLatin1String(name))) return QLatin1String(name);
        return results.value(0, inputs.value(0));
    }
    // The n-th input, else the n-th column that is not `avoid`.
    QString axis(int n, const QString& avoid) const {
        // Past the inputs, it takes position n - inputs.size() in the inputs followed by the
        // results, with `avoid` removed. When that list is too short, `avoid` itself is returned.
        if (n < inputs.size()) return inputs[n];
        QStringList rest = inputs + results;
        rest.removeAll(avoid);
        return rest.value(std::max(0, n - int(inputs.size())), avoid);
    }
};

} // namespace

// A scatter plots the result column against an input. A map colours an x/y grid of two inputs by
// the result. A histogram bins the result.
ChartRequest defaultChartRequest(ChartKind kind, const QStringList& numeric) {
    const ColumnChoice c(numeric);
    ChartRequest r;
    r.kind = kind;
    switch (kind) {
    case ChartKind::Scatter:
        r.y = c.result();
        r.x = c.axis(0, r.y);
        break;
    case ChartKind::Map:
        r.value = c.result();
        r.x = c.axis(0, r.value);
        r.y = c.axis(1, r.value);
        break;
    case ChartKind::Histogram:
        r.x = c.result();
        break;
    }
    return r;
}

void fitChartRequest(ChartRequest& request, const QStringList& numeric) {
    // Names not in the numeric list are replaced by the defaults for the kind. An unknown value
    // column is dropped for a scatter, which then draws without colour, but replaced for a map. A
    // map always ends up with a value name, and bins are clamped to 1..kMaxBins.
    const ChartRequest d = defaultChartRequest(request.kind, numeric);
    if (!numeric.contains(request.x)) request.x = d.x;
    if (!numeric.contains(request.y)) request.y = d.y;
    // A scatter may go without colour; a map needs its value unless it counts.
    if (!request.value.isEmpty() && !numeric.contains(request.value))
        request.value = request.kind == ChartKind::Map ? d.value : QString();
    if (request.kind == ChartKind::Map && request.value.isEmpty()) request.value = d.value;
    request.bins = std::clamp(request.bins, 1, kMaxBins);
}

// A distinct axis needs an exact match, found by binary search. A binned axis rejects values
// outside its first and last edge, estimates the cell, then corrects it against the edges. A value
// on an inner edge belongs to the upper cell, and the largest value to the last cell.
int MapAxis::cellOf(double v) const {
    if (!std::isfinite(v) || values.empty()) return -1;
    if (distinct) {
        const auto it = std::lower_bound(values.begin(), values.end(), v);
        return it != values.end() && *it == v ? int(it - values.begin()) : -1;
    }
    if (v < values.front() || v > values.back()) return -1;
    const int n = count();
    const int cell = int((v - values.front()) / (values.back() - values.front()) * n);
    // The division may land one cell off at an edge; the edges decide.
    int c = std::clamp(cell, 0, n - 1);
    // With count() 4 over the edges 0, 2.5, 5, 7.5, 10: the value 5 estimates cell 2 and stays
    // there, while 10 estimates 4, is clamped to 3, and stays 3.
    while (c > 0 && v < values[c])
        --c;
    while (c < n - 1 && v >= values[c + 1])
        ++c;
    return c;
}

double MapAxis::low(int cell) const {
    return values[cell];
}

double MapAxis::high(int cell) const {
    // On a distinct axis a cell is one value, so its low and high are the same.
    return distinct ? values[cell] : values[cell + 1];
}

QString MapAxis::label(int cell) const {
    if (distinct) return exactText(values[cell]);
    return exactText(low(cell)) + QStringLiteral("..") + exactText(high(cell));
}

// A distinct cell gives "=value"; a binned cell gives "low~high", both numbers in their shortest
// exact form.
QString MapAxis::filterText(int cell) const {
    if (distinct) return QLatin1Char('=') + exactText(values[cell]);
    return exactText(low(cell)) + QLatin1Char('~') + exactText(high(cell));
}

// NaN marks a cell with nothing to show, so building skips it when counting filled cells and
// taking the colour range.
double MapCell::figure(CellAggregate agg) const {
    switch (agg) {
    case CellAggregate::Count:
        return count ? double(count) : kNaN;
    case CellAggregate::Max:
        return valued ? max : kNaN;
    case CellAggregate::Mean:
        return valued ? sum / valued : kNaN;
    }
    return kNaN;
}

// A value on the top edge has pos equal to n and goes to the last bin. With lo 0, width 2.5 and 4
// bins, 10 gives pos 4, which becomes bin 3.
int HistogramData::binOf(double v) const {
    if (!std::isfinite(v) || counts.empty()) return -1;
    const double pos = (v - lo) / width;
    const int n = int(counts.size());
    if (pos < 0 || pos > n + 1e-9) return -1;
    return std::min(int(pos), n - 1);
}

// It adds up the capacities of the vectors only, not the request's strings.
qsizetype ChartData::memoryBytes() const {
    const ScatterData& s = scatter;
    return qsizetype((s.x.capacity() + s.y.capacity() + s.value.capacity()) * sizeof(double) +
                     s.records.capacity() * sizeof(int) +
                     (map.x.values.capacity() + map.y.values.capacity()) * sizeof(double) +
                     map.cells.capacity() * sizeof(MapCell) + histogram.counts.capacity() * sizeof(int));
}

// When x does not resolve or there are no rows, the data keeps its defaults apart from the request
// and rowsInView. A map needs a value column unless it counts, and a counting map gets -1 for the
// value so its cells only count rows.
ChartData buildChart(const RecordSet& records, const std::vector<int>& rows, const ChartRequest& request) {
    ChartData d;
    d.request = request;
    d.request.bins = std::clamp(request.bins, 1, kMaxBins);
    d.rowsInView = int(rows.size());
    const int cx = records.columnIndex(request.x);
    const int cy = records.columnIndex(request.y);
    const int cv = request.value.isEmpty() ? -1 : records.columnIndex(request.value);
    if (cx < 0 || rows.empty()) return d;
    switch (request.kind) {
    case ChartKind::Scatter:
        if (cy >= 0) buildScatter(records, rows, cx, cy, cv, d);
        break;
    case ChartKind::Map:
        if (cy < 0 || (cv < 0 && request.aggregate != CellAggregate::Count)) break;
        buildMap(records, rows, cx, cy, request.aggregate == CellAggregate::Count ? -1 : cv,
                 request.aggregate, d);
        break;
    case ChartKind::Histogram:
        buildHistogram(records, rows, cx, d.request.bins, d);
        break;
    }
    return d;
}

// Returns 0xAARRGGBB with full alpha, and grey for NaN. t is clamped and spread over the four gaps
// between the five stops. For t = 0.5: 2.0 gives i = 2 and f = 0, which is the stop 33, 145, 140,
// or 0xff21918c.
quint32 scaleColour(double t) {
    if (std::isnan(t)) return 0xffb0b0b0u;
    // Stops of a perceptually even scale (dark blue, blue, teal, green, yellow).
    static constexpr std::array<std::array<int, 3>, 5> stops{
        {{68, 1, 84}, {59, 82, 139}, {33, 145, 140}, {94, 201, 98}, {253, 231, 37}}};
    t = std::clamp(t, 0.0, 1.0) * (stops.size() - 1);
    // i stops at 3, so t = 1 reaches the last stop with f = 1 instead of indexing past the end.
    const int i = std::min(int(t), int(stops.size()) - 2);
    const double f = t - i;
    quint32 rgb = 0xff000000u;
    for (int k = 0; k < 3; ++k) {
        const int v = int(std::lround(stops[i][k] + (stops[i + 1][k] - stops[i][k]) * f));
        rgb |= quint32(v) << (16 - 8 * k);
    }
    return rgb;
}

// The result is not clamped; scaleColour clamps it. A flat range puts every value at the middle,
// 0.5.
double scalePosition(double value, const ValueRange& range) {
    if (std::isnan(value)) return kNaN;
    if (!(range.hi > range.lo)) return 0.5;
    return (value - range.lo) / (range.hi - range.lo);
}

// Finds the nearest point within `radius` pixels. Because of <=, a tie goes to the later point,
// and -1 means no point is that close.
int scatterPointAt(const ScatterData& s, const AxisMap& xMap, const AxisMap& yMap, double px, double py,
                   double radius) {
    int best = -1;
    double bestDistance = radius * radius;
    for (size_t i = 0; i < s.records.size(); ++i) {
        const double dx = xMap.toPixel(s.x[i]) - px, dy = yMap.toPixel(s.y[i]) - py;
        const double d = dx * dx + dy * dy;
        if (d <= bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

// A linear search: -1 when the record was not plotted.
int scatterIndexOf(const ScatterData& s, int record) {
    const auto it = std::find(s.records.begin(), s.records.end(), record);
    return it == s.records.end() ? -1 : int(it - s.records.begin());
}

bool mapCellAt(const MapData& m, const AxisMap& xMap, const AxisMap& yMap, double px, double py, int* cx,
               int* cy) {
    // The maps here run in cell units, not data values. An x of 2.7 falls in cell 2, and anything
    // below 0 or at or past count() misses.
    const double x = xMap.toValue(px), y = yMap.toValue(py);
    if (!(x >= 0 && y >= 0 && x < m.x.count() && y < m.y.count())) return false;
    *cx = int(x);
    *cy = int(y);
    return true;
}

// Empty data gives the default highlight. A scatter finds the current record's point and the
// points whose mark column is true. A map sets both current cell indexes or neither. A histogram
// takes the current value, NaN when missing.
ChartHighlight chartHighlight(const ChartData& d, const RecordSet& records, int currentRecord,
                              const QString& markColumn) {
    ChartHighlight h;
    if (d.empty) return h;
    const int cx = records.columnIndex(d.request.x), cy = records.columnIndex(d.request.y);
    const bool current = currentRecord >= 0 && currentRecord < records.rowCount();
    switch (d.request.kind) {
    case ChartKind::Scatter: {
        if (current) h.currentPoint = scatterIndexOf(d.scatter, currentRecord);
        const int mark = records.columnIndex(markColumn);
        if (mark < 0) break;
        for (size_t i = 0; i < d.scatter.records.size(); ++i)
            if (records.boolValue(d.scatter.records[i], mark)) h.markedPoints.push_back(int(i));
        break;
    }
    case ChartKind::Map:
        if (!current || cx < 0 || cy < 0) break;
        h.currentCellX = d.map.x.cellOf(records.number(currentRecord, cx));
        h.currentCellY = d.map.y.cellOf(records.number(currentRecord, cy));
        if (h.currentCellX < 0 || h.currentCellY < 0) h.currentCellX = h.currentCellY = -1;
        break;
    case ChartKind::Histogram:
        if (current && cx >= 0) h.currentValue = finiteOr(records.number(currentRecord, cx));
        break;
    }
    return h;
}

} // namespace qvx
