#pragma once
// The add-files window's rules: which files of a terminal folder are listed (the type options),
// and where in the project's Terminal/ folder each one is kept.

#include "core/base/FileSearch.h"
#include "core/project/ProjectDb.h"

#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace qvx {

constexpr int kFileTypeOptionCount = 11;
// Option 0 takes every file; options 1..10 the files whose extension contains their fragment.
using FileTypeOptions = std::array<bool, kFileTypeOptionCount>;

// The stored key of an option: "AddFiles.CheckListBox1.Item[n]".
QString fileTypeOptionKey(int option);
FileTypeOptions defaultFileTypeOptions(); // option 0 off, the others on
FileTypeOptions ReadFileTypeOptions(const QString& projectFile);

// True when `name` is taken under `options` (its extension, with the dot, is matched
// case-sensitively).
bool matchesFileType(const QString& name, const FileTypeOptions& options);

// The files of `folder` and `depthIndex` levels below it that the options take, in the order found.
QList<FoundFile> ListTerminalFiles(const QString& folder, int depthIndex, const FileTypeOptions& options);

// The target-folder question's lines, index 0..10: "Terminal\", "..\Experts", ... "..\Tester".
const QStringList& targetFolderLines();

// Where `source` (an absolute path) is kept in the project: the first terminal folder named in
// its path decides (indicators before scripts, presets, include, libraries, profiles, files,
// templates, experts) and the rest of the path below that folder is kept. Folder names are
// matched as whole path segments, in their usual or lower-case spelling. No value when the path
// names none of them.
std::optional<QString> addFileTarget(const QString& source, const QString& projectFolder);
// The target for the line chosen in the target-folder question.
QString addFileTargetForLine(const QString& fileName, int lineIndex, const QString& projectFolder);

struct AddFilesResult {
    QStringList recorded; // targets recorded in the files table
    QStringList failed;   // sources that could not be copied
    bool cancelled = false;
};

// Copies each source into the project without replacing a file already there, and records every
// target that exists afterwards in the files table. `askLine` answers the target-folder question
// for a file whose path names no terminal folder (the file name in, the line index out; no value
// stops the adding).
AddFilesResult AddFilesToProject(const QStringList& sources, const ProjectPaths& project,
                                 const std::function<std::optional<int>(const QString&)>& askLine);

} // namespace qvx
