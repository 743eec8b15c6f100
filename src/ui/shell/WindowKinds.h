#pragma once
// The one place that names every window class: it sits at the top of the widgets layer, beside
// the main window, so the windows below never include each other through it.

namespace qvx {

// Adds every window class of the program to the registry (idempotent).
void registerBuiltInWindowKinds();

} // namespace qvx
