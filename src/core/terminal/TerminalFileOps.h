#pragma once
// File-system steps shared by the terminal copy and the add-files window. MetaTrader runs on a
// case-insensitive file system (Windows or Wine), so folder names are matched without regard to
// case before a new folder is made beside an existing one.

#include <QString>

namespace qvx {

// The name of the subfolder of `folder` that equals `name` without regard to case ("MQL4",
// "mql4"); empty when there is none. An exact match is preferred.
QString findSubfolder(const QString& folder, const QString& name);
inline bool hasSubfolder(const QString& folder, const QString& name) {
    return !findSubfolder(folder, name).isEmpty();
}

// `base` (ending with '/') followed by the '/'-separated `relative`, each component replaced by
// an existing folder of the same name in another letter case where there is one.
QString resolveExistingCase(const QString& base, const QString& relative);

enum class CopyOutcome { Failed, Copied, Replaced, KeptExisting };

// Copies `source` to `target` through a temporary file renamed into place, so a target is never
// left half-written. With `overwrite` false an existing target is kept (KeptExisting).
CopyOutcome copyFileSafely(const QString& source, const QString& target, bool overwrite);

} // namespace qvx
