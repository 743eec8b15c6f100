#pragma once
// A project database's general keys: import limits, remembered folders, which columns the grids
// show and the open windows. Keys of one window or subsystem live in that window's own group.

#include "core/settings/SettingsGroup.h"

namespace qvx {

class ProjectSettings : public SettingsGroup {
public:
    // The current project's database.
    ProjectSettings();
    explicit ProjectSettings(QString file)
        : SettingsGroup(std::move(file)) {}

    // Folders/LastDir: the folder reports were imported from last.
    QString importFolder() const;
    void setImportFolder(const QString& folder) const;
    // Folders/<key>: the folder a file dialog of that kind opened last.
    QString lastFolder(const QString& key) const;
    void setLastFolder(const QString& key, const QString& folder) const;

    // Reports/MaxFileSize in KiB: larger pages are not imported.
    int maxReportSizeKiB() const;
    void setMaxReportSizeKiB(int kib) const;
    // Main/AllReports: reports without trades are imported too.
    bool importAllReports() const;
    // Main/DisableFields (reports) or DisableFieldsOpt (optimization): the grid shows every column.
    bool showAllColumns(bool reportsTable) const;
    // <section>/FetchAllOnOpen: a grid of that section reads all its rows when it opens.
    bool fetchAllOnOpen(const QString& section, bool def = true) const;

    // Main/SaveWindowsParameters and Main/SaveWindowsBeforeExit.
    bool saveWindowsParameters() const;
    bool saveWindowsBeforeExit() const;
    // Forms/<class name>: the window was open at the last exit.
    bool windowWasOpen(const QString& className) const;

    // Trades/Filled: the trade lists of the reports stored before trades were kept have been read.
    bool tradesFilled() const;
    void setTradesFilled() const;

    // LoadFileType/<key>: a file type the add files window offers.
    bool loadFileType(const QString& key, bool def) const;
    void setLoadFileType(const QString& key, bool on) const;
};

} // namespace qvx
