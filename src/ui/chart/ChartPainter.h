#pragma once
// Draws chart data: the chart itself into an image (points stamped straight into its pixels, so
// 100,000 of them take a few milliseconds), and the highlights of the current and marked records
// over it with a painter, so marking redraws only those. Used by the chart panel and the chart
// verb alike.

#include "core/chart/ChartData.h"

#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace qvx {

struct ChartTexts {
    QString empty = QStringLiteral("No numeric data to draw");
    QString count = QStringLiteral("Count");
    QString max = QStringLiteral("max");
    QString mean = QStringLiteral("mean");
};

// Where the chart went: the plot area and the mappings of its axes (map axes run over cell
// positions). Hit-testing uses the same mappings.
struct ChartFrame {
    bool valid = false; // false for the empty state
    QRect plot;
    AxisMap x, y;
};

// Draws `d` over the whole image (a 32-bit image; other formats are converted).
ChartFrame drawChart(QImage& image, const ChartData& d, const ChartTexts& texts);
// Draws the highlights over a chart drawn with `frame`.
void drawHighlights(QPainter& p, const ChartFrame& frame, const ChartData& d, const ChartHighlight& h);
// A whole picture: the chart and the highlights.
QImage chartImage(const QSize& size, const ChartData& d, const ChartTexts& texts,
                  const ChartHighlight& h = {});

} // namespace qvx
