/*
 * Finds what the Unix system says about the user and the Wine prefix: the login name from the
 * password database, the prefix folder, the special folders under its drive_c, and the normal
 * local accounts. GetSpecialFolder builds every path from winePrefix and GetUserLoginName, so
 * changing either one moves every special folder. LocalUserAccounts filters the password database
 * by login shell and by the uid range from /etc/login.defs.
 */
#include "core/platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace qvx {

QString GetUserLoginName() {
    // The entry of the effective uid comes first; without one, the USER variable is used, and
    // "user" when that is unset too.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER", QStringLiteral("user"));
}

QString winePrefix() {
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    // An explicit WINEPREFIX wins and is normalised, e.g. "/home/a/pfx/" becomes "/home/a/pfx".
    if (!prefix.isEmpty()) return QDir::cleanPath(prefix);
    const QString wine = QDir::homePath() + QStringLiteral("/.wine");
    const QString mt4 = QDir::homePath() + QStringLiteral("/.mt4");
    // ~/.mt4 is chosen only when ~/.wine is not a folder and ~/.mt4/drive_c is; in every other
    // case ~/.wine is returned, even when it does not exist.
    if (!QFileInfo(wine).isDir() && QFileInfo(mt4 + QStringLiteral("/drive_c")).isDir()) return mt4;
    return wine;
}

QString prefixUserFolder(const QString& user) {
    return winePrefix() + QStringLiteral("/drive_c/users/") + user;
}

QString GetSpecialFolder(SpecialFolder folder) {
    const QString driveC = winePrefix() + QStringLiteral("/drive_c");
    // This check comes before any mkpath, so a missing prefix never gets folders created in it.
    if (!QFileInfo(driveC).isDir()) return QString();
    const QString profile = prefixUserFolder(GetUserLoginName());
    QString path;
    switch (folder) {
    case SpecialFolder::AppData:
        path = profile + QStringLiteral("/AppData/Roaming");
        // The newer layout is preferred; the old folder is used only when the new one is missing
        // and the old one exists.
        if (const QString old = profile + QStringLiteral("/Application Data");
            !QFileInfo(path).isDir() && QFileInfo(old).isDir())
            path = old;
        break;
    case SpecialFolder::LocalAppData:
        path = profile + QStringLiteral("/AppData/Local");
        if (const QString old = profile + QStringLiteral("/Local Settings/Application Data");
            !QFileInfo(path).isDir() && QFileInfo(old).isDir())
            path = old;
        break;
    case SpecialFolder::ProgramFilesX86:
        path = driveC + QStringLiteral("/Program Files (x86)");
        if (!QFileInfo(path).isDir()) path = driveC + QStringLiteral("/Program Files");
        break;
    }
    // mkpath also creates the missing parents; if it fails, the result is empty, just as for a
    // missing prefix.
    if (!QDir().mkpath(path)) return QString();
    return path;
}

QString appDataRoot(const QString& appDataFolder) {
    QString path = appDataFolder;
    // The separator is added first so that a folder ending in "AppData" still matches, e.g.
    // "/x/AppData" gives "/x/AppData/", and "/x/AppData/Roaming" gives "/x/AppData/".
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    const QString segment = QStringLiteral("/AppData/");
    const qsizetype at = path.indexOf(segment);
    return at < 0 ? path : path.left(at + segment.size());
}

QStringList LocalUserAccounts() {
    QStringList users;
    QFile file(QStringLiteral("/etc/login.defs"));
    // These defaults hold when login.defs cannot be read or lacks either key.
    int uidMin = 1000, uidMax = 60000;
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.atEnd()) {
            const QStringList parts =
                QString::fromLatin1(file.readLine()).simplified().split(QLatin1Char(' '));
            if (parts.size() >= 2 && parts[0] == QLatin1String("UID_MIN")) uidMin = parts[1].toInt();
            if (parts.size() >= 2 && parts[0] == QLatin1String("UID_MAX")) uidMax = parts[1].toInt();
        }
    }
    // setpwent rewinds the password database, and endpwent closes it once the loop is done.
    setpwent();
    while (const passwd* pw = getpwent()) {
        const QString shell = QString::fromLocal8Bit(pw->pw_shell ? pw->pw_shell : "");
        const bool loginShell = !shell.isEmpty() && !shell.endsWith(QLatin1String("nologin")) &&
                                !shell.endsWith(QLatin1String("/false"));
        if (loginShell && int(pw->pw_uid) >= uidMin && int(pw->pw_uid) <= uidMax)
            users.append(QString::fromLocal8Bit(pw->pw_name));
    }
    endpwent();
    return users;
}

} // namespace qvx
