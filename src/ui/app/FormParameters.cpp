#include "ui/app/FormParameters.h"

#include "core/settings/WindowPersistence.h"
#include "ui/app/MdiChild.h"
#include "ui/app/WindowGeometrySettings.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>

#include <algorithm>

namespace qvx {

namespace {

// The frame around the child: its MDI sub-window, or the child itself outside a frame.
QWidget* frameOf(MdiChild* window) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) return sub;
    return window;
}

// The room a frame may take: the main window's client area for a child in it, else the screen's
// available area.
QRect availableArea(QWidget* frame) {
    if (qobject_cast<QMdiSubWindow*>(frame) && frame->parentWidget()) {
        const QRect area = frame->parentWidget()->rect();
        if (area.width() > 0 && area.height() > 0) return area;
    }
    const QScreen* screen = frame->screen() ? frame->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// A stored rectangle larger than the room, or partly outside it, is shrunk and moved into it,
// so the window's title and buttons stay in reach.
QRect fitInto(QRect rect, const QRect& area) {
    if (!area.isValid()) return rect;
    rect.setSize(rect.size().boundedTo(area.size()));
    rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() - rect.width() + 1));
    rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() - rect.height() + 1));
    return rect;
}

} // namespace

void SaveFormParameters(MdiChild* window) {
    QWidget* frame = frameOf(window);
    const int state = frame->isMinimized() ? 1 : frame->isMaximized() ? 2 : 0;
    WindowGeometrySettings(window->className())
        .store(state == 1 ? 0 : state, state == 0 ? formRectText(frame->geometry()) : QString());
}

void LoadFormParameters(MdiChild* window) {
    QWidget* frame = frameOf(window);
    const WindowGeometrySettings settings(window->className());
    if (const auto rect = parseFormRect(settings.rect()))
        frame->setGeometry(fitInto(*rect, availableArea(frame)));
    if (settings.state() == 2)
        frame->showMaximized();
    else if (frame->isMaximized() || frame->isMinimized())
        frame->showNormal();
}

} // namespace qvx
