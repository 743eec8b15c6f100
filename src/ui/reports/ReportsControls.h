#pragma once
// The reports window's own controls by purpose: the trade-list views beside the chart picture.
// The commands it shares with the optimization window are named in BrowserKind::reports().controls,
// the panels in BrowserPanels.

namespace qvx {

struct ReportsControls {
    static constexpr const char* detailsView = "DetailsView"; // which view the screen window shows
    static constexpr const char* tradeDetails = "TradeDetailsPanel";
    static constexpr const char* balanceCurve = "BalanceCurve";   // the current record's curve
    static constexpr const char* compareCurves = "CompareCurves"; // the marked records' curves
    static constexpr const char* monthlyProfit = "MonthlyProfit"; // the current record's months
};

} // namespace qvx
