/*
 * Draws balance curves and lets the mouse move along the time axis. paintCurvePlot paints a
 * CurvePlot into any rectangle: it frames the plot area inside fixed margins, fits the value axis
 * to the points in view and the deposit line, draws ticks, curves thinned per pixel column by
 * visiblePolyline, and a legend. BalanceCurveView holds one plot and the time range in view, m_x0
 * to m_x1, which the wheel, a drag and a double click change within the full range of the curves
 * found by fullRange; each change repaints through paintCurvePlot. Each series' points are
 * expected in ascending time, since ranges read only a series' first and last point and the
 * visible part is found by binary search.
 */
#include "ui/reports/BalanceCurveView.h"

#include "core/chart/ChartAxis.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qvx {

namespace {

// Margins around the plot area: 72 pixels on the left for the value labels, 22 at the bottom for
// the time labels.
constexpr int kLeft = 72, kRight = 12, kTop = 8, kBottom = 22;

QRect plotRectIn(const QRect& area) {
    return area.adjusted(kLeft, kTop, -kRight, -kBottom);
}

// The visible part of a curve reduced to at most four points per pixel column.
QPolygonF visiblePolyline(const std::vector<QPointF>& points, double x0, double x1, const AxisMap& xMap) {
    QPolygonF line;
    if (points.empty()) return line;
    auto lower = std::lower_bound(points.begin(), points.end(), x0,
                                  [](const QPointF& p, double x) { return p.x() < x; });
    auto upper = std::upper_bound(points.begin(), points.end(), x1,
                                  [](double x, const QPointF& p) { return x < p.x(); });
    // One point more on each side, so the segments crossing the left and right edges are drawn;
    // the clip rectangle cuts what lies outside.
    if (lower != points.begin()) --lower; // the segments entering and leaving the view
    if (upper != points.end()) ++upper;
    // INT_MIN means no column yet, so the first flush does nothing.
    int column = INT_MIN;
    QPointF first, low, high, last;
    // Emits the column's first point, then its lowest and highest values in the order they occur
    // in x, then its last point, each only when it differs from the point before. For pixel x
    // 10.2, 10.5, 10.8 with values 5, 1, 9 this gives (10.2, 5), (10.5, 1), (10.8, 9); the last
    // point equals the highest and is not repeated.
    auto flush = [&] {
        if (column == INT_MIN) return;
        line.append(first);
        if (low.x() <= high.x()) {
            if (low != first) line.append(low);
            if (high != low) line.append(high);
        } else {
            if (high != first) line.append(high);
            if (low != high) line.append(low);
        }
        if (last != line.back()) line.append(last);
    };
    for (auto it = lower; it != upper; ++it) {
        // Only x is mapped to pixels here; y stays a value and the caller maps it.
        const QPointF p(xMap.toPixel(it->x()), it->y());
        // floor puts pixel x 10.1 and 10.9 in column 10, and -0.5 in column -1 rather than 0.
        const int c = int(std::floor(p.x()));
        if (c != column) {
            flush();
            column = c;
            first = low = high = last = p;
            continue;
        }
        if (p.y() < low.y()) low = p;
        if (p.y() > high.y()) high = p;
        last = p;
    }
    flush();
    return line;
}

} // namespace

// Every series is empty: only the message is drawn, centred in the frame.
void paintCurvePlot(QPainter& painter, const QRect& area, const CurvePlot& plot, double x0, double x1) {
    painter.fillRect(area, Qt::white);
    const QRect r = plotRectIn(area);
    if (r.width() < 10 || r.height() < 10) return;
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    bool any = false;
    double fx0 = 0, fx1 = 0;
    for (const CurveSeries& s : plot.series) {
        if (s.points.empty()) continue;
        fx0 = any ? std::min(fx0, s.points.front().x()) : s.points.front().x();
        fx1 = any ? std::max(fx1, s.points.back().x()) : s.points.back().x();
        any = true;
    }
    if (!any) {
        painter.setPen(Qt::darkGray);
        painter.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, plot.message);
        return;
    }
    // Also catches NaN; the full range of all series replaces a missing or empty view range.
    if (!(x0 < x1)) {
        x0 = fx0;
        x1 = fx1;
    }
    // 43200 seconds on each side.
    if (!(x0 < x1)) { // one point in time: a day around it
        x0 -= 43200;
        x1 += 43200;
    }

    // The value range of what is in view, the deposit line included.
    double y0 = plot.hasBaseline ? plot.baseline : INFINITY,
           y1 = plot.hasBaseline ? plot.baseline : -INFINITY;
    // Only points inside the time range count, so zooming in fits the value axis to what is shown;
    // the deposit line stays in range even when no point comes near it.
    for (const CurveSeries& s : plot.series)
        for (const QPointF& p : s.points)
            if (p.x() >= x0 && p.x() <= x1) {
                y0 = std::min(y0, p.y());
                y1 = std::max(y1, p.y());
            }
    const ValueRange range = axisRange(y0, y1);
    // Five percent of the range on each side: a range of 1000 to 2000 gives an axis from 950 to
    // 2050.
    const double pad = (range.hi - range.lo) * 0.05;
    // Low values map to the bottom edge and high values to the top.
    const AxisMap yMap{range.lo - pad, range.hi + pad, double(r.bottom()), double(r.top())};
    const AxisMap xMap{x0, x1, double(r.left()), double(r.right())};
    auto py = [&](double y) { return yMap.toPixel(y); };

    const QFontMetrics fm = painter.fontMetrics();
    // The count passed grows by one per 40 pixels of height with at least 2, and by one per 90
    // pixels of width for the time axis.
    for (const AxisTick& tick : numberTicks(yMap.v0, yMap.v1, std::max(2, r.height() / 40)).ticks) {
        const double y = py(tick.value);
        painter.setPen(QColor(232, 232, 232));
        painter.drawLine(QPointF(r.left() + 1, y), QPointF(r.right() - 1, y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), y - fm.height() / 2.0, kLeft - 4, fm.height()),
                         Qt::AlignRight | Qt::AlignVCenter, tick.label + plot.unit);
    }
    for (const AxisTick& tick : timeTicks(x0, x1, std::max(1, r.width() / 90)).ticks) {
        const double x = xMap.toPixel(tick.value);
        painter.setPen(QColor(232, 232, 232));
        painter.drawLine(QPointF(x, r.top() + 1), QPointF(x, r.bottom() - 1));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x - 50, r.bottom() + 3, 100, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                         tick.label);
    }

    painter.save();
    // Clipped one pixel inside the frame, so curves and the deposit line do not draw over it; save
    // and restore keep the clip and pens from reaching the legend.
    painter.setClipRect(r.adjusted(1, 1, -1, -1));
    if (plot.hasBaseline) {
        QPen dashed(QColor(90, 90, 90), 1, Qt::DashLine);
        painter.setPen(dashed);
        painter.drawLine(QPointF(r.left(), py(plot.baseline)), QPointF(r.right(), py(plot.baseline)));
    }
    for (const CurveSeries& s : plot.series) {
        QPolygonF line = visiblePolyline(s.points, x0, x1, xMap);
        for (QPointF& p : line)
            p.setY(py(p.y()));
        // A cosmetic pen without antialiasing takes the raster engine's line path; an antialiased
        // wide pen is stroked as an outline, fifty times slower on a long curve.
        QPen pen(s.color, 2);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawPolyline(line);
    }
    painter.restore();

    // The legend box is as wide as the widest label plus room for an 18-pixel colour sample, with
    // one row per series.
    if (plot.series.size() > 1) {
        int widest = 0;
        for (const CurveSeries& s : plot.series)
            widest = std::max(widest, fm.horizontalAdvance(s.label));
        const int rowHeight = fm.height() + 2;
        const QRect box(r.left() + 6, r.top() + 6, widest + 34, rowHeight * int(plot.series.size()) + 6);
        painter.fillRect(box, QColor(255, 255, 255, 230));
        painter.setPen(QColor(160, 160, 160));
        painter.drawRect(box);
        int y = box.top() + 3;
        for (const CurveSeries& s : plot.series) {
            painter.setPen(QPen(s.color, 3));
            painter.drawLine(box.left() + 5, y + rowHeight / 2, box.left() + 23, y + rowHeight / 2);
            painter.setPen(Qt::black);
            painter.drawText(QRect(box.left() + 28, y, widest + 4, rowHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, s.label);
            y += rowHeight;
        }
    }
}

BalanceCurveView::BalanceCurveView(QWidget* parent)
    : QWidget(parent) {
    // Ignored lets the layout give the view any size; without mouse tracking, move events come
    // only while a button is held, which is all the drag needs.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setMouseTracking(false);
}

void BalanceCurveView::setPlot(CurvePlot plot) {
    // The view resets to the whole new plot.
    m_plot = std::move(plot);
    showAll();
}

// The first and last point of each series, which hold its earliest and latest time; 0 and 0 when
// no series has points, which stops the wheel and lets paintCurvePlot choose its own range.
void BalanceCurveView::fullRange(double& x0, double& x1) const {
    x0 = x1 = 0;
    bool any = false;
    for (const CurveSeries& s : m_plot.series) {
        if (s.points.empty()) continue;
        x0 = any ? std::min(x0, s.points.front().x()) : s.points.front().x();
        x1 = any ? std::max(x1, s.points.back().x()) : s.points.back().x();
        any = true;
    }
}

void BalanceCurveView::showAll() {
    fullRange(m_x0, m_x1);
    update();
}

QRect BalanceCurveView::plotArea() const {
    return plotRectIn(rect());
}

void BalanceCurveView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintCurvePlot(p, rect(), m_plot, m_x0, m_x1);
}

void BalanceCurveView::wheelEvent(QWheelEvent* event) {
    const QRect r = plotArea();
    if (!(m_x0 < m_x1) || r.width() <= 0) return;
    // One wheel notch is 120 units, and fine-step wheels give fractions.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0) return;
    // Wheel forward: closer, around the time under the pointer.
    const AxisMap map = AxisMap{m_x0, m_x1, double(r.left()), double(r.right())}.zoomed(
        event->position().x(), std::pow(1.25, steps));
    double f0, f1;
    fullRange(f0, f1);
    // Zooming closer than an hour is ignored and leaves the view as it was.
    if (map.v1 - map.v0 < 3600) return; // an hour is as close as it goes
    // A span as wide as the curves, or wider, snaps to exactly the full range; otherwise the new
    // range is cut to the curves' ends.
    const bool all = map.v1 - map.v0 >= f1 - f0;
    m_x0 = all ? f0 : std::max(f0, map.v0);
    m_x1 = all ? f1 : std::min(f1, map.v1);
    update();
    event->accept();
}

void BalanceCurveView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_dragging = true;
    // Moves are measured from the range and pointer at the press, so each move pans from the start
    // rather than from the previous move.
    m_dragX = event->position().x();
    m_dragStart0 = m_x0;
    m_dragStart1 = m_x1;
    setCursor(Qt::ClosedHandCursor);
}

void BalanceCurveView::mouseMoveEvent(QMouseEvent* event) {
    const QRect r = plotArea();
    if (!m_dragging || r.width() <= 0) return;
    const AxisMap map = AxisMap{m_dragStart0, m_dragStart1, double(r.left()), double(r.right())}.panned(
        event->position().x() - m_dragX);
    double f0, f1;
    fullRange(f0, f1);
    const double span = m_dragStart1 - m_dragStart0;
    // Panning stops at the ends of the curves.
    m_x0 = std::clamp(map.v0, f0, std::max(f0, f1 - span));
    m_x1 = m_x0 + span;
    update();
}

void BalanceCurveView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        unsetCursor();
    }
}

void BalanceCurveView::mouseDoubleClickEvent(QMouseEvent*) {
    showAll();
}

} // namespace qvx
