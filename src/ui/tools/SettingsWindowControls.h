#pragma once
// The settings window's controls by purpose. The objectName is the designer name that stored
// layouts and the language keys ("Settings.CheckListBox1.Item[0]") still use.

namespace qvx {

struct SettingsWindowControls {
    static constexpr const char* options = "CheckListBox1";
};

} // namespace qvx
