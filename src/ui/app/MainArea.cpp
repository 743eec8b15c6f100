/*
 * Paints the MDI background as a vertical gradient from the window colour, optionally with a faint
 * centred logo and product name, and arranges sub-windows beyond QMdiArea's cascade. Both tiling
 * methods use visibleNormalWindows, which takes visible, non-minimized children in creation order
 * and restores maximized ones first; arrangeMinimized lays minimized ones in rows up from the
 * bottom.
 */
#include "ui/app/MainArea.h"

#include "ui/app/AppIcons.h"

#include <QLinearGradient>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPainter>

namespace qvx {

MainArea::MainArea(QWidget* parent)
    : QMdiArea(parent) {
    setObjectName(QStringLiteral("MdiArea"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void MainArea::setPictureVisible(bool visible) {
    if (m_picture == visible) return;
    m_picture = visible;
    viewport()->update();
}

void MainArea::paintEvent(QPaintEvent* e) {
    QPainter p(viewport());
    const QRect r = viewport()->rect();
    const QColor base = palette().color(QPalette::Window);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, base.lighter(104));
    g.setColorAt(1, base.darker(112));
    p.fillRect(e->rect(), g);
    if (!m_picture) return;

    // A large, faint logo and the product name, centred.
    const int side = std::clamp(std::min(r.width(), r.height()) / 3, 64, 320);
    // Example: a 1200 by 900 viewport gives side 300, a logo raised 50 pixels above centre, and a
    // name 60 pixels high.
    QPixmap logo = logoPixmap(side);
    p.setOpacity(0.10);
    const QPoint topLeft(r.center().x() - side / 2, r.center().y() - side / 2 - side / 6);
    p.drawPixmap(topLeft, logo);
    QFont font = p.font();
    font.setPixelSize(std::max(14, side / 5));
    font.setBold(true);
    p.setFont(font);
    p.setOpacity(0.16);
    p.setPen(QColor(0x1f, 0x3a, 0x68));
    p.drawText(QRect(r.left(), topLeft.y() + side + side / 20, r.width(), side / 3),
               Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Quorvex"));
}

QList<QMdiSubWindow*> MainArea::visibleNormalWindows() const {
    QList<QMdiSubWindow*> list;
    for (QMdiSubWindow* w : subWindowList(QMdiArea::CreationOrder)) {
        if (!w->isVisible() || w->isMinimized()) continue;
        // Restored here so the geometry the caller sets next applies to a normal frame.
        if (w->isMaximized()) w->showNormal();
        list.append(w);
    }
    return list;
}

void MainArea::tileInRows() {
    const QList<QMdiSubWindow*> list = visibleNormalWindows();
    if (list.isEmpty()) return;
    const QRect r = viewport()->rect();
    // Example: three windows in 500 pixels get 166 each, and the last one takes the remaining 168.
    const int h = r.height() / list.size();
    for (int i = 0; i < list.size(); ++i)
        list[i]->setGeometry(0, i * h, r.width(), i + 1 == list.size() ? r.height() - i * h : h);
}

void MainArea::tileInColumns() {
    const QList<QMdiSubWindow*> list = visibleNormalWindows();
    if (list.isEmpty()) return;
    const QRect r = viewport()->rect();
    // The same split across the width; the last column takes the remainder.
    const int w = r.width() / list.size();
    for (int i = 0; i < list.size(); ++i)
        list[i]->setGeometry(i * w, 0, i + 1 == list.size() ? r.width() - i * w : w, r.height());
}

void MainArea::minimizeAll() {
    for (QMdiSubWindow* w : subWindowList(QMdiArea::CreationOrder))
        w->showMinimized();
}

void MainArea::arrangeMinimized() {
    const QRect r = viewport()->rect();
    int x = 0, row = 0;
    for (QMdiSubWindow* w : subWindowList(QMdiArea::CreationOrder)) {
        if (!w->isMinimized()) continue;
        const QSize s = w->size();
        // A window that would pass the right edge starts a new row above, unless it is the first
        // in its row.
        if (x > 0 && x + s.width() > r.width()) {
            x = 0;
            ++row;
        }
        // Rows count up from the bottom edge in steps of each window's own height.
        w->move(x, r.height() - (row + 1) * s.height());
        x += s.width();
    }
}

} // namespace qvx
