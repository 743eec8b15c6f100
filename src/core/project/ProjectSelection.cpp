/*
 * Finds, names, checks and copies project files when the current project is chosen. Text typed by
 * the user goes through projectNameFromText, which ends in safeFileName, so the result can be used
 * as a file and folder name in the user folder. isProjectDatabase and copyProjectFile return false
 * and describe the failure through an optional error string instead of throwing.
 */
#include "core/project/ProjectSelection.h"

#include "core/app/AppState.h"
#include "core/app/FileSearch.h"
#include "core/app/SettingsStore.h"
#include "core/db/Sqlite.h"
#include "core/project/ProjectPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace qvx {

namespace {
const QString kPrj = QStringLiteral(".prj");
}

QStringList ListProjectFiles(const QString& userDir) {
    FileSearchResult found;
    FindFiles(userDir, kPrj, 0, found);
    QStringList files;
    // Whatever the search matched, only names ending in ".prj" with something before it are kept,
    // so a bare ".prj" is dropped.
    for (const FoundFile& f : found.files)
        if (f.Name.endsWith(kPrj) && f.Name.size() > kPrj.size()) files.append(f.Path + f.Name);
    return files;
}

QString projectNameFromFileName(const QString& fileName) {
    QString name = fileName;
    // Only the first ".prj" goes, case-sensitively: "a.prj.prj" becomes "a.prj", "x.prjz" becomes
    // "xz" and "A.PRJ" stays unchanged.
    const qsizetype at = name.indexOf(kPrj);
    if (at >= 0) name.remove(at, kPrj.size());
    return name;
}

QString projectNameFromText(const QString& text) {
    QString name = text;
    // Both separators count, so a Windows or native path works on either system: "C:\p\demo.prj"
    // gives "demo".
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    if (cut >= 0) name = name.mid(cut + 1);
    name = projectNameFromFileName(name).trimmed();
    // Checked before safeFileName, which would turn these into "_"; the empty result tells the
    // caller nothing usable remained.
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")) return QString();
    return safeFileName(name);
}

void StoreCurrentProject() {
    const AppState& s = app();
    // Both values go into the settings database's "ini" table; nothing is written before commit().
    SettingsBatch batch(s.SettingsFile, QStringLiteral("ini"));
    batch.write(QStringLiteral("Main"), QStringLiteral("ProjectFile"), s.ProjectFile);
    batch.write(QStringLiteral("Main"), QStringLiteral("Project"), s.Project);
    batch.commit();
}

bool isProjectDatabase(const QString& path, QString* error) {
    if (!QFileInfo(path).isFile()) {
        if (error) *error = QStringLiteral("%1 is not a file.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    try {
        SqliteDb db(path, SqliteDb::Mode::ReadOnly);
        // Opening may not read the file yet; querying sqlite_master makes SQLite read its header,
        // so a file that is not a database fails here with SqlError.
        db.prepare(QStringLiteral("select count(*) from sqlite_master")).step();
        return true;
    } catch (const SqlError& e) {
        if (error) *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), e.message());
        return false;
    }
}

bool isSameFile(const QString& a, const QString& b) {
    // canonicalFilePath is empty for a missing file, so two missing paths never count as the same
    // file.
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

bool copyProjectFile(const QString& source, const QString& target, QString* error) {
    // Returning first also keeps a copy from being renamed over the very file it reads.
    if (isSameFile(source, target)) return true;
    const QString folder = QFileInfo(target).absolutePath();
    QDir().mkpath(folder);
    QFile in(source);
    // The temporary lives in the target's folder, so the rename below stays on one file system.
    QTemporaryFile out(folder + QStringLiteral("/.copy-XXXXXX"));
    bool ok = in.open(QIODevice::ReadOnly) && out.open();
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        // An empty chunk before the end counts as a read error and ends the copy as a failure.
        ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    ok = ok && out.flush();
    // The copy keeps the source's mode (a temporary file starts as 0600).
    ok = ok && out.setPermissions(in.permissions());
    if (ok) {
        out.close();
        // rename() replaces the target in one step; QFile::rename refuses an existing target.
        ok = std::rename(QFile::encodeName(out.fileName()).constData(),
                         QFile::encodeName(target).constData()) == 0;
        // On any failure the temporary keeps auto-remove and is deleted when it goes out of scope,
        // leaving the target as it was.
        if (ok) out.setAutoRemove(false);
    }
    if (!ok && error)
        *error = QStringLiteral("%1 cannot be copied to %2.")
                     .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target));
    return ok;
}

} // namespace qvx
