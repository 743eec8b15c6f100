#pragma once
// What the project database keeps about child windows: each window's bounds and state under its
// class name, and which kinds of window were open when the program last closed.

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace qvx {

// "Left,Top,Right,Bottom" of a rectangle (Right = Left + width, Bottom = Top + height).
QString formRectText(const QRect& rect);
// The rectangle of a stored FormRect value; nothing for a value that is not four comma-separated
// integers describing a non-empty rectangle.
std::optional<QRect> parseFormRect(const QString& text);

// Main/SaveWindowsParameters of the current project (default true): keep child window geometry.
bool saveWindowsParameters();
// Main/SaveWindowsBeforeExit of the current project (default false): keep the open-window list.
bool saveWindowsBeforeExit();

// The eight remembered window kinds, in the order they are written and re-opened.
const QStringList& openWindowOrder();

// Forms/<class>: every listed kind false, then true for each open kind (one transaction).
void WriteOpenWindows(const QStringList& openClassNames);
// The kinds stored as open, in openWindowOrder().
QStringList ReadOpenWindows();

} // namespace qvx
