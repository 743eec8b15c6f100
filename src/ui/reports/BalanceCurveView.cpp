#include "ui/reports/BalanceCurveView.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimeZone>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qvx {

namespace {

constexpr int kLeft = 72, kRight = 12, kTop = 8, kBottom = 22;
constexpr double kDay = 86400.0;

QRect plotRectIn(const QRect& area) {
    return area.adjusted(kLeft, kTop, -kRight, -kBottom);
}

// A step of 1, 2 or 5 times a power of ten giving about `count` ticks over `range`.
double niceStep(double range, int count) {
    if (!(range > 0) || count < 1) return 1;
    const double raw = range / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    return 10 * power;
}

QDateTime timeOf(double x) {
    return QDateTime::fromSecsSinceEpoch(qint64(std::floor(x)), QTimeZone::utc());
}

struct TimeTicks {
    std::vector<double> at;
    QString format;
};

// Ticks on whole minutes, hours, days, months or years, at most `count` of them.
TimeTicks timeTicks(double x0, double x1, int count) {
    TimeTicks ticks;
    const double span = x1 - x0;
    if (!(span > 0) || count < 1) return ticks;
    static const double fixed[] = {60,       300,       900,  1800,     3600,     3 * 3600,
                                   6 * 3600, 12 * 3600, kDay, 2 * kDay, 7 * kDay, 14 * kDay};
    for (double step : fixed) {
        if (span / step > count) continue;
        ticks.format = step < kDay ? QStringLiteral("MM-dd HH:mm") : QStringLiteral("yyyy-MM-dd");
        // Weeks start on the day the days start: the first tick is the first whole step.
        for (double t = std::ceil(x0 / step) * step; t <= x1; t += step)
            ticks.at.push_back(t);
        return ticks;
    }
    for (int months : {1, 3, 6, 12, 24, 60, 120, 600}) {
        if (span / (months * 30.4 * kDay) > count) continue;
        ticks.format = months < 12 ? QStringLiteral("yyyy-MM") : QStringLiteral("yyyy");
        const QDate first = timeOf(x0).date();
        int index = first.year() * 12 + first.month() - 1;
        index = (index + months - 1) / months * months; // the first whole step at or after x0
        for (;; index += months) {
            const double t =
                double(QDateTime(QDate(index / 12, index % 12 + 1, 1), QTime(0, 0), QTimeZone::utc())
                           .toSecsSinceEpoch());
            if (t > x1) break;
            if (t >= x0) ticks.at.push_back(t);
        }
        return ticks;
    }
    return ticks;
}

QString valueText(double v, double step, const QString& unit) {
    const int decimals = step >= 1 ? 0 : std::min(6, int(std::ceil(-std::log10(step))));
    return QString::number(v, 'f', decimals) + unit;
}

// The visible part of a curve reduced to at most four points per pixel column.
QPolygonF visiblePolyline(const std::vector<QPointF>& points, double x0, double x1, const QRectF& r) {
    QPolygonF line;
    if (points.empty()) return line;
    auto lower = std::lower_bound(points.begin(), points.end(), x0,
                                  [](const QPointF& p, double x) { return p.x() < x; });
    auto upper = std::upper_bound(points.begin(), points.end(), x1,
                                  [](double x, const QPointF& p) { return x < p.x(); });
    if (lower != points.begin()) --lower; // the segments entering and leaving the view
    if (upper != points.end()) ++upper;
    const double sx = r.width() / (x1 - x0);
    int column = INT_MIN;
    QPointF first, low, high, last;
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
        const QPointF p(r.left() + (it->x() - x0) * sx, it->y());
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
    if (!(x0 < x1)) {
        x0 = fx0;
        x1 = fx1;
    }
    if (!(x0 < x1)) { // one point in time: a day around it
        x0 -= kDay / 2;
        x1 += kDay / 2;
    }

    // The value range of what is in view, the deposit line included.
    double y0 = plot.hasBaseline ? plot.baseline : INFINITY,
           y1 = plot.hasBaseline ? plot.baseline : -INFINITY;
    for (const CurveSeries& s : plot.series)
        for (const QPointF& p : s.points)
            if (p.x() >= x0 && p.x() <= x1) {
                y0 = std::min(y0, p.y());
                y1 = std::max(y1, p.y());
            }
    if (!std::isfinite(y0)) y0 = y1 = 0;
    if (y1 - y0 < 1e-9) {
        y0 -= 1;
        y1 += 1;
    }
    const double pad = (y1 - y0) * 0.05;
    y0 -= pad;
    y1 += pad;
    const double sy = r.height() / (y1 - y0);
    auto py = [&](double y) { return r.bottom() - (y - y0) * sy; };
    auto px = [&](double x) { return r.left() + (x - x0) * r.width() / (x1 - x0); };

    const QFontMetrics fm = painter.fontMetrics();
    // Value axis.
    const double ystep = niceStep(y1 - y0, std::max(2, r.height() / 40));
    for (double v = std::ceil(y0 / ystep) * ystep; v <= y1; v += ystep) {
        const double y = py(v);
        painter.setPen(QColor(232, 232, 232));
        painter.drawLine(QPointF(r.left() + 1, y), QPointF(r.right() - 1, y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), y - fm.height() / 2.0, kLeft - 4, fm.height()),
                         Qt::AlignRight | Qt::AlignVCenter, valueText(v, ystep, plot.unit));
    }
    // Time axis.
    const TimeTicks ticks = timeTicks(x0, x1, std::max(1, r.width() / 90));
    for (double t : ticks.at) {
        const double x = px(t);
        painter.setPen(QColor(232, 232, 232));
        painter.drawLine(QPointF(x, r.top() + 1), QPointF(x, r.bottom() - 1));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x - 50, r.bottom() + 3, 100, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                         timeOf(t).toString(ticks.format));
    }

    painter.save();
    painter.setClipRect(r.adjusted(1, 1, -1, -1));
    if (plot.hasBaseline) {
        QPen dashed(QColor(90, 90, 90), 1, Qt::DashLine);
        painter.setPen(dashed);
        painter.drawLine(QPointF(r.left(), py(plot.baseline)), QPointF(r.right(), py(plot.baseline)));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    for (const CurveSeries& s : plot.series) {
        QPolygonF line = visiblePolyline(s.points, x0, x1, QRectF(r));
        for (QPointF& p : line)
            p.setY(py(p.y()));
        painter.setPen(QPen(s.color, 1.5));
        painter.drawPolyline(line);
    }
    painter.restore();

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
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setMouseTracking(false);
}

void BalanceCurveView::setPlot(CurvePlot plot) {
    m_plot = std::move(plot);
    showAll();
}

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
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0) return;
    const double factor = std::pow(0.8, steps); // wheel forward: closer
    const double at = m_x0 + (event->position().x() - r.left()) / r.width() * (m_x1 - m_x0);
    double x0 = at - (at - m_x0) * factor, x1 = at + (m_x1 - at) * factor;
    double f0, f1;
    fullRange(f0, f1);
    if (x1 - x0 < 3600) return; // an hour is as close as it goes
    if (x1 - x0 >= f1 - f0) {
        x0 = f0;
        x1 = f1;
    }
    m_x0 = x0;
    m_x1 = x1;
    update();
    event->accept();
}

void BalanceCurveView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_dragging = true;
    m_dragX = event->position().x();
    m_dragStart0 = m_x0;
    m_dragStart1 = m_x1;
    setCursor(Qt::ClosedHandCursor);
}

void BalanceCurveView::mouseMoveEvent(QMouseEvent* event) {
    const QRect r = plotArea();
    if (!m_dragging || r.width() <= 0) return;
    const double shift = (event->position().x() - m_dragX) / r.width() * (m_dragStart1 - m_dragStart0);
    double f0, f1;
    fullRange(f0, f1);
    const double span = m_dragStart1 - m_dragStart0;
    // Panning stops at the ends of the curves.
    m_x0 = std::clamp(m_dragStart0 - shift, f0, std::max(f0, f1 - span));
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
