#pragma once
// Paths inside a project folder. The `files` table keeps relative folders in the Windows form
// ("\Set\") so projects move between systems; these helpers are the one place that converts them,
// and the one place that makes names built from stored values safe to use on disk.

#include <QString>

namespace qvx {

// "\Set\" -> "/Set/" (native, leading and trailing separator kept). Components that would leave
// the folder ("..", "."), empty components and unsafe characters are dropped or replaced.
QString toNativeRelative(const QString& windowsFolder);
// "/Set/" -> "\Set\".
QString toWindowsRelative(const QString& nativeFolder);

// A file name that stays in its folder: path separators, control characters and the characters
// Windows forbids become "_", and "." / ".." / an empty name become "_".
QString safeFileName(const QString& name);

// True when `path` lies inside `folder` (both absolute; no ".." tricks).
bool isInsideFolder(const QString& path, const QString& folder);

} // namespace qvx
