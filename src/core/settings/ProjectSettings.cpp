/*
 * Maps the general keys of the current project database onto its `ini` table through
 * SettingsGroup, each call one read or write of that file. Defaults are given here when a key is
 * absent. Several of these keys (FetchAllOnOpen, SaveWindowsParameters, SaveWindowsBeforeExit,
 * AllReports) are also read and written by the settings window through SettingsOptions, whose
 * defaults match the ones used here; changing a default in only one place would make the window
 * and the program disagree.
 */
#include "core/settings/ProjectSettings.h"

#include "core/base/AppState.h"

namespace qvx {

namespace {

const QString kMain = QStringLiteral("Main");
const QString kFolders = QStringLiteral("Folders");
const QString kLastDir = QStringLiteral("LastDir");
const QString kReports = QStringLiteral("Reports");
const QString kLoadFileType = QStringLiteral("LoadFileType");

} // namespace

// Binds to app().ProjectFile as it is at construction.
ProjectSettings::ProjectSettings()
    : SettingsGroup(app().ProjectFile) {}

// Folders/LastDir is the same row that lastFolder reads when given the key "LastDir".
QString ProjectSettings::importFolder() const {
    return text(kFolders, kLastDir);
}

void ProjectSettings::setImportFolder(const QString& folder) const {
    setText(kFolders, kLastDir, folder);
}

QString ProjectSettings::lastFolder(const QString& key) const {
    return text(kFolders, key);
}

void ProjectSettings::setLastFolder(const QString& key, const QString& folder) const {
    setText(kFolders, key, folder);
}

// 1024 KiB, one MiB, while unset.
int ProjectSettings::maxReportSizeKiB() const {
    return integer(kReports, QStringLiteral("MaxFileSize"), 1024);
}

void ProjectSettings::setMaxReportSizeKiB(int kib) const {
    setInteger(kReports, QStringLiteral("MaxFileSize"), kib);
}

bool ProjectSettings::importAllReports() const {
    return flag(kMain, QStringLiteral("AllReports"), false);
}

// true selects the reports key, false the optimization key.
bool ProjectSettings::showAllColumns(bool reportsTable) const {
    return flag(kMain, reportsTable ? QStringLiteral("DisableFields") : QStringLiteral("DisableFieldsOpt"),
                false);
}

// The header's default of true matches the FetchAllOnOpen entries of SettingsOptions.
bool ProjectSettings::fetchAllOnOpen(const QString& section, bool def) const {
    return flag(section, QStringLiteral("FetchAllOnOpen"), def);
}

bool ProjectSettings::saveWindowsParameters() const {
    return flag(kMain, QStringLiteral("SaveWindowsParameters"), true);
}

bool ProjectSettings::saveWindowsBeforeExit() const {
    return flag(kMain, QStringLiteral("SaveWindowsBeforeExit"), false);
}

bool ProjectSettings::windowWasOpen(const QString& className) const {
    return flag(QStringLiteral("Forms"), className, false);
}

bool ProjectSettings::tradesFilled() const {
    return flag(QStringLiteral("Trades"), QStringLiteral("Filled"), false);
}

// This only ever sets the flag; nothing here clears it again.
void ProjectSettings::setTradesFilled() const {
    setFlag(QStringLiteral("Trades"), QStringLiteral("Filled"), true);
}

bool ProjectSettings::loadFileType(const QString& key, bool def) const {
    return flag(kLoadFileType, key, def);
}

void ProjectSettings::setLoadFileType(const QString& key, bool on) const {
    setFlag(kLoadFileType, key, on);
}

} // namespace qvx
