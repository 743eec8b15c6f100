#pragma once
// Brings the application state up before any window exists.

#include <QString>

namespace qvx {

struct StartupOptions {
    QString homeDir; // overrides the current directory (--home / QUORVEX_HOME) when set
};

struct StartupResult {
    bool ok = true;
    QString error; // why start-up could not go on (shown to the user, then the program ends)
};

// The folder Quorvex works from: --home, else QUORVEX_HOME, else the current directory.
QString resolveHomeDir(const QString& homeOption);

// Creates the settings database with its two tables when missing (and the tables a file lacks).
bool CreateSettingsTables(const QString& settingsFile);

// Sets the application state, creates the user folder and the settings database, seeds the
// language packs and the keyword table when the database is new or the program newer, and
// re-opens the last project when its file still exists.
StartupResult RunStartup(const StartupOptions& options);

// The names of the nine per-window language flags, in seeding order.
const char* const* perWindowLanguageFlags();
inline constexpr int kPerWindowLanguageFlagCount = 9;

} // namespace qvx
