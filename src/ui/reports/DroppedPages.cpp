/*
 * Filters a drop's URLs down to local folders and files whose name contains ".htm", keeping drop
 * order.
 */
#include "ui/reports/DroppedPages.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace qvx {

QStringList droppedPagePaths(const QMimeData* mime) {
    QStringList paths;
    if (!mime || !mime->hasUrls()) return paths;
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile()) continue;
        const QFileInfo info(url.toLocalFile());
        // The test is a substring match, so "page.html" and "a.htm.bak" both pass.
        if (info.isDir() || (info.isFile() && info.fileName().contains(QLatin1String(".htm"))))
            paths.append(info.absoluteFilePath());
    }
    return paths;
}

} // namespace qvx
