#pragma once
// The add-files window's keys in the current project. The folder it lists and the file types it
// offers are the project's general keys (ProjectSettings: importFolder, loadFileType).

#include "core/settings/SettingsGroup.h"

namespace qvx {

class AddFilesSettings : public SettingsGroup {
public:
    AddFilesSettings();

    // AddFiles/SearchDepth: the depth box's line (0 = the chosen folder alone), 4 by default.
    int searchDepth() const;
    void setSearchDepth(int line) const;
    // AddFiles/SelectedFolderIndex: the target folder last chosen for a file of no known place.
    int targetFolderIndex() const;
    void setTargetFolderIndex(int index) const;
};

} // namespace qvx
