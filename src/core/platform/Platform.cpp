#include "core/platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace qvx {

QString GetUserLoginName() {
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER", QStringLiteral("user"));
}

QString winePrefix() {
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (!prefix.isEmpty()) return QDir::cleanPath(prefix);
    return QDir::homePath() + QStringLiteral("/.wine");
}

QString GetSpecialFolder(SpecialFolder folder) {
    const QString prefix = winePrefix();
    const QString driveC = prefix + QStringLiteral("/drive_c");
    if (!QFileInfo(driveC).isDir()) return QString();
    QString path;
    switch (folder) {
    case SpecialFolder::AppData:
        path = driveC + QStringLiteral("/users/") + GetUserLoginName() + QStringLiteral("/AppData/Roaming");
        break;
    case SpecialFolder::LocalAppData:
        path = driveC + QStringLiteral("/users/") + GetUserLoginName() + QStringLiteral("/AppData/Local");
        break;
    case SpecialFolder::ProgramFilesX86:
        path = driveC + QStringLiteral("/Program Files (x86)");
        if (!QFileInfo(path).isDir()) path = driveC + QStringLiteral("/Program Files");
        break;
    }
    if (!QDir().mkpath(path)) return QString();
    return path;
}

QStringList LocalUserAccounts() {
    QStringList users;
    QFile file(QStringLiteral("/etc/login.defs"));
    int uidMin = 1000, uidMax = 60000;
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.atEnd()) {
            const QStringList parts =
                QString::fromLatin1(file.readLine()).simplified().split(QLatin1Char(' '));
            if (parts.size() >= 2 && parts[0] == QLatin1String("UID_MIN")) uidMin = parts[1].toInt();
            if (parts.size() >= 2 && parts[0] == QLatin1String("UID_MAX")) uidMax = parts[1].toInt();
        }
    }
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
