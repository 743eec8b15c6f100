/*
 * Paints the picture it is given, scaled to the widget with its aspect ratio kept and centred;
 * nothing is drawn while it has no picture.
 */
#include "ui/reports/ChartView.h"

#include <QPainter>

namespace qvx {

ChartView::ChartView(QWidget* parent)
    : QWidget(parent) {
    // Ignored policies let the layout give the view any size, whatever the picture's size.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void ChartView::setPixmap(const QPixmap& pixmap) {
    m_pixmap = pixmap;
    update();
}

void ChartView::paintEvent(QPaintEvent*) {
    if (m_pixmap.isNull() || width() <= 0 || height() <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize size = m_pixmap.size().scaled(this->size(), Qt::KeepAspectRatio);
    // A 400x300 picture in a 200x200 widget scales to 200x150, so the target starts at (0, 25).
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    p.drawPixmap(target, m_pixmap);
}

} // namespace qvx
