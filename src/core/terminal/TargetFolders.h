#pragma once
// The folders of MetaTrader installations that project files are copied into: what kind each one
// is, and how the system finds them in the Wine prefix by itself.

#include "core/base/FileSearch.h"

#include <QList>
#include <QString>

namespace qvx {

// What a target folder is. The tester and data kinds of MQL5 terminals are never produced; they
// are kept so stored kinds keep their numbers.
enum FolderKind {
    KindUser = 0,           // chosen by the user
    KindTesterExperts = 1,  // tester/ of a data folder that holds experts/ (before build 574)
    KindTesterMql4 = 2,     // tester/ of a data folder that holds MQL4/
    KindTesterMql5 = 3,     // tester/ of an MQL5 data folder (never produced)
    KindDataExperts = 4,    // data folder in the virtualised store, holds experts/
    KindDataMql4 = 5,       // data folder in the application data, holds MQL4/
    KindDataMql5 = 6,       // MQL5 data folder (never produced)
    KindInstallExperts = 7, // installation folder of a terminal before build 574
    KindInstallMql4 = 8,    // installation folder of a later terminal
    KindInstallMql5 = 9,    // MQL5 installation folder (never produced)
    FolderKindCount = 10,
};

struct TargetFolder {
    QString path; // absolute, native, ending with '/'
    bool marked = false;
    int kind = KindDataExperts;

    bool operator==(const TargetFolder&) const = default;
};
using TargetFolderList = QList<TargetFolder>;

struct KindHeader {
    const char* key; // language key of the header line; nullptr: no header is shown
    int red, green, blue;
};
// The header line drawn above the first folder of a kind.
KindHeader kindHeader(int kind);

// Lists `folder` (ending with '/') and `depth` levels below it. Files whose name contains
// `fragment` go to `files`. When `fragment` is "MQL4" (or "experts"), a folder that has a
// subfolder whose name contains it is appended to `folders` as a data folder (kind 5, or 4),
// followed by its tester/ subfolder (kind 2, or 1) when there is one.
void FindFileFromPath(const QString& folder, const QString& fragment, int depth, TargetFolderList& folders,
                      QList<FoundFile>& files);

// The special folders the search starts from; empty members are searched as bare sub-paths.
struct SearchRoots {
    QString programFilesX86;
    QString localAppData;
    QString appData;
    static SearchRoots fromPlatform();
};

// Installations in the program files (kind 8 with MQL4/, else 7 with experts/), then the
// virtualised store, then the MetaQuotes data folders; all unmarked, in search order.
TargetFolderList FindFolders(const SearchRoots& roots);
TargetFolderList FindFolders();

} // namespace qvx
