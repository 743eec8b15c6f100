#pragma once
// The program's pictures, drawn in code: the logo (window icon, wait box, about box, background)
// and the toolbar images the style does not provide.

#include <QIcon>
#include <QPixmap>

namespace qvx {

QPixmap logoPixmap(int size);
QIcon appIcon();

enum class ToolIcon { New, Open, Cut, Copy, Paste, Cascade, TileHorizontal, TileVertical };
QIcon toolIcon(ToolIcon which);

} // namespace qvx
