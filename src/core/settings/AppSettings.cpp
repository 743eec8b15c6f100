/*
 * Maps each program-wide setting to a fixed section and key of the `ini` table in the settings
 * database, through the typed accessors of SettingsGroup. Every getter and setter is one read or
 * one write of the file, except setSession, which queues four writes in a SettingsBatch so they
 * commit in one transaction. Defaults are chosen here, key by key, and an absent row reads as its
 * default without being written. The keys fall under Main (flags, session, version), Folders,
 * Languages and Base (tables editor).
 */
#include "core/settings/AppSettings.h"

#include "core/base/AppState.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/Version.h"

namespace qvx {

namespace {

const QString kMain = QStringLiteral("Main");
const QString kFolders = QStringLiteral("Folders");
const QString kBase = QStringLiteral("Base");

} // namespace

// Binds to app().SettingsFile as it is at construction. The path is stored, so a later change of
// the application's settings file does not move an existing object.
AppSettings::AppSettings()
    : SettingsGroup(app().SettingsFile) {}

// Reads true while the key is absent, so a settings database that never stored it seeds the
// language packs.
bool AppSettings::seedLanguages() const {
    return flag(kMain, QStringLiteral("CreateLanguage"), true);
}

void AppSettings::setSeedLanguages(bool on) const {
    setFlag(kMain, QStringLiteral("CreateLanguage"), on);
}

// The caller names the key under Main. It reads true while absent, as seedLanguages does.
bool AppSettings::windowSeedsTexts(const QString& flagKey) const {
    return flag(kMain, flagKey, true);
}

void AppSettings::setWindowSeedsTexts(const QString& flagKey, bool on) const {
    setFlag(kMain, flagKey, on);
}

void AppSettings::setCurrentUser(const QString& user) const {
    setText(kMain, QStringLiteral("CurrentUser"), user);
}

void AppSettings::setUserDir(const QString& dir) const {
    setText(kMain, QStringLiteral("UserDir"), dir);
}

// All four rows go through one SettingsBatch commit, so they are written inside one transaction
// instead of four.
void AppSettings::setSession(const QString& project, const QString& projectFile, const QString& user,
                             const QString& userDir) const {
    SettingsBatch batch(file(), QStringLiteral("ini"));
    batch.write(kMain, QStringLiteral("ProjectFile"), projectFile);
    batch.write(kMain, QStringLiteral("Project"), project);
    batch.write(kMain, QStringLiteral("CurrentUser"), user);
    batch.write(kMain, QStringLiteral("UserDir"), userDir);
    batch.commit();
}

QString AppSettings::projectName() const {
    return text(kMain, QStringLiteral("Project"));
}

QString AppSettings::projectFile() const {
    return text(kMain, QStringLiteral("ProjectFile"));
}

// Unlike setSession, these are two separate writes, each with its own connection.
void AppSettings::setProject(const QString& name, const QString& file) const {
    setText(kMain, QStringLiteral("Project"), name);
    setText(kMain, QStringLiteral("ProjectFile"), file);
}

// This key lives in section Languages, not Main.
QString AppSettings::language() const {
    return text(QStringLiteral("Languages"), QStringLiteral("Lang"), QStringLiteral("english"));
}

void AppSettings::setLanguage(const QString& language) const {
    setText(QStringLiteral("Languages"), QStringLiteral("Lang"), language);
}

QString AppSettings::lastFolder(const QString& key, const QString& def) const {
    return text(kFolders, key, def);
}

void AppSettings::setLastFolder(const QString& key, const QString& folder) const {
    setText(kFolders, key, folder);
}

bool AppSettings::saveAllReports() const {
    return flag(kMain, QStringLiteral("SaveAllReports"), true);
}

void AppSettings::setSaveAllReports(bool on) const {
    setFlag(kMain, QStringLiteral("SaveAllReports"), on);
}

// A part that is absent or not a number reads 0.
int AppSettings::versionPart(int index) const {
    return integer(kMain, versionPartKey(index), 0);
}

// Five separate writes (the text, then the four numbers in index order), not batched.
void AppSettings::setVersion(const QString& versionText, const int (&parts)[4]) const {
    setText(kMain, QStringLiteral("Version"), versionText);
    for (int i = 0; i < 4; ++i)
        setInteger(kMain, versionPartKey(i), parts[i]);
}

// The default comes from the caller.
int AppSettings::tablesEditorIndex(int def) const {
    return integer(kBase, QStringLiteral("BaseIndex"), def);
}

void AppSettings::setTablesEditorIndex(int index) const {
    setInteger(kBase, QStringLiteral("BaseIndex"), index);
}

bool AppSettings::tablesEditorFieldMode() const {
    return flag(kBase, QStringLiteral("FieldEdit"), false);
}

void AppSettings::setTablesEditorFieldMode(bool on) const {
    setFlag(kBase, QStringLiteral("FieldEdit"), on);
}

} // namespace qvx
