#pragma once
// `quorvex chart`: the chart of a browser table's rows in view written to a PNG, without a display.
// The core builds the chart data; the drawing needs QtGui, so the program installs the writer.

#include "core/chart/ChartData.h"

#include <QSize>

#include <functional>

namespace qvx {

struct CommandLine;

extern const char* const kChartVerbUsage;

// Draws the chart at `size` with the texts of the window section `section` ("Reports" or
// "Optimization") and writes the PNG whole; false when it could not be written.
using ChartPngWriter = std::function<bool(const ChartData& data, const QString& section, const QSize& size,
                                          const QString& file)>;
void setChartPngWriter(ChartPngWriter writer);

int runChartVerb(CommandLine& cl);

} // namespace qvx
