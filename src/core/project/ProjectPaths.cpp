/*
 * Converts relative folders between the stored backslash form and the native form, and turns
 * stored or typed names into names that stay inside their folder. toNativeRelative drops empty,
 * "." and ".." components and passes each remaining one through safeFileName; toWindowsRelative
 * only swaps separators and adds the outer backslashes, without cleaning anything.
 */
#include "core/project/ProjectPaths.h"

#include <QDir>
#include <QStringList>

namespace qvx {

QString safeFileName(const QString& name) {
    static const QString forbidden = QStringLiteral("<>:\"/\\|?*");
    QString out;
    out.reserve(name.size());
    for (QChar c : name)
        out += (c.unicode() < 32 || c.unicode() == 127 || forbidden.contains(c)) ? QChar(u'_') : c;
    // Windows drops trailing dots and spaces; keep names identical on both systems.
    while (out.endsWith(QLatin1Char(' ')) || out.endsWith(QLatin1Char('.')))
        out.chop(1);
    // Names made only of dots and spaces are chopped to empty by the loop above, so ". ." ends
    // here as "_" rather than an empty or hidden name.
    if (out.isEmpty() || out == QLatin1String(".") || out == QLatin1String("..")) return QStringLiteral("_");
    return out;
}

QString toNativeRelative(const QString& windowsFolder) {
    QString out = QStringLiteral("/");
    // Example: "\..\Set\" splits into "", "..", "Set", "", of which only "Set" is kept, giving
    // "/Set/"; an input with no usable component gives "/".
    const QStringList parts = QString(windowsFolder).replace(QLatin1Char('\\'), QLatin1Char('/')).split(u'/');
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) continue;
        out += safeFileName(part) + QLatin1Char('/');
    }
    return out;
}

QString toWindowsRelative(const QString& nativeFolder) {
    QString out = nativeFolder;
    out.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (!out.startsWith(QLatin1Char('\\'))) out.prepend(QLatin1Char('\\'));
    if (!out.endsWith(QLatin1Char('\\'))) out += QLatin1Char('\\');
    return out;
}

bool isInsideFolder(const QString& path, const QString& folder) {
    const QString p = QDir::cleanPath(path);
    QString f = QDir::cleanPath(folder);
    // The added slash keeps "/p/Setx/a" from counting as inside "/p/Set".
    if (!f.endsWith(QLatin1Char('/'))) f += QLatin1Char('/');
    return p.startsWith(f);
}

} // namespace qvx
