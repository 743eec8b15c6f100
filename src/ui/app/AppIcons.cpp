/*
 * Paints the program logo and the toolbar images with QPainter. Each image is drawn on a
 * transparent square canvas. The tool images use a 24-unit grid scaled to the requested size, and
 * the icon functions gather several sizes into one QIcon.
 */
#include "ui/app/AppIcons.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace qvx {

namespace {

const QColor kNavy(0x1f, 0x3a, 0x68);
const QColor kTeal(0x2a, 0x9d, 0x8f);

QPixmap canvas(int size) {
    QPixmap pm(size, size);
    // A new pixmap holds undefined pixels; clearing it lets rounded and antialiased edges blend
    // with whatever lies behind.
    pm.fill(Qt::transparent);
    return pm;
}

// A sheet of paper with a folded corner, the shape behind several tool images.
void drawSheet(QPainter& p, const QRectF& r, const QColor& fill) {
    // The fold is 30% of the width, so a sheet 14 units wide gets a 4.2-unit corner. The outline
    // skips that corner, and the two lines draw the crease with the caller's pen.
    const qreal fold = r.width() * 0.3;
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setBrush(fill);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void drawWindow(QPainter& p, const QRectF& r) {
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setBrush(kNavy);
    // The title bar takes 22% of the height but at least 2 pixels. A 10-unit window at size 16 (u
    // ≈ 0.67) would get 1.47 pixels, so it gets 2.
    p.drawRect(QRectF(r.left(), r.top(), r.width(), std::max<qreal>(2.0, r.height() * 0.22)));
}

QPixmap drawTool(ToolIcon which, int s) {
    QPixmap pm = canvas(s);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline pen is 1.2 pixels at every size; cases that need heavier strokes set their own
    // pen.
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 1.2));
    // u maps the 24-unit grid onto s pixels: 1 at 24, about 0.67 at 16 and about 1.33 at 32.
    const qreal u = s / 24.0;
    switch (which) {
    case ToolIcon::New:
        drawSheet(p, QRectF(5 * u, 2.5 * u, 14 * u, 19 * u), Qt::white);
        p.setPen(QPen(kTeal, 2.2 * u));
        p.drawLine(QPointF(15 * u, 15 * u), QPointF(15 * u, 21 * u));
        p.drawLine(QPointF(12 * u, 18 * u), QPointF(18 * u, 18 * u));
        break;
    case ToolIcon::Open: {
        p.setBrush(QColor(0xe8, 0xb9, 0x4a));
        QPainterPath back;
        back.moveTo(2.5 * u, 5 * u);
        back.lineTo(9 * u, 5 * u);
        back.lineTo(11 * u, 7.5 * u);
        back.lineTo(20 * u, 7.5 * u);
        back.lineTo(20 * u, 19.5 * u);
        back.lineTo(2.5 * u, 19.5 * u);
        back.closeSubpath();
        p.drawPath(back);
        // The lighter front flap is drawn after the back, so it covers the back's lower part and
        // slants out to 22.5 units.
        p.setBrush(QColor(0xf6, 0xd3, 0x7a));
        QPainterPath front;
        front.moveTo(5 * u, 10.5 * u);
        front.lineTo(22.5 * u, 10.5 * u);
        front.lineTo(20 * u, 19.5 * u);
        front.lineTo(2.5 * u, 19.5 * u);
        front.closeSubpath();
        p.drawPath(front);
        break;
    }
    case ToolIcon::Cut:
        p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.8 * u));
        p.drawLine(QPointF(7 * u, 3 * u), QPointF(15.5 * u, 15 * u));
        p.drawLine(QPointF(17 * u, 3 * u), QPointF(8.5 * u, 15 * u));
        p.setPen(QPen(kNavy, 1.8 * u));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(7 * u, 18 * u), 3.2 * u, 3.2 * u);
        p.drawEllipse(QPointF(17 * u, 18 * u), 3.2 * u, 3.2 * u);
        break;
    case ToolIcon::Copy:
        drawSheet(p, QRectF(3 * u, 2.5 * u, 12 * u, 15 * u), QColor(0xe9, 0xee, 0xf5));
        drawSheet(p, QRectF(9 * u, 6.5 * u, 12 * u, 15 * u), Qt::white);
        break;
    case ToolIcon::Paste:
        p.setBrush(QColor(0xc8, 0x9b, 0x5c));
        p.drawRoundedRect(QRectF(3.5 * u, 4 * u, 14 * u, 18 * u), 1.5 * u, 1.5 * u);
        p.setBrush(QColor(0x88, 0x88, 0x88));
        p.drawRoundedRect(QRectF(7 * u, 2.5 * u, 7 * u, 3.5 * u), 1 * u, 1 * u);
        // The sheet is drawn last so that it lies over the board and the clip.
        drawSheet(p, QRectF(10 * u, 9 * u, 11 * u, 13 * u), Qt::white);
        break;
    case ToolIcon::Cascade:
        drawWindow(p, QRectF(2.5 * u, 2.5 * u, 12 * u, 10 * u));
        drawWindow(p, QRectF(6 * u, 6.5 * u, 12 * u, 10 * u));
        drawWindow(p, QRectF(9.5 * u, 10.5 * u, 12 * u, 10 * u));
        break;
    case ToolIcon::TileHorizontal:
        drawWindow(p, QRectF(2.5 * u, 3 * u, 19 * u, 8 * u));
        drawWindow(p, QRectF(2.5 * u, 13 * u, 19 * u, 8 * u));
        break;
    case ToolIcon::TileVertical:
        drawWindow(p, QRectF(2.5 * u, 3 * u, 8.5 * u, 18 * u));
        drawWindow(p, QRectF(13 * u, 3 * u, 8.5 * u, 18 * u));
        break;
    }
    return pm;
}

} // namespace

QPixmap logoPixmap(int size) {
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QLinearGradient g(0, 0, s, s);
    g.setColorAt(0, kNavy.lighter(125));
    g.setColorAt(1, kNavy.darker(115));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // The rounded square is inset 4% on each side, with a corner radius of 20%. At 48 pixels this
    // gives a 44.16-pixel square with 9.6-pixel corners.
    p.drawRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.2, s * 0.2);
    // A rising equity line over a faint grid: what the program is about.
    p.setPen(QPen(QColor(255, 255, 255, 40), std::max(1.0, s / 64)));
    // There are three faint lines at 36%, 52% and 68% of the height. Their width is s/64 with a
    // floor of 1, so it reaches 2 pixels only at 128.
    for (int i = 1; i < 4; ++i)
        p.drawLine(QPointF(s * 0.16, s * (0.2 + 0.16 * i)), QPointF(s * 0.84, s * (0.2 + 0.16 * i)));
    QPainterPath line;
    line.moveTo(s * 0.16, s * 0.72);
    line.lineTo(s * 0.34, s * 0.56);
    line.lineTo(s * 0.48, s * 0.64);
    line.lineTo(s * 0.64, s * 0.40);
    line.lineTo(s * 0.84, s * 0.26);
    // The line width is s/14 with a floor of 1.5. That gives about 3.43 pixels at 48, and 1.5 at
    // 16, where s/14 would be about 1.14.
    p.setPen(QPen(kTeal.lighter(130), std::max(1.5, s / 14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(s * 0.84, s * 0.26), s * 0.06, s * 0.06);
    return pm;
}

QIcon appIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(logoPixmap(size));
    return icon;
}

QIcon toolIcon(ToolIcon which) {
    QIcon icon;
    for (int size : {16, 24, 32})
        icon.addPixmap(drawTool(which, size));
    return icon;
}

} // namespace qvx
