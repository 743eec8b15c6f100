/*
 * Keeps the target folder list as a master list plus an optional shown list. The shown list is the
 * master with one user's name swapped for another in the paths. Marking and adding change both
 * lists. Removing and merging build a new master from the shown entries and drop the separate
 * shown list. LoadFolders and SaveFolders keep the list in the ini table of the project file,
 * under three sections keyed by path.
 */
#include "core/terminal/TargetFolderLists.h"

#include "core/base/DbErrors.h"
#include "core/db/SqlQuote.h"
#include "core/db/Sqlite.h"
#include "core/settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace qvx {

namespace {
const QString kPathSection = QStringLiteral("ExportFoldersPath");
const QString kTypeSection = QStringLiteral("ExportFoldersType");
const QString kSelectedSection = QStringLiteral("ExportFoldersSelected");
} // namespace

QString substituteUserInPath(const QString& path, const QString& fromUser, const QString& toUser) {
    // Only whole segments are swapped: with ann→bob, "/home/ann/x" becomes "/home/bob/x", but
    // "/home/anna/x" is unchanged.
    if (fromUser.isEmpty()) return path;
    QStringList parts = path.split(QLatin1Char('/'));
    for (QString& part : parts)
        if (part == fromUser) part = toUser;
    return parts.join(QLatin1Char('/'));
}

void TargetFolderLists::setOneList(TargetFolderList list) {
    m_master = std::move(list);
    // A new master drops the separate shown list, so the two no longer differ.
    m_shown.reset();
}

void TargetFolderLists::showForUser(const QString& runningUser, const QString& chosenUser) {
    // The same user needs no swapped list.
    if (chosenUser == runningUser) {
        m_shown.reset();
        return;
    }
    TargetFolderList list;
    for (const TargetFolder& entry : m_master) {
        const QString changed = substituteUserInPath(entry.path, runningUser, chosenUser);
        // Unchanged paths, and data-experts entries with their original path, are kept as they
        // are.
        if (changed == entry.path || entry.kind == KindDataExperts) {
            list.append(entry);
        } else if (QFileInfo(changed).isDir()) {
            TargetFolder copy = entry;
            copy.path = changed;
            list.append(copy);
        }
    }
    m_shown = std::move(list);
}

void TargetFolderLists::addUserFolder(const QString& path) {
    bool found = false;
    // Marks every entry with this path, in both lists, as a marked user folder; a hit in either
    // list counts as found.
    auto mark = [&](TargetFolderList& list) {
        for (TargetFolder& entry : list)
            if (entry.path == path) {
                entry.marked = true;
                entry.kind = KindUser;
                found = true;
            }
    };
    mark(m_master);
    if (m_shown) mark(*m_shown);
    if (found) return;
    // A new path is appended, marked and of kind user, to each list that exists.
    m_master.append({path, true, KindUser});
    if (m_shown) m_shown->append({path, true, KindUser});
}

void TargetFolderLists::removeShown(int index) {
    TargetFolderList list;
    const TargetFolderList& shownList = shown();
    // `index` is a position in the shown list, not in draw order. The new master is the shown list
    // regrouped by kind, without that entry, and it keeps any swapped paths.
    for (int i : drawOrder())
        if (i != index) list.append(shownList[i]);
    setOneList(std::move(list));
}

void TargetFolderLists::mergeSearch(const TargetFolderList& found) {
    const TargetFolderList old = shown();
    // Search hits come first, in search order. A matching old entry carries its mark and kind onto
    // the hit, and unmatched old entries follow after.
    TargetFolderList result = found;
    for (const TargetFolder& entry : old) {
        bool matched = false;
        for (TargetFolder& hit : result)
            if (hit.path == entry.path) {
                hit.marked = entry.marked;
                hit.kind = entry.kind;
                matched = true;
            }
        if (!matched) result.append(entry);
    }
    setOneList(std::move(result));
}

void TargetFolderLists::setMark(const QString& path, bool marked) {
    for (TargetFolder& entry : m_master)
        if (entry.path == path) entry.marked = marked;
    if (m_shown)
        for (TargetFolder& entry : *m_shown)
            if (entry.path == path) entry.marked = marked;
}

void TargetFolderLists::setAllMarks(bool marked) {
    // Goes through shownRef only, while setMark updates both lists.
    for (TargetFolder& entry : shownRef())
        entry.marked = marked;
}

QList<int> TargetFolderLists::drawOrder() const {
    QList<int> order;
    const TargetFolderList& list = shown();
    // Groups the entries by ascending kind and keeps list order within a kind. A kind outside
    // 0..FolderKindCount-1 is never drawn.
    for (int kind = 0; kind < FolderKindCount; ++kind)
        for (int i = 0; i < list.size(); ++i)
            if (list[i].kind == kind) order.append(i);
    return order;
}

TargetFolderList LoadFolders(const QString& projectFile, bool* ok) {
    if (ok) *ok = true;
    TargetFolderList folders;
    // A missing project file gives an empty list, with ok still true.
    if (!QFileInfo(projectFile).isFile()) return folders;
    try {
        SqliteDb db(projectFile, SqliteDb::Mode::ReadOnly);
        auto paths =
            db.prepare(QStringLiteral("select Value from ini where Section=") + quoteLiteral(kPathSection));
        while (paths.step())
            folders.append({paths.text(0), false, KindDataExperts});
        auto value = [&](const QString& section, const QString& subsection) -> std::optional<QString> {
            auto st = db.prepare(QStringLiteral("select Value from ini where Section=? and Subsection=? "
                                                "order by id desc limit 1"));
            st.bindText(1, section).bindText(2, subsection);
            if (!st.step()) return std::nullopt;
            return st.text(0);
        };
        for (TargetFolder& entry : folders) {
            if (const auto kind = value(kTypeSection, entry.path))
                entry.kind = std::clamp(settingTextToInt(*kind, KindDataExperts), 0, FolderKindCount - 1);
            if (const auto marked = value(kSelectedSection, entry.path))
                entry.marked = settingTextToBool(*marked, false);
        }
    } catch (const SqlError& e) {
        // On a database error, the folders read so far are returned and ok is false.
        reportDbError(QStringLiteral("%1: %2").arg(projectFile, e.message()));
        if (ok) *ok = false;
    }
    return folders;
}

bool SaveFolders(const QString& projectFile, const TargetFolderList& folders) {
    // A missing project file is reported as failure, and no file is created.
    if (!QFileInfo(projectFile).isFile()) return false;
    try {
        SqliteDb db(projectFile);
        Transaction tx(db);
        // All three sections are cleared and rewritten inside one transaction, committed only
        // after every insert.
        db.exec(QStringLiteral("delete from ini where Section=") + quoteLiteral(kPathSection) +
                QStringLiteral(" or Section=") + quoteLiteral(kTypeSection) + QStringLiteral(" or Section=") +
                quoteLiteral(kSelectedSection));
        auto insert = db.prepare(QStringLiteral("insert into ini (Section,Subsection,Value) values (?,?,?)"));
        auto write = [&](const QString& section, const QString& subsection, const QString& value) {
            // The prepared statement is reset so it can be bound again for each row.
            insert.reset();
            insert.bindText(1, section).bindText(2, subsection).bindText(3, value);
            insert.run();
        };
        for (const TargetFolder& entry : folders) {
            // The path is the subsection of all three rows, which matches the lookups in
            // LoadFolders.
            write(kPathSection, entry.path, entry.path);
            write(kTypeSection, entry.path, QString::number(entry.kind));
            write(kSelectedSection, entry.path, boolToSettingText(entry.marked));
        }
        tx.commit();
        return true;
    } catch (const SqlError& e) {
        reportDbError(QStringLiteral("%1: %2").arg(projectFile, e.message()));
        return false;
    }
}

} // namespace qvx
