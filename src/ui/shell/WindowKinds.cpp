// One line per window class: the menu commands find their windows here.

#include "ui/shell/WindowKinds.h"

#include "ui/app/LanguageWindow.h"
#include "ui/app/WindowRegistry.h"
#include "ui/optimization/OptimizationWindow.h"
#include "ui/project/ProjectsWindow.h"
#include "ui/reports/ReportsWindow.h"
#include "ui/terminal/AddFilesWindow.h"
#include "ui/terminal/CopyFilesWindow.h"
#include "ui/tools/SettingsWindow.h"
#include "ui/tools/TablesEditor.h"

namespace qvx {

// Registers each kind in turn. Menu commands and stored window lists find windows only by a class
// name registered here, so a window missing from this list cannot be opened. MainForm's
// constructor calls this before any command can run.
void registerBuiltInWindowKinds() {
    WindowRegistry& r = WindowRegistry::instance();
    r.add(ProjectsWindow::windowKind());
    r.add(LanguageWindow::windowKind());
    r.add(SettingsWindow::windowKind());
    r.add(CopyFilesWindow::windowKind());
    r.add(AddFilesWindow::windowKind());
    r.add(ReportsWindow::windowKind());
    r.add(OptimizationWindow::windowKind());
    r.add(TablesEditor::windowKind());
}

} // namespace qvx
