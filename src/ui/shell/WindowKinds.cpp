// One line per window class: the menu commands find their windows here.

#include "ui/shell/WindowKinds.h"

#include "ui/app/ChildLanguage.h"
#include "ui/app/WindowRegistry.h"
#include "ui/optimization/TMDIChildOptimization.h"
#include "ui/project/ChildProjects.h"
#include "ui/reports/ReportsWindow.h"
#include "ui/terminal/TMDIChildAddFiles.h"
#include "ui/terminal/TMDIChildCopyFiles.h"
#include "ui/tools/ChildBase.h"
#include "ui/tools/ChildSettings.h"

namespace qvx {

void registerBuiltInWindowKinds() {
    WindowRegistry& r = WindowRegistry::instance();
    r.add(TMDIChildProjects::windowKind());
    r.add(TMDILanguage::windowKind());
    r.add(TMDIChildSettings::windowKind());
    r.add(TMDIChildCopyFiles::windowKind());
    r.add(TMDIChildAddFiles::windowKind());
    r.add(ReportsWindow::windowKind());
    r.add(TMDIChildOptimization::windowKind());
    r.add(TMDIChildBase::windowKind());
}

} // namespace qvx
