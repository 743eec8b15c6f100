#pragma once
// The projects window's controls by purpose. Their objectNames are the designer names that stored
// layouts and the language keys ("Projects.Button1") still use.

namespace qvx {

struct ProjectsControls {
    static constexpr const char* projects = "CheckListBox1";
    static constexpr const char* select = "Button1";
    static constexpr const char* create = "Button2";
    static constexpr const char* newName = "Edit1";
};

} // namespace qvx
