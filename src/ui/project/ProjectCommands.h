#pragma once
// Making a project current from the GUI.

namespace qvx {

class TMainForm;
class MdiChild;

// Opens the current project: closes the other child windows (all but `keep`, else all but the
// active one), creates or upgrades the project, and shows its name in the main caption.
void OpenCurrentProject(MdiChild* keep = nullptr);
// The Open command: takes a project file from anywhere into the user folder and opens it. Asks
// before replacing a different file of the same name in the user folder.
void OpenProjectFile(TMainForm* mainForm);

} // namespace qvx
