#pragma once

#include <QString>

namespace qvx {

// "major.minor.release.build" of the running program.
QString GetVersionString();
// 0 major, 1 minor, 2 release, 3 build; any other selector yields 0.
int GetVersionPart(int selector);
// True as soon as one stored number (Main/Version.Major ... Build, in that order) is smaller than the
// running one. Deliberately not an ordered comparison: stored 2.0.0.0 against 1.5.0.0 is "newer".
bool IsNewerVersion(const QString& settingsFile);
// The Main keys of the stored version numbers: "Version.Major" ... "Version.Build" for 0 to 3.
QString versionPartKey(int selector);
// Shutdown's record of the running version.
void WriteVersion(const QString& settingsFile);

} // namespace qvx
