#pragma once
// The tables editor's controls by purpose. Their objectNames are the designer names that stored
// layouts and the language keys ("Base.Button4") still use.

namespace qvx {

struct TablesEditorControls {
    static constexpr const char* panel = "GridPanel1";
    static constexpr const char* grid = "DBGridEh1";
    static constexpr const char* tableLabel = "Label1";
    static constexpr const char* tables = "ComboBox1";
    static constexpr const char* deleteRows = "Button1";
    static constexpr const char* deleteAllRows = "Button4";
    static constexpr const char* alignColumns = "Button5";
    static constexpr const char* markAll = "Button10";
    static constexpr const char* unmarkAll = "Button11";
};

} // namespace qvx
