#pragma once
// What the report import does with an optimization report page it meets among report pages: it
// hands the page to the optimization import, which sits above the reports. The layer above both
// (core/app, at start-up) installs the hand-off; without it such a page is passed over.

#include <QString>

#include <functional>

namespace qvx {

struct ProjectPaths;
struct ReportFileOutcome;
class ReportParser;

// Imports one optimization report page and says in `outcome` how it went.
using OptimizationPageHandoff = std::function<void(const QString& path, ReportFileOutcome& outcome)>;
// Makes the hand-off of one report import: into `project`, reading pages with `parser`.
using OptimizationPageHandoffFactory =
    std::function<OptimizationPageHandoff(const ProjectPaths& project, const ReportParser& parser)>;

void installOptimizationPageHandoff(OptimizationPageHandoffFactory factory);
// The installed hand-off for one import; empty when none is installed.
OptimizationPageHandoff makeOptimizationPageHandoff(const ProjectPaths& project, const ReportParser& parser);

} // namespace qvx
