#pragma once
// The browser window's panels by purpose, shared by both kinds. Their objectNames are the designer
// names stored layouts use; the kind's commands are named in its BrowserControls.

namespace qvx {

struct BrowserPanels {
    static constexpr const char* progress = "GridPanel11"; // the import's progress, at the left
    static constexpr const char* main = "MainPanel";       // the command rows, grid and screen window
    static constexpr const char* topRow = "TopPanel";      // view flags of the data window, filters
    static constexpr const char* grid = "DBGridEh1";
    static constexpr const char* screenRow = "ScreenButtonsPanel"; // view flags of the screen window, outputs
    static constexpr const char* screen = "ScreenPanel";           // picture, settings and note of the record
    static constexpr const char* bottomRow = "GridPanel1"; // add, delete, compare, marks, table exports
    static constexpr const char* compare = "ComparePanel"; // the comparison, at the right
    static constexpr const char* compareRow = "CompareButtonsPanel";
};

} // namespace qvx
