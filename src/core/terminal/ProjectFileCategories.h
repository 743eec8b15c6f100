#pragma once
// The project files the copy window offers, by category (the category box).

#include "core/base/FileSearch.h"

namespace qvx {

enum ProjectFileCategory {
    AllFiles = 0,             // set files of the project folder and every file of Terminal/
    AllSetFiles = 1,          // set files of the project folder and of Terminal/
    OptimizationSets = 2,     // of those, names with "OPR_"
    CompareAndTesterSets = 3, // names with "STR_" or "Compare_"
    TesterSets = 4,           // names with "STR_"
    CompareSets = 5,          // names with "Compare_"
    TerminalFiles = 6,        // every file of Terminal/
    ProjectFileCategoryCount = 7,
};

// The files of `category` below `projectFolder` (no trailing separator), in the order found, each
// once. The project folder is searched one level deep, its Terminal/ folder two levels deep.
QList<FoundFile> ListProjectFiles(const QString& projectFolder, int category);

// The key of a listed file (folder followed by name): the text of its line and its SetFiles key.
inline QString fileKey(const FoundFile& file) {
    return file.Path + file.Name;
}

} // namespace qvx
