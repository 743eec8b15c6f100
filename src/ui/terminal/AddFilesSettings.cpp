/*
 * Reads and writes the add-files window's two integer keys under the AddFiles section of the
 * current project's file, defaulting to 4 for the search depth and 0 for the target folder. Each
 * object binds to app().ProjectFile when constructed, so one made before a project change keeps
 * the old file.
 */
#include "ui/terminal/AddFilesSettings.h"

#include "core/base/AppState.h"

namespace qvx {

namespace {

const QString kAddFiles = QStringLiteral("AddFiles");
const QString kSearchDepth = QStringLiteral("SearchDepth");
const QString kSelectedFolderIndex = QStringLiteral("SelectedFolderIndex");

} // namespace

AddFilesSettings::AddFilesSettings()
    : SettingsGroup(app().ProjectFile) {}

int AddFilesSettings::searchDepth() const {
    return integer(kAddFiles, kSearchDepth, 4);
}

void AddFilesSettings::setSearchDepth(int line) const {
    setInteger(kAddFiles, kSearchDepth, line);
}

int AddFilesSettings::targetFolderIndex() const {
    return integer(kAddFiles, kSelectedFolderIndex, 0);
}

void AddFilesSettings::setTargetFolderIndex(int index) const {
    setInteger(kAddFiles, kSelectedFolderIndex, index);
}

} // namespace qvx
