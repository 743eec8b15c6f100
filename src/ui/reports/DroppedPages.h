#pragma once
// What a drop on an importing window brings: its local folders and ".htm"/".html" pages.

#include <QStringList>

class QMimeData;

namespace qvx {

// The local files and folders of a drop that a page import can take (folders whole, files whose
// name holds ".htm"), as absolute paths; empty when there are none.
QStringList droppedPagePaths(const QMimeData* mime);

} // namespace qvx
