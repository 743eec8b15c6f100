#pragma once
// The settings database's own keys (one per program user): the current project, the language,
// the first-start flags, remembered folders and the program's version.

#include "core/settings/SettingsGroup.h"

namespace qvx {

class AppSettings : public SettingsGroup {
public:
    // The settings database of the running program.
    AppSettings();
    explicit AppSettings(QString file)
        : SettingsGroup(std::move(file)) {}

    // Main/CreateLanguage: the next start seeds the language packs again.
    bool seedLanguages() const;
    void setSeedLanguages(bool on) const;
    // Main/<flag> ("CreateLanguageReports"): a window seeds its texts at its next first activation.
    bool windowSeedsTexts(const QString& flag) const;
    void setWindowSeedsTexts(const QString& flag, bool on) const;

    void setCurrentUser(const QString& user) const;
    void setUserDir(const QString& dir) const;
    // The project, its file, the user and the user folder in one transaction (written at exit).
    void setSession(const QString& project, const QString& projectFile, const QString& user,
                    const QString& userDir) const;
    QString projectName() const;
    QString projectFile() const;
    void setProject(const QString& name, const QString& file) const;

    // Languages/Lang, "english" when none was chosen.
    QString language() const;
    void setLanguage(const QString& language) const;

    // Folders/<key>: the folder a file dialog of that kind opened last.
    QString lastFolder(const QString& key, const QString& def = QString()) const;
    void setLastFolder(const QString& key, const QString& folder) const;

    // Main/SaveAllReports: an import of reports takes every page without asking.
    bool saveAllReports() const;
    void setSaveAllReports(bool on) const;

    // Main/Version and its four numbers.
    int versionPart(int index) const;
    void setVersion(const QString& text, const int (&parts)[4]) const;

    // Base/BaseIndex and Base/FieldEdit of the tables editor.
    int tablesEditorIndex(int def) const;
    void setTablesEditorIndex(int index) const;
    bool tablesEditorFieldMode() const;
    void setTablesEditorFieldMode(bool on) const;
};

} // namespace qvx
