#pragma once
// Writes the .set file of every marked record of a browser table into the project's "\Set\"
// folder and marks each written record as copied. The grid's filters play no part: every record
// whose `Selected` is true is written.

#include "core/project/ProjectDb.h"
#include "core/table/BrowserKind.h"

#include <QString>

namespace qvx {

struct SaveAllSetsResult {
    int selected = 0; // marked records written
    int copied = 0;   // files that did not exist before
    int changed = 0;  // files that were replaced
    QString lastFile;
    bool dbFailed = false; // the select failed (reported)
    QString writeError;    // a file could not be written: the run ended there
    int result() const { return copied + changed; }
};

SaveAllSetsResult SaveAllSets(const BrowserKind& kind, const ProjectPaths& project);

} // namespace qvx
