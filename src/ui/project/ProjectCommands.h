#pragma once
// Making a project current from the GUI.

#include <QString>

namespace qvx {

class TMainForm;
class MdiChild;

// Opens the current project: closes the other child windows (all but `keep`, else all but the
// active one), creates or upgrades the project, and shows its name in the main caption.
void OpenCurrentProject(MdiChild* keep = nullptr);
// The Open command: takes a project file from anywhere into the user folder and opens it. Asks
// before replacing a different file of the same name in the user folder.
void OpenProjectFile(TMainForm* mainForm);
// The same for a file already chosen (a project file given on the command line); false when it
// was not opened (not a project, the user kept the file it would replace, a copy failed).
bool OpenProjectFromPath(TMainForm* mainForm, const QString& file);
// Whether the file system takes a project of this name in `userDir`: its folder and its
// database file (a name past the file system's name length is refused there).
bool projectNameFits(const QString& userDir, const QString& name);

} // namespace qvx
