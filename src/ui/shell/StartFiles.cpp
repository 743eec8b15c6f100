/*
 * Opens the project named on the command line and stops if that fails, then gives the import paths
 * to a reports window: the last one found among the children, or else a new one opened through
 * openWindow.
 */
#include "ui/shell/StartFiles.h"

#include "core/app/StartArguments.h"
#include "ui/project/ProjectCommands.h"
#include "ui/reports/ReportsWindow.h"
#include "ui/shell/MainForm.h"

namespace qvx {

void openStartFiles(MainForm* mainForm, const StartArguments& start) {
    if (!start.projectFile.isEmpty() && !OpenProjectFromPath(mainForm, start.projectFile)) return;
    if (start.imports.isEmpty()) return;
    ReportsWindow* reports = nullptr;
    for (MdiChild* child : mainForm->childWindows())
        if (auto* r = qobject_cast<ReportsWindow*>(child)) reports = r;
    if (!reports)
        reports = qobject_cast<ReportsWindow*>(mainForm->openWindow(ReportsWindow::windowKind().className));
    if (reports) reports->importPaths(start.imports);
}

} // namespace qvx
