#pragma once
// SIGTERM and SIGINT (a desktop session logging out, Ctrl+C in a terminal) close the main window
// the ordinary way, so its shutdown writes and every child window's close handler run. Open message boxes and
// dialogs are answered first (as Escape would), and the window closes once their loops have returned.

class QWidget;

namespace qvx {

// Starts catching the signals; a signal that arrives before watchQuitSignals() waits for it.
bool installQuitSignals();
// Closes `window` from the event loop when a signal has arrived.
void watchQuitSignals(QWidget* window);

} // namespace qvx
