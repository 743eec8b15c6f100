#pragma once
// Where a project file goes in a target folder, and the copy of the chosen files into the marked
// folders with its counts.

#include "core/base/FileSearch.h"
#include "core/terminal/TargetFolders.h"

#include <QStringList>

namespace qvx {

// The folder of a project file relative to the project folder, with leading and trailing '/'
// ("/Terminal/Experts/", "/Set/"). The project folder is removed wherever it occurs, without
// regard to case.
QString projectRelativeFolder(const QString& fileFolder, const QString& projectFolder);

// The folders a file with relative folder `relative` is copied to in `folder`, in the order
// MQL4 layout, experts layout, tester, plain. A user folder (kind 0) can take several.
QStringList copyDestinations(const TargetFolder& folder, const QString& relative);

struct CopyLine {
    QString path; // destination folder followed by the file name
    bool ok = false;
};

struct CopyReport {
    int pairs = 0;   // marked folder x checked file
    int folders = 0; // marked folders
    int copied = 0;  // new files
    int changed = 0; // files replaced
    QString lastFolder;
    QList<CopyLine> lines; // every attempted copy, in order
};

// Copies every file of `files` into every marked folder of `folders`, replacing files already
// there. A failed copy is listed but not counted, and the copy goes on.
CopyReport copyProjectFiles(const TargetFolderList& folders, const QList<FoundFile>& files,
                            const QString& projectFolder);

} // namespace qvx
