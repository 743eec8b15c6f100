#pragma once
// Balance curves drawn from trade lists: a time axis, a value axis, a dashed deposit line, a legend
// when more than one curve is shown; the mouse wheel zooms the time axis around the pointer, a drag
// pans it, a double click shows everything again.

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <vector>

class QPainter;

namespace qvx {

struct CurveSeries {
    QString label;
    QColor color;
    std::vector<QPointF> points; // x: seconds since 1970 (the terminal's clock), y: value; x ascending
};

struct CurvePlot {
    QList<CurveSeries> series;
    double baseline = 0; // the deposit line
    bool hasBaseline = false;
    QString unit;    // appended to value labels ("%" for the compare view)
    QString message; // drawn when there is no series
};

// Draws `plot` into `area` with the time range [x0, x1] (the whole range when x0 >= x1). Many
// points per pixel column are reduced to the column's first, lowest, highest and last point, so a
// curve of any length costs about four points per pixel.
void paintCurvePlot(QPainter& painter, const QRect& area, const CurvePlot& plot, double x0, double x1);

class BalanceCurveView : public QWidget {
    Q_OBJECT
public:
    explicit BalanceCurveView(QWidget* parent = nullptr);
    void setPlot(CurvePlot plot);
    const CurvePlot& plot() const { return m_plot; }
    // The time range in view; the whole range of the curves after setPlot or a double click.
    double viewStart() const { return m_x0; }
    double viewEnd() const { return m_x1; }
    void showAll();
    QSize sizeHint() const override { return {400, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QRect plotArea() const;
    void fullRange(double& x0, double& x1) const;

    CurvePlot m_plot;
    double m_x0 = 0, m_x1 = 0;
    bool m_dragging = false;
    double m_dragX = 0;
    double m_dragStart0 = 0, m_dragStart1 = 0;
};

} // namespace qvx
