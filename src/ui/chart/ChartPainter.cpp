/*
 * Renders ChartData into a 32-bit image in two layers. drawChart fills the background, works out
 * axis ranges and margins, then draws the grid, the data, the axes, the labels and any colour
 * scale. It returns a ChartFrame holding the plot rectangle and the two axis mappings.
 * drawHighlights then draws the current, marked and hovered marks through that same frame, so it
 * needs the frame drawChart made for the same data and image size. Scatter dots are written
 * straight into pixels; map cells, bars and everything else go through QPainter.
 */
#include "ui/chart/ChartPainter.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qvx {

namespace {

const QColor kBackground(255, 255, 255);
const QColor kPlotBackground(250, 250, 252);
const QColor kGridLine(225, 228, 235);
const QColor kAxis(90, 90, 90);
const QColor kText(40, 40, 40);
const QColor kEmptyCell(238, 238, 242);
const QColor kBar(70, 110, 180);
const QColor kCurrent(220, 30, 30);
const QColor kMarked(240, 130, 0);
constexpr quint32 kPoint = 0xff2a5fb0u;

// A tick already mapped to its pixel position on the axis, with its label.
struct Tick {
    double pixel;
    QString label;
};

// Ticks of a value axis as pixels and labels.
std::vector<Tick> valueTicks(const AxisMap& m, double lo, double hi, int most) {
    std::vector<Tick> out;
    for (const AxisTick& t : numberTicks(lo, hi, most).ticks)
        out.push_back({m.toPixel(t.value), t.label});
    return out;
}

// Labels of a map axis: every distinct value at its cell's centre (thinned to fit), or value
// ticks across the bins.
std::vector<Tick> mapTicks(const MapAxis& axis, const AxisMap& m, int room, int labelSize) {
    std::vector<Tick> out;
    const int n = axis.count();
    if (n == 0) return out;
    // The axis is a run of bins. A tick value is scaled into cell units: with lo 0, hi 100 and 20
    // cells, the value 50 lands at cell position 10.
    if (!axis.distinct) {
        const double lo = axis.values.front(), hi = axis.values.back();
        for (const AxisTick& t : numberTicks(lo, hi, std::max(2, room / std::max(1, labelSize))).ticks)
            out.push_back({m.toPixel((t.value - lo) / (hi - lo) * n), t.label});
        return out;
    }
    // Shows every label that fits. With 50 cells, labels 30 pixels wide and 600 pixels of room,
    // every = ceil(2.5) = 3, so every third label is drawn. A labelSize of 0 keeps all of them.
    const int every = std::max(1, int(std::ceil(double(n) * labelSize / std::max(1, room))));
    for (int i = 0; i < n; i += every)
        out.push_back({m.toPixel(i + 0.5), axis.label(i)});
    return out;
}

int widest(const QFontMetrics& fm, const std::vector<Tick>& ticks) {
    int w = 0;
    for (const Tick& t : ticks)
        w = std::max(w, fm.horizontalAdvance(t.label));
    return w;
}

// A dot of five pixels across, rounded at the corners, written straight into the image.
void stamp(QImage& image, const QRect& clip, int x, int y, quint32 colour) {
    // Half-widths for rows -2..2 give widths of 3, 5, 5, 5 and 3 pixels, which cuts off the
    // corners.
    static constexpr int half[5] = {1, 2, 2, 2, 1};
    for (int dy = -2; dy <= 2; ++dy) {
        const int yy = y + dy;
        // Rows and columns outside clip are skipped, so dots never reach outside the plot or the
        // image. Reading scanLine as quint32 assumes the 32-bit formats that drawChart guarantees.
        if (yy < clip.top() || yy > clip.bottom()) continue;
        auto* line = reinterpret_cast<quint32*>(image.scanLine(yy));
        const int from = std::max(clip.left(), x - half[dy + 2]),
                  to = std::min(clip.right(), x + half[dy + 2]);
        for (int xx = from; xx <= to; ++xx)
            line[xx] = colour;
    }
}

void drawColourScale(QPainter& p, const QRect& bar, const ValueRange& range, const QFontMetrics& fm) {
    for (int y = bar.top(); y <= bar.bottom(); ++y) {
        // t runs from 1 at the top row down to 0 at the bottom. With a height of 101, the top row
        // gives 1 and top+100 gives 0; max(1, …) keeps a one-pixel bar from dividing by zero.
        const double t = 1.0 - double(y - bar.top()) / std::max(1, bar.height() - 1);
        p.setPen(QColor::fromRgb(scaleColour(t)));
        p.drawLine(bar.left(), y, bar.right(), y);
    }
    p.setPen(kAxis);
    p.setBrush(Qt::NoBrush);
    p.drawRect(bar.adjusted(0, 0, -1, -1));
    // lo maps to the bottom pixel and hi to the top, so larger values sit higher.
    const AxisMap m{range.lo, range.hi, double(bar.bottom()), double(bar.top())};
    p.setPen(kText);
    for (const Tick& t : valueTicks(m, range.lo, range.hi, std::max(2, bar.height() / (fm.height() * 2))))
        p.drawText(QPointF(bar.right() + 4, t.pixel + fm.ascent() / 2.0 - 1), t.label);
}

QString aggregateText(const ChartTexts& texts, CellAggregate agg) {
    switch (agg) {
    case CellAggregate::Max:
        return texts.max;
    case CellAggregate::Mean:
        return texts.mean;
    case CellAggregate::Count:
        return texts.count;
    }
    return {};
}

} // namespace

ChartFrame drawChart(QImage& image, const ChartData& d, const ChartTexts& texts) {
    // stamp writes whole 32-bit pixels, so any other format is converted first.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_RGB32);
    image.fill(kBackground);
    ChartFrame frame;
    QPainter p(&image);
    const QFontMetrics fm = p.fontMetrics();
    const QRect all = image.rect();
    // Empty data, or an image smaller than 80×60, shows only the empty text. frame.valid stays
    // false, so highlights and hit-tests do nothing.
    if (d.empty || all.width() < 80 || all.height() < 60) {
        p.setPen(kText);
        p.drawText(all, Qt::AlignCenter | Qt::TextWordWrap, texts.empty);
        return frame;
    }
    const ChartKind kind = d.request.kind;
    const int line = fm.height();

    // The colour scale and its title, when the chart has one.
    bool scale = false;
    ValueRange scaleRange;
    QString scaleTitle;
    // A scatter chart gets a colour scale only when its colour column has a value range; a map
    // always has one.
    if (kind == ChartKind::Scatter && d.scatter.hasValueRange) {
        scale = true;
        scaleRange = axisRange(d.scatter.valueRange.lo, d.scatter.valueRange.hi);
        scaleTitle = d.request.value;
    } else if (kind == ChartKind::Map) {
        scale = true;
        scaleRange = d.map.figureRange;
        scaleTitle = d.request.aggregate == CellAggregate::Count
                         ? texts.count
                         : d.request.value + QStringLiteral(", ") + aggregateText(texts, d.request.aggregate);
    }
    int scaleLabels = 0;
    // The widest scale label sets the room kept at the right for the colour bar.
    if (scale)
        for (const AxisTick& t : numberTicks(scaleRange.lo, scaleRange.hi, 10).ticks)
            scaleLabels = std::max(scaleLabels, fm.horizontalAdvance(t.label));

    // The value ranges of the axes.
    double xlo = 0, xhi = 1, ylo = 0, yhi = 1;
    switch (kind) {
    case ChartKind::Scatter: {
        const ValueRange xr = d.scatter.xRange, yr = d.scatter.yRange;
        // Each axis is padded by 3% of its span so extreme points do not sit on the border: x
        // 0..100 becomes -3..103.
        const double px = (xr.hi - xr.lo) * 0.03, py = (yr.hi - yr.lo) * 0.03;
        xlo = xr.lo - px, xhi = xr.hi + px, ylo = yr.lo - py, yhi = yr.hi + py;
        break;
    }
    case ChartKind::Map:
        // Map axes run over cell positions from 0 to the cell count, with at least one cell.
        xhi = std::max(1, d.map.x.count());
        yhi = std::max(1, d.map.y.count());
        break;
    case ChartKind::Histogram:
        xlo = d.histogram.lo;
        xhi = d.histogram.lo + d.histogram.width * double(d.histogram.counts.size());
        // The y axis gets 5% headroom above the tallest bar, and reaches at least 1 so an
        // all-empty histogram still has a range.
        yhi = std::max(1.0, d.histogram.maxCount * 1.05);
        break;
    }

    // Margins: Y labels need their width, which needs the Y ticks, which need the plot height.
    const int top = line + 8;
    const int bottom = 2 * line + 12;
    const int right = scale ? 12 + 14 + 6 + scaleLabels + 8 : 14;
    // The width stays 0 until the Y labels have been measured. The plot is kept at least 10 pixels
    // tall.
    QRect plot(0, top, 0, std::max(10, all.height() - top - bottom));
    frame.y = {ylo, yhi, double(plot.bottom()), double(plot.top())};
    std::vector<Tick> yTicks =
        kind == ChartKind::Map ? mapTicks(d.map.y, frame.y, plot.height(), line + 4)
                               : valueTicks(frame.y, ylo, yhi, std::max(2, plot.height() / (line * 2 + 8)));
    if (kind == ChartKind::Histogram) // counts are whole numbers
        std::erase_if(yTicks, [&](const Tick& t) { return t.label.contains(QLatin1Char('.')); });
    // The left margin holds padding, the rotated Y title, a gap, the widest Y label and another
    // gap.
    const int left = 8 + line + 6 + widest(fm, yTicks) + 6;
    plot.setLeft(left);
    plot.setRight(std::max(left + 10, all.width() - right - 1));
    frame.plot = plot;
    frame.x = {xlo, xhi, double(plot.left()), double(plot.right())};
    // Room per X label is estimated from the width of a sample number plus 24 pixels. Maps pass 0,
    // so the first pass keeps every distinct label before they are measured.
    const int xLabel = kind == ChartKind::Map ? 0 : fm.horizontalAdvance(QStringLiteral("-0000.00")) + 24;
    std::vector<Tick> xTicks =
        kind == ChartKind::Map
            ? mapTicks(d.map.x, frame.x, plot.width(), 0)
            : valueTicks(frame.x, xlo, xhi, std::max(2, plot.width() / std::max(1, xLabel)));
    if (kind == ChartKind::Map && d.map.x.distinct) {
        // Thin distinct labels by their real widths.
        const int w = widest(fm, xTicks) + 12;
        xTicks = mapTicks(d.map.x, frame.x, plot.width(), w);
    }
    frame.valid = true;

    // Plot background and grid.
    p.fillRect(plot, kPlotBackground);
    p.setPen(kGridLine);
    // Map cells cover the whole plot, so only the other kinds get grid lines.
    if (kind != ChartKind::Map) {
        for (const Tick& t : xTicks)
            p.drawLine(QPointF(t.pixel, plot.top()), QPointF(t.pixel, plot.bottom()));
        for (const Tick& t : yTicks)
            p.drawLine(QPointF(plot.left(), t.pixel), QPointF(plot.right(), t.pixel));
    }

    // The data.
    switch (kind) {
    case ChartKind::Scatter: {
        // The painter is ended while pixels are written directly and begun again afterwards for
        // the axes and labels.
        p.end();
        const ScatterData& s = d.scatter;
        const bool coloured = !s.value.empty();
        for (size_t i = 0; i < s.records.size(); ++i) {
            // A point's colour comes from its value's position on the scale range, or is the fixed
            // point colour when there is no colour column.
            const quint32 c = coloured ? scaleColour(scalePosition(s.value[i], scaleRange)) : kPoint;
            stamp(image, plot, int(std::lround(frame.x.toPixel(s.x[i]))),
                  int(std::lround(frame.y.toPixel(s.y[i]))), c);
        }
        p.begin(&image);
        break;
    }
    case ChartKind::Map: {
        const MapData& m = d.map;
        // Cells are inset by half a pixel only when each is more than 6 pixels wide and tall;
        // smaller cells would vanish.
        const bool gaps =
            plot.width() / std::max(1, m.x.count()) > 6 && plot.height() / std::max(1, m.y.count()) > 6;
        for (int cy = 0; cy < m.y.count(); ++cy)
            for (int cx = 0; cx < m.x.count(); ++cx) {
                const double f = m.at(cx, cy).figure(d.request.aggregate);
                // Row cy spans positions cy to cy+1. The upper edge, cy+1, gives the smaller pixel
                // y, so it is the top-left corner.
                const QRectF cell(QPointF(frame.x.toPixel(cx), frame.y.toPixel(cy + 1)),
                                  QPointF(frame.x.toPixel(cx + 1), frame.y.toPixel(cy)));
                // A NaN figure marks a cell with nothing to show, and it is drawn in the empty
                // colour.
                const QColor colour = std::isnan(f)
                                          ? kEmptyCell
                                          : QColor::fromRgb(scaleColour(scalePosition(f, m.figureRange)));
                p.fillRect(gaps ? cell.adjusted(0.5, 0.5, -0.5, -0.5) : cell, colour);
            }
        break;
    }
    case ChartKind::Histogram: {
        const HistogramData& h = d.histogram;
        const bool gaps = plot.width() / std::max<size_t>(1, h.counts.size()) > 4;
        for (size_t b = 0; b < h.counts.size(); ++b) {
            // Empty bins draw nothing; each remaining bar runs from its count down to 0.
            if (!h.counts[b]) continue;
            const double x0 = frame.x.toPixel(h.lo + h.width * b),
                         x1 = frame.x.toPixel(h.lo + h.width * (b + 1));
            const QRectF bar(QPointF(x0, frame.y.toPixel(h.counts[b])), QPointF(x1, frame.y.toPixel(0)));
            p.fillRect(gaps ? bar.adjusted(0.5, 0, -0.5, 0) : bar, kBar);
        }
        break;
    }
    }

    // Axes, labels and titles.
    p.setPen(kAxis);
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot);
    p.setPen(kText);
    for (const Tick& t : xTicks) {
        const int w = fm.horizontalAdvance(t.label);
        // Each label is centred on its tick but clamped so it stays inside the image.
        const double x = std::clamp(t.pixel - w / 2.0, 0.0, double(all.width() - w));
        p.drawText(QPointF(x, plot.bottom() + 4 + fm.ascent()), t.label);
    }
    for (const Tick& t : yTicks)
        p.drawText(QPointF(plot.left() - 6 - fm.horizontalAdvance(t.label), t.pixel + fm.ascent() / 2.0 - 1),
                   t.label);
    const QString xTitle = d.request.x;
    const QString yTitle = kind == ChartKind::Histogram ? texts.count : d.request.y;
    p.drawText(QRect(plot.left(), all.height() - line - 4, plot.width(), line), Qt::AlignHCenter, xTitle);
    p.save();
    // The Y title is drawn rotated a quarter turn, centred on the plot's middle, six pixels from
    // the left edge.
    p.translate(6, plot.center().y());
    p.rotate(-90);
    p.drawText(QRect(-plot.height() / 2, 0, plot.height(), line), Qt::AlignHCenter, yTitle);
    p.restore();
    if (scale) {
        // The bar sits 12 pixels right of the plot and is 14 wide, which matches the right margin
        // worked out above.
        const QRect bar(plot.right() + 12, plot.top(), 14, plot.height());
        drawColourScale(p, bar, scaleRange, fm);
        p.setPen(kText);
        p.drawText(QRect(0, 2, all.width() - 6, line), Qt::AlignRight, scaleTitle);
    }
    return frame;
}

void drawHighlights(QPainter& p, const ChartFrame& frame, const ChartData& d, const ChartHighlight& h) {
    if (!frame.valid || d.empty) return;
    p.save();
    // Drawing is clipped to the plot plus 8 pixels, so rings on the edge still show whole.
    p.setClipRect(frame.plot.adjusted(-8, -8, 8, 8));
    p.setBrush(Qt::NoBrush);
    switch (d.request.kind) {
    case ChartKind::Scatter: {
        const ScatterData& s = d.scatter;
        // Two one-pixel squares rather than a wide pen: the fast path, for many thousands of marks.
        p.setPen(QPen(kMarked, 1));
        std::vector<QRect> rings;
        rings.reserve(h.markedPoints.size() * 2);
        for (int i : h.markedPoints) {
            const QPoint c(int(std::lround(frame.x.toPixel(s.x[i]))),
                           int(std::lround(frame.y.toPixel(s.y[i]))));
            // Two nested squares, 8 and 10 pixels across, give a two-pixel ring.
            rings.emplace_back(c.x() - 4, c.y() - 4, 8, 8);
            rings.emplace_back(c.x() - 5, c.y() - 5, 10, 10);
        }
        p.drawRects(rings.data(), int(rings.size()));
        if (h.currentPoint >= 0) {
            p.setRenderHint(QPainter::Antialiasing);
            const QPointF c(frame.x.toPixel(s.x[h.currentPoint]), frame.y.toPixel(s.y[h.currentPoint]));
            // A white 4-pixel circle under the red 2-pixel one keeps the current point visible
            // over any colour.
            p.setPen(QPen(Qt::white, 4));
            p.drawEllipse(c, 7, 7);
            p.setPen(QPen(kCurrent, 2));
            p.drawEllipse(c, 7, 7);
        }
        break;
    }
    case ChartKind::Map: {
        auto cellRect = [&](int cx, int cy) {
            return QRectF(QPointF(frame.x.toPixel(cx), frame.y.toPixel(cy + 1)),
                          QPointF(frame.x.toPixel(cx + 1), frame.y.toPixel(cy)));
        };
        // The hovered cell gets a thin black outline; the current cell gets a red one inset by a
        // pixel so both can show at once.
        if (h.hoverCellX >= 0) {
            p.setPen(QPen(Qt::black, 1));
            p.drawRect(cellRect(h.hoverCellX, h.hoverCellY));
        }
        if (h.currentCellX >= 0) {
            p.setPen(QPen(kCurrent, 2));
            p.drawRect(cellRect(h.currentCellX, h.currentCellY).adjusted(1, 1, -1, -1));
        }
        break;
    }
    case ChartKind::Histogram:
        // The current value's line is drawn only when the value is finite.
        if (std::isfinite(h.currentValue)) {
            const double x = frame.x.toPixel(h.currentValue);
            p.setPen(QPen(kCurrent, 2));
            p.drawLine(QPointF(x, frame.plot.top()), QPointF(x, frame.plot.bottom()));
        }
        break;
    }
    p.restore();
}

QImage chartImage(const QSize& size, const ChartData& d, const ChartTexts& texts, const ChartHighlight& h) {
    // Starting in RGB32 spares drawChart a conversion.
    QImage image(size, QImage::Format_RGB32);
    const ChartFrame frame = drawChart(image, d, texts);
    QPainter p(&image);
    drawHighlights(p, frame, d, h);
    return image;
}

} // namespace qvx
