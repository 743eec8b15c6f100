#include "ui/shell/StartFiles.h"

#include "core/app/StartArguments.h"
#include "ui/project/ProjectCommands.h"
#include "ui/reports/TMDIChildReports.h"
#include "ui/shell/MainForm.h"

namespace qvx {

void openStartFiles(MainForm* mainForm, const StartArguments& start) {
    if (!start.projectFile.isEmpty() && !OpenProjectFromPath(mainForm, start.projectFile)) return;
    if (start.imports.isEmpty()) return;
    TMDIChildReports* reports = nullptr;
    for (MdiChild* child : mainForm->childWindows())
        if (auto* r = qobject_cast<TMDIChildReports*>(child)) reports = r;
    if (!reports)
        reports =
            qobject_cast<TMDIChildReports*>(mainForm->openWindow(TMDIChildReports::windowKind().className));
    if (reports) reports->importPaths(start.imports);
}

} // namespace qvx
