#pragma once
// The chart panel's controls by purpose. Their objectNames are also the language keys of the
// window's section ("Reports.ChartButton").

namespace qvx {

struct ChartControls {
    static constexpr const char* panel = "ChartPanel";
    static constexpr const char* toggle = "ChartButton"; // beside the data window's H and S
    static constexpr const char* bar = "ChartControls";  // the row of choices above the canvas
    static constexpr const char* canvas = "ChartCanvas";
    static constexpr const char* kind = "ChartKindBox";
    static constexpr const char* xLabel = "ChartXLabel";
    static constexpr const char* x = "ChartXBox";
    static constexpr const char* yLabel = "ChartYLabel";
    static constexpr const char* y = "ChartYBox";
    static constexpr const char* valueLabel = "ChartValueLabel";
    static constexpr const char* value = "ChartValueBox";
    static constexpr const char* aggregateLabel = "ChartAggregateLabel";
    static constexpr const char* aggregate = "ChartAggregateBox";
    static constexpr const char* binsLabel = "ChartBinsLabel";
    static constexpr const char* bins = "ChartBinsBox";
    static constexpr const char* savePng = "ChartSavePng";
    static constexpr const char* savePngAs = "ChartSavePngAs";
};

} // namespace qvx
