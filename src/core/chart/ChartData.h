#pragma once
// What a chart of the rows in view shows, computed from the record set: the numeric columns a
// user may choose, the points of a scatter, the cells of an optimization map aggregated per
// (X, Y) cell, the bins of a histogram, the colour of a value, and which record or cell lies
// under a pixel. The window, the command line and the bench draw from the same data.

#include "core/chart/ChartAxis.h"
#include "core/table/RecordSet.h"

#include <QStringList>

#include <limits>
#include <vector>

namespace qvx {

enum class ChartKind { Scatter, Map, Histogram };
enum class CellAggregate { Max, Mean, Count };

// "scatter", "map", "histogram" and "max", "mean", "count": the stored and command-line names.
QString chartKindName(ChartKind kind);
bool chartKindFromName(const QString& name, ChartKind* kind);
QString aggregateName(CellAggregate agg);
bool aggregateFromName(const QString& name, CellAggregate* agg);

struct ChartRequest {
    ChartKind kind = ChartKind::Scatter;
    QString x;
    QString y;     // scatter and map
    QString value; // scatter: colour (may be empty); map: the aggregated column (count needs none)
    CellAggregate aggregate = CellAggregate::Max;
    int bins = 20; // histogram, 1..kMaxBins
};
constexpr int kMaxBins = 500;

// The columns a chart can use: numbers in at least one row and no more texts than numbers
// (blob, boolean and `id` columns left out), in the record set's column order.
QStringList numericColumns(const RecordSet& records);
// The inputs among them (`Var_...`) first, then the others: the usual axes of a map.
QStringList inputColumnsFirst(const QStringList& numeric);

// The request a chart kind starts with: inputs (`Var_...`) on the axes where it has them, the
// profit (TotalProfit, else Profit, else the first other column) as the result. A request whose
// columns are not among `numeric` gets them replaced the same way; the rest is kept.
ChartRequest defaultChartRequest(ChartKind kind, const QStringList& numeric);
void fitChartRequest(ChartRequest& request, const QStringList& numeric);

struct ScatterData {
    // One entry per row in view with a finite X and Y, in view order (later ones drawn on top).
    std::vector<double> x, y;
    std::vector<double> value; // empty without a colour column; NaN where the row has none
    std::vector<int> records;
    ValueRange xRange, yRange, valueRange;
    bool hasValueRange = false;
};

// One axis of the map: each distinct value its own cell when there are few (an optimization's
// input grid), else equal bins over the range.
struct MapAxis {
    bool distinct = true;
    std::vector<double> values; // distinct: the sorted values; bins: the count+1 edges
    int count() const { return distinct ? int(values.size()) : std::max(0, int(values.size()) - 1); }
    int cellOf(double v) const; // -1 when outside or not finite
    double low(int cell) const;
    double high(int cell) const;
    QString label(int cell) const;
    // The filter cell text that keeps the rows of this cell ("=5" or "1.5~2.5").
    QString filterText(int cell) const;
};
constexpr int kMapMaxDistinct = 60; // more distinct values than this are binned
constexpr int kMapBins = 40;

struct MapCell {
    int count = 0;  // rows in the cell
    int valued = 0; // of them with a finite value
    double max = 0;
    double sum = 0;
    // The cell's figure under `agg`; NaN when it has no value to show.
    double figure(CellAggregate agg) const;
};

struct MapData {
    MapAxis x, y;
    std::vector<MapCell> cells; // x.count() * y.count(), row by row from the lowest Y
    ValueRange figureRange;
    const MapCell& at(int cx, int cy) const { return cells[size_t(cy) * x.count() + cx]; }
};

struct HistogramData {
    double lo = 0, width = 1;
    std::vector<int> counts;
    int maxCount = 0;
    int binOf(double v) const; // -1 when outside or not finite
};

struct ChartData {
    ChartRequest request;
    bool empty = true; // nothing to draw: fewer than two distinct values on a drawn axis
    int rowsInView = 0;
    int plotted = 0; // rows that made it into the chart
    ScatterData scatter;
    MapData map;
    HistogramData histogram;
    qsizetype memoryBytes() const;
};

// Builds the chart of `rows` (record indexes in view order). Unknown columns, texts, NaN and
// infinities leave rows out; never throws.
ChartData buildChart(const RecordSet& records, const std::vector<int>& rows, const ChartRequest& request);

// A colour for t in 0..1 (clamped) on the chart's scale, dark blue through green to yellow, as
// 0xAARRGGBB; NaN gives grey.
quint32 scaleColour(double t);
// t of a value inside a range (0.5 for an empty range, NaN for NaN).
double scalePosition(double value, const ValueRange& range);

// The scatter point nearest to the pixel (px, py) within `radius` pixels, the one drawn last on a
// tie; -1 when none. Returns the index into the scatter's arrays.
int scatterPointAt(const ScatterData& s, const AxisMap& xMap, const AxisMap& yMap, double px, double py,
                   double radius);
// The index of a record among the scatter's points, -1 when it is not plotted.
int scatterIndexOf(const ScatterData& s, int record);

} // namespace qvx

namespace qvx {
// What stands out over a chart: the current record and the marked ones.
struct ChartHighlight {
    int currentPoint = -1;                    // scatter: index of the current record's point
    std::vector<int> markedPoints;            // scatter: indexes of the marked records' points
    int currentCellX = -1, currentCellY = -1; // map: the current record's cell
    double currentValue = std::numeric_limits<double>::quiet_NaN(); // histogram: its value
    int hoverCellX = -1, hoverCellY = -1;                           // map: the cell under the mouse
};
// The highlights of `currentRecord` (-1: none) and of the records whose boolean `markColumn` is on.
ChartHighlight chartHighlight(const ChartData& d, const RecordSet& records, int currentRecord,
                              const QString& markColumn = QStringLiteral("Selected"));

// The map cell under a pixel; the axis maps run over cell positions (cell i spans i..i+1).
// False when the pixel is outside every cell.
bool mapCellAt(const MapData& m, const AxisMap& xMap, const AxisMap& yMap, double px, double py, int* cx,
               int* cy);
} // namespace qvx
