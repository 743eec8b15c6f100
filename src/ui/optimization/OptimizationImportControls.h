#pragma once
// The object names of the optimization window's own controls, by purpose. Stored layouts and the
// language keys ("Optimization.Button6") use these names; the browser's shared commands are in
// BrowserKind::optimization().controls.

namespace qvx {

struct OptimizationImportControls {
    static constexpr const char* panel = "GridPanel6";
    static constexpr const char* progressPanel = "GridPanel10";
    static constexpr const char* symbol = "ComboBox5";
    static constexpr const char* period = "ComboBox2";
    static constexpr const char* dateFrom = "DateTimePicker1";
    static constexpr const char* dateTo = "DateTimePicker2";
    static constexpr const char* model = "ComboBox3";
    static constexpr const char* deposit = "Edit2";
    static constexpr const char* name = "Edit3";
    static constexpr const char* comment = "Edit4";
    // The captions of the fields above, in their order.
    static constexpr const char* symbolLabel = "Label1";
    static constexpr const char* periodLabel = "Label2";
    static constexpr const char* dateFromLabel = "Label3";
    static constexpr const char* dateToLabel = "Label4";
    static constexpr const char* modelLabel = "Label5";
    static constexpr const char* depositLabel = "Label6";
    static constexpr const char* nameLabel = "Label7";
    static constexpr const char* commentLabel = "Label9";
    static constexpr const char* pastedText = "Memo5";
    static constexpr const char* openReport = "Button28";
    static constexpr const char* import = "Button6";
    static constexpr const char* cancel = "Button12";
};

} // namespace qvx
