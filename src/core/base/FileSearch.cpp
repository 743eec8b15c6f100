/*
 * Walks a folder tree depth-first in name order. It appends matching files with their folder, and
 * every folder it enters, to one shared result.
 */
#include "core/base/FileSearch.h"

#include <QDir>

namespace qvx {

void FindFiles(const QString& folder, const QString& fragment, int depth, FileSearchResult& out) {
    QString base = folder;
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    const QDir dir(base);
    const auto entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (entry.isDir()) {
            if (depth > 0) {
                out.folders.append(name);
                // A folder is listed just before its contents are searched. At depth 0 a folder is
                // neither listed nor entered: searching /a with depth 1 lists and searches /a/b,
                // but skips /a/b/c.
                FindFiles(base + name + QLatin1Char('/'), fragment, depth - 1, out);
            }
        } else if (name.contains(fragment)) {
            out.files.append({name, base});
        }
    }
}

} // namespace qvx
