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

// The Wine prefix: WINEPREFIX, else ~/.wine.
QString winePrefix();
// The folder inside the Wine prefix, created when missing; empty when the prefix itself does not
// exist (no folder is ever created in a prefix that is not there).
QString GetSpecialFolder(SpecialFolder folder);
// Login names of the local accounts of normal users (a login shell and a uid in the normal range).
QStringList LocalUserAccounts();

} // namespace qvx
