#pragma once
// The add-files window's controls by purpose. Their objectNames are the designer names that
// stored layouts and the language keys ("AddFiles.Button4") still use.

namespace qvx {

struct AddFilesControls {
    static constexpr const char* mainPanel = "GridPanel1";
    static constexpr const char* files = "CheckListBox1"; // the found files, or the file types
    static constexpr const char* chooseFolder = "Button1";
    static constexpr const char* addFiles = "Button2";
    static constexpr const char* chooseAppDataFolder = "Button3";
    static constexpr const char* settings = "Button4"; // "OK" while the file types show
    static constexpr const char* searchDepth = "ComboBox1";
    static constexpr const char* targetPanel = "GridPanel3";
    static constexpr const char* askedFile = "Label2";
    static constexpr const char* targetFolders = "CheckListBox2";
    static constexpr const char* addToTarget = "Button6";
};

} // namespace qvx
