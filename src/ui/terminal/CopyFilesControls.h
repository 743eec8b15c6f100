#pragma once
// The copy window's controls by purpose. Their objectNames are the designer names that stored
// layouts and the language keys ("CopyFiles.Button9") still use.

namespace qvx {

struct CopyFilesControls {
    static constexpr const char* panel = "GridPanel1";
    static constexpr const char* userLabel = "Label1";
    static constexpr const char* users = "ComboBox1";
    static constexpr const char* categories = "ComboBox2";
    static constexpr const char* folders = "CheckListBox1";
    static constexpr const char* files = "CheckListBox2";
    static constexpr const char* addPath = "Button1";
    static constexpr const char* copyFiles = "Button2";
    static constexpr const char* markAllFolders = "Button3";
    static constexpr const char* unmarkAllFolders = "Button4";
    static constexpr const char* addAppDataPath = "Button5";
    static constexpr const char* searchFolders = "Button6";
    static constexpr const char* checkAllFiles = "Button7";
    static constexpr const char* uncheckAllFiles = "Button8";
    static constexpr const char* deleteFolder = "Button9";
};

} // namespace qvx
