#pragma once
// The chart verb's painter. It takes the texts of the reports or the optimization window's
// language pack, so it sits above both, beside the main window.

namespace qvx {

// Lets the chart verb draw: installs the writer that paints with the chart panel's functions and
// the texts of the window's language pack. Needs a QGuiApplication.
void installChartPngWriter();

} // namespace qvx
