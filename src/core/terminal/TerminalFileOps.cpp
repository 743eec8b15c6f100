/*
 * Case-insensitive folder lookup and an all-or-nothing file copy. resolveExistingCase calls
 * findSubfolder one path component at a time.
 */
#include "core/terminal/TerminalFileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace qvx {

QString findSubfolder(const QString& folder, const QString& name) {
    const QDir dir(folder);
    // The exact name is tried first; otherwise the first directory in name order that matches
    // without regard to case wins, hidden ones included.
    if (QFileInfo(dir.filePath(name)).isDir()) return name;
    const QStringList dirs = dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : dirs)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    return QString();
}

QString resolveExistingCase(const QString& base, const QString& relative) {
    QString path = base;
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString existing = findSubfolder(path, part);
        // A component with no match keeps its spelling, and every later one stays as given because
        // its parent is missing. With base "/p" and "mql4/Experts/a.mq4", where only MQL4/ exists,
        // the result is "/p/MQL4/Experts/a.mq4".
        path += (existing.isEmpty() ? part : existing) + QLatin1Char('/');
    }
    // The trailing '/' is dropped unless `relative` ended with one; an empty `relative` returns
    // `base` with '/'.
    if (!relative.isEmpty() && !relative.endsWith(QLatin1Char('/')) && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

CopyOutcome copyFileSafely(const QString& source, const QString& target, bool overwrite) {
    const bool existed = QFileInfo::exists(target);
    if (existed && !overwrite) return CopyOutcome::KeptExisting;
    // A target that resolves to the source file is reported as replaced and left untouched.
    if (existed && QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return CopyOutcome::Replaced; // the file is its own target: already in place
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return CopyOutcome::Failed;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return CopyOutcome::Failed;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            // Cancelling makes commit() fail, so a read error or a short write ends as Failed with
            // the target unchanged.
            out.cancelWriting();
            break;
        }
        if (n == 0) break;
        if (out.write(buffer, n) != n) {
            out.cancelWriting();
            break;
        }
    }
    if (!out.commit()) return CopyOutcome::Failed;
    return existed ? CopyOutcome::Replaced : CopyOutcome::Copied;
}

} // namespace qvx
