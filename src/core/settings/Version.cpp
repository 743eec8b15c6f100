/*
 * Reports the running version from the QUORVEX_VERSION_* build constants, and reads or records it
 * against the four stored Main numbers of the settings database through AppSettings.
 */
#include "core/settings/Version.h"
#include "core/settings/AppSettings.h"

namespace qvx {

namespace {
const char* const kPartKeys[4] = {"Version.Major", "Version.Minor", "Version.Release", "Version.Build"};
}

QString versionPartKey(int selector) {
    // Valid only for selectors 0 to 3, the four entries of kPartKeys.
    return QLatin1String(kPartKeys[selector]);
}

int GetVersionPart(int selector) {
    switch (selector) {
    case 0:
        return QUORVEX_VERSION_MAJOR;
    case 1:
        return QUORVEX_VERSION_MINOR;
    case 2:
        return QUORVEX_VERSION_RELEASE;
    case 3:
        return QUORVEX_VERSION_BUILD;
    default:
        return 0;
    }
}

QString GetVersionString() {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(GetVersionPart(0))
        .arg(GetVersionPart(1))
        .arg(GetVersionPart(2))
        .arg(GetVersionPart(3));
}

bool IsNewerVersion(const QString& settingsFile) {
    for (int i = 0; i < 4; ++i) {
        if (AppSettings(settingsFile).versionPart(i) < GetVersionPart(i)) return true;
    }
    return false;
}

void WriteVersion(const QString& settingsFile) {
    const int parts[4] = {GetVersionPart(0), GetVersionPart(1), GetVersionPart(2), GetVersionPart(3)};
    AppSettings(settingsFile).setVersion(GetVersionString(), parts);
}

} // namespace qvx
