#pragma once
// The report import's optimization pages go to the optimization page import: installed once at
// start-up, since the reports folder sits below the optimization folder and cannot name it.

namespace qvx {

void installReportOptimizationPages();

} // namespace qvx
