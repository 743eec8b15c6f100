#pragma once
// What the operating system tells us: the login name, the special folders of the Wine prefix in
// which MetaTrader runs, and the local user accounts.

#include <QString>
#include <QStringList>

namespace qvx {

QString GetUserLoginName();

enum class SpecialFolder {
    AppData,         // roaming application data
    LocalAppData,    // local application data
    ProgramFilesX86, // 32-bit program files (Program Files (x86), else Program Files)
};

// The Wine prefix: WINEPREFIX, else ~/.wine, else ~/.mt4 when only that one exists (some
// MetaTrader installers make their own prefix there).
QString winePrefix();
// The profile folder of `user` inside the prefix: <prefix>/drive_c/users/<user>.
QString prefixUserFolder(const QString& user);
// The folder inside the Wine prefix, created when missing; empty when the prefix itself does not
// exist (no folder is ever created in a prefix that is not there). Older prefixes keep the
// application data under "Application Data" and "Local Settings/Application Data"; an existing
// folder of that layout is returned as it is.
QString GetSpecialFolder(SpecialFolder folder);
// An application data folder cut right after its "AppData" segment ("/…/AppData/"), with a
// trailing separator; a folder without that segment is returned whole.
QString appDataRoot(const QString& appDataFolder);
// Login names of the local accounts of normal users (a login shell and a uid in the normal range).
QStringList LocalUserAccounts();

} // namespace qvx
