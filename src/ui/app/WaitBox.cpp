/*
 * Shows a borderless, always-on-top square that paints a bevelled panel with the logo centred in
 * it and deletes itself when closed. showNow centres the box on the primary screen and gets it on
 * screen straight away, without waiting for a later turn of the event loop.
 */
#include "ui/app/WaitBox.h"

#include "ui/app/AppIcons.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>

namespace qvx {

WaitBox::WaitBox(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TWaitBox"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(120, 120);
    // The whole window, logo included, is drawn at 200/255 of full opacity on top of the
    // translucent background.
    setWindowOpacity(200.0 / 255.0);
}

void WaitBox::showNow() {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    raise();
    // repaint() paints at once instead of queueing, and processEvents lets the window system show
    // the box while keyboard and mouse input stays queued, so it is visible before control
    // returns.
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WaitBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A bevelled panel with the logo in its middle.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(palette().color(QPalette::Light), 1));
    p.setBrush(palette().color(QPalette::Window));
    p.drawRoundedRect(outer, 10, 10);
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(outer.adjusted(6, 6, -6, -6), 7, 7);
    const QPixmap logo = logoPixmap(72);
    p.drawPixmap((width() - logo.width()) / 2, (height() - logo.height()) / 2, logo);
}

} // namespace qvx
