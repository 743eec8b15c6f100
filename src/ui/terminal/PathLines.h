#pragma once
// Check-list lines for files and folders in the terminal windows. Many lines share a long start
// (the terminal's data folder), so a line shows the file or folder name first and the rest of the
// path after it; the whole path is the line's tooltip and its key.

#include <QString>

class QListWidget;
class QListWidgetItem;

namespace qvx {

// "Files   —   C:/Users/me/MQL4/" for "C:/Users/me/MQL4/Files/".
QString nameFirst(const QString& path);
// A checkable line for `path` (shown name first); pathOf() gives the path back.
QListWidgetItem* addPathLine(QListWidget* list, const QString& path, bool checked);
QString pathOf(const QListWidgetItem* item);

} // namespace qvx
