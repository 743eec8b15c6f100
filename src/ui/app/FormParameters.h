#pragma once
// Child window geometry in the current project's `ini` table, under the window's class name:
// FormRect (bounds in the frame's client area, "Left,Top,Right,Bottom") and FormWindowState
// (0 normal, 2 maximized; a minimized window is stored as 0).

namespace qvx {

class MdiChild;

void SaveFormParameters(MdiChild* window);
void LoadFormParameters(MdiChild* window);

} // namespace qvx
