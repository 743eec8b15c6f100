/*
 * Finds the target folders of terminal installations by walking the file system under three
 * special folders, and gives each folder kind its header line. FindFolders runs the recursive walk
 * once per root with its own fragment and depth. The walk appends data and tester folders to the
 * shared list as it meets them and collects matching files, which become installation folders for
 * the first root only. Entries are visited in name order.
 */
#include "core/terminal/TargetFolders.h"

#include "core/platform/Platform.h"
#include "core/terminal/TerminalFileOps.h"

#include <QDir>

namespace qvx {

namespace {

// Search paths are built by appending names, so they must end with '/': "a/b" becomes "a/b/", and
// an empty path becomes "/".
QString withSlash(QString path) {
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}

// The data and tester kinds that a fragment of the search stands for.
bool dataKindsFor(const QString& fragment, int& dataKind, int& testerKind) {
    if (fragment == QLatin1String("MQL4")) {
        dataKind = KindDataMql4;
        testerKind = KindTesterMql4;
    } else if (fragment == QLatin1String("experts")) {
        dataKind = KindDataExperts;
        testerKind = KindTesterExperts;
    } else if (fragment == QLatin1String("MQL5")) {
        dataKind = KindDataMql5;
        testerKind = KindTesterMql5;
    } else {
        return false;
    }
    return true;
}

} // namespace

// The numbers are red, green and blue: full red for user folders, dark red for tester folders,
// dark green for data folders and dark blue for installation folders. The MQL5 kinds and any other
// value get a null key, so no header is drawn.
KindHeader kindHeader(int kind) {
    switch (kind) {
    case KindUser:
        return {"CopyFiles.CheckListBox1.Item[0]", 255, 0, 0};
    case KindTesterExperts:
        return {"CopyFiles.CheckListBox1.Item[1]", 128, 0, 0};
    case KindTesterMql4:
        return {"CopyFiles.CheckListBox1.Item[2]", 128, 0, 0};
    case KindDataExperts:
        return {"CopyFiles.CheckListBox1.Item[4]", 0, 128, 0};
    case KindDataMql4:
        return {"CopyFiles.CheckListBox1.Item[5]", 0, 128, 0};
    case KindInstallExperts:
        return {"CopyFiles.CheckListBox1.Item[7]", 0, 0, 128};
    case KindInstallMql4:
        return {"CopyFiles.CheckListBox1.Item[8]", 0, 0, 128};
    default:
        return {nullptr, 0, 0, 0};
    }
}

void FindFileFromPath(const QString& folder, const QString& fragment, int depth, TargetFolderList& folders,
                      QList<FoundFile>& files) {
    const QString base = withSlash(folder);
    int dataKind = 0, testerKind = 0;
    const bool findsDataFolders = dataKindsFor(fragment, dataKind, testerKind);
    const auto entries = QDir(base).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (entry.isDir()) {
            // At depth 0 subfolders are neither examined nor entered, but files at this level are
            // still matched.
            if (depth <= 0) continue;
            if (findsDataFolders && name.contains(fragment)) {
                // The data folder is the folder that holds the matching subfolder. Walking from
                // .../Terminal/ at depth 2, a folder X/ that holds MQL4/ is appended as X/ with
                // kind 5, followed by X/tester/ with kind 2 when it exists.
                folders.append({base, false, dataKind});
                if (const QString tester = findSubfolder(base, QStringLiteral("tester")); !tester.isEmpty())
                    folders.append({base + tester + QLatin1Char('/'), false, testerKind});
            }
            // The recursion comes after the append, so a data folder precedes any folders found
            // beneath it.
            FindFileFromPath(base + name + QLatin1Char('/'), fragment, depth - 1, folders, files);
        } else if (name.contains(fragment)) {
            files.append({name, base});
        }
    }
}

SearchRoots SearchRoots::fromPlatform() {
    return {GetSpecialFolder(SpecialFolder::ProgramFilesX86), GetSpecialFolder(SpecialFolder::LocalAppData),
            GetSpecialFolder(SpecialFolder::AppData)};
}

TargetFolderList FindFolders(const SearchRoots& roots) {
    TargetFolderList folders;
    QList<FoundFile> files;

    // Without a Wine prefix a special folder is empty; its search is skipped rather than run from
    // the root of the file system.
    if (!roots.programFilesX86.isEmpty())
        FindFileFromPath(withSlash(roots.programFilesX86), QStringLiteral("terminal.exe"), 1, folders, files);
    // hit.Path is the folder that holds the file. MQL4/ is tested first, so a folder with both
    // subfolders becomes kind 8, and a folder with neither is left out.
    for (const FoundFile& hit : files) {
        if (hasSubfolder(hit.Path, QStringLiteral("MQL4")))
            folders.append({hit.Path, false, KindInstallMql4});
        else if (hasSubfolder(hit.Path, QStringLiteral("experts")))
            folders.append({hit.Path, false, KindInstallExperts});
    }

    // Only the first search uses the collected files; the later searches run for their folders
    // alone.
    files.clear();
    if (!roots.localAppData.isEmpty())
        FindFileFromPath(roots.localAppData + QStringLiteral("/VirtualStore/"), QStringLiteral("experts"), 3,
                         folders, files);
    files.clear();
    if (!roots.appData.isEmpty())
        FindFileFromPath(roots.appData + QStringLiteral("/MetaQuotes/Terminal/"), QStringLiteral("MQL4"), 2,
                         folders, files);
    return folders;
}

TargetFolderList FindFolders() {
    return FindFolders(SearchRoots::fromPlatform());
}

} // namespace qvx
