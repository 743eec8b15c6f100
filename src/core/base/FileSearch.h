#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qvx {

struct FoundFile {
    QString Name; // file name without folder
    QString Path; // folder, with a trailing separator
};

struct FileSearchResult {
    QList<FoundFile> files;
    QStringList folders; // folders entered, in the order entered
};

// Depth-limited search for files whose name contains `fragment` (plain, case-sensitive substring;
// ".htm" also matches ".html"). Depth 0 never descends. Hidden entries are included; entries are
// visited in name order so results do not depend on the file system. Appends to `out`.
void FindFiles(const QString& folder, const QString& fragment, int depth, FileSearchResult& out);

} // namespace qvx
