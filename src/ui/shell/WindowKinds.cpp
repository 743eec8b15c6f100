// One line per window class: the menu commands find their windows here.

#include "ui/shell/WindowKinds.h"

#include "ui/app/LanguageWindow.h"
#include "ui/app/WindowRegistry.h"
#include "ui/optimization/OptimizationWindow.h"
#include "ui/project/ChildProjects.h"
#include "ui/reports/TMDIChildReports.h"
#include "ui/terminal/TMDIChildAddFiles.h"
#include "ui/terminal/TMDIChildCopyFiles.h"
#include "ui/tools/ChildBase.h"
#include "ui/tools/ChildSettings.h"

namespace qvx {

void registerBuiltInWindowKinds() {
    WindowRegistry& r = WindowRegistry::instance();
    r.add(TMDIChildProjects::windowKind());
    r.add(LanguageWindow::windowKind());
    r.add(TMDIChildSettings::windowKind());
    r.add(TMDIChildCopyFiles::windowKind());
    r.add(TMDIChildAddFiles::windowKind());
    r.add(TMDIChildReports::windowKind());
    r.add(OptimizationWindow::windowKind());
    r.add(TMDIChildBase::windowKind());
}

} // namespace qvx
