/*
 * Keeps one flag for the hourglass, so repeated ons push a single override cursor and one off pops
 * every override cursor on the stack.
 */
#include "ui/app/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace qvx {

namespace {
bool g_busy = false;
}

void BusyCursorOn() {
    if (g_busy) return;
    g_busy = true;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void BusyCursorOff() {
    if (!g_busy) return;
    g_busy = false;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

bool isBusyCursorOn() {
    return g_busy;
}

} // namespace qvx
