/*
 * Parses the arguments of a start without a command into a home folder, one project file and the
 * paths to import. The first problem stops parsing with a text in error, so callers must check
 * error before using the other fields. --desktop picks a home only when none was given.
 */
#include "core/app/StartArguments.h"

#include "core/app/CommandLine.h"

#include <QDir>
#include <QFileInfo>

namespace qvx {

StartArguments parseStartArguments(const QStringList& args) {
    StartArguments start;
    bool desktop = false;
    // Options are tested first, then existing paths, then names that exist nowhere.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--home")) {
            if (i + 1 >= args.size()) {
                start.error = QStringLiteral("--home needs a folder.\n");
                return start;
            }
            start.home = args[++i];
        } else if (arg.startsWith(QLatin1String("--home="))) {
            // mid(7) drops the seven characters of "--home="; "--home=" alone leaves the home
            // empty.
            start.home = arg.mid(7);
        } else if (arg == QLatin1String("--desktop")) {
            desktop = true;
        } else if (arg.startsWith(QLatin1Char('-'))) {
            start.error = QStringLiteral("Unknown option %1.\nquorvex --help says more.\n").arg(arg);
            return start;
        } else if (const QFileInfo info(arg); info.exists()) {
            const QString path = info.absoluteFilePath();
            if (info.isFile() && info.suffix() == QLatin1String("prj")) {
                if (!start.projectFile.isEmpty()) {
                    start.error = QStringLiteral("Give one project file at a time.\n");
                    return start;
                }
                start.projectFile = path;
            } else {
                start.imports.append(path);
            }
        } else if (arg.contains(QLatin1Char('/')) || arg.contains(QLatin1Char('.'))) {
            start.error = QStringLiteral("No such file or folder: %1\n").arg(arg);
            return start;
        } else {
            start.error = unknownCommandText(arg);
            return start;
        }
    }
    // --desktop may come before or after --home, and a given home always wins.
    if (desktop && start.home.isEmpty()) start.home = desktopHomeDir();
    return start;
}

QString desktopHomeDir() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // XDG_DATA_HOME must be absolute; a relative value is ignored, as other desktop programs do.
    if (data.isEmpty() || QDir::isRelativePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data + QStringLiteral("/quorvex"));
}

} // namespace qvx
