#pragma once
// The Edit commands of the main window (menu, toolbar and their keys) act on the focused control:
// a text field as usual, a data grid through its own clipboard handling. The grid has no key
// bindings of its own for them, so no key is claimed twice.

class QWidget;

namespace qvx {

enum class EditCommand { Cut, Copy, Paste, SelectAll };

// Runs `command` on `focus` (or the control it belongs to); false when nothing there takes it.
bool runEditCommand(EditCommand command, QWidget* focus);

} // namespace qvx
