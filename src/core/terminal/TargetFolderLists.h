#pragma once
// The copy window's two lists of target folders: the master list (the folders as they are for the
// running user) and the shown list (the same folders for the user chosen in the user box). While
// the chosen user is the running user they are one list.

#include "core/terminal/TargetFolders.h"

#include <optional>

namespace qvx {

// `path` with every path segment equal to `fromUser` replaced by `toUser`. Under Wine a user's
// folders hold the name twice (/home/<user>/.wine/drive_c/users/<user>/), so every segment is
// substituted, and never a part of a longer name.
QString substituteUserInPath(const QString& path, const QString& fromUser, const QString& toUser);

class TargetFolderLists {
public:
    const TargetFolderList& shown() const { return m_shown ? *m_shown : m_master; }
    const TargetFolderList& master() const { return m_master; }
    bool isOneList() const { return !m_shown.has_value(); }

    // Makes `list` the shown and the master list (one list).
    void setOneList(TargetFolderList list);

    // The user box: the running user shows the master list; another user a list derived from it
    // whose paths name that user, keeping only the folders that exist (data folders of the
    // virtualised store, kind 4, are copied unchanged).
    void showForUser(const QString& runningUser, const QString& chosenUser);

    // "Add Path": a listed folder is marked and becomes a user folder (kind 0); a new one is
    // appended, marked, to both lists.
    void addUserFolder(const QString& path);

    // Removes the shown entry at `index`; the rest, grouped by kind as drawn, becomes one list.
    void removeShown(int index);

    // "Search...": the found folders first, in search order, taking over the mark and kind of a
    // listed folder with the same path; listed folders the search did not find follow. One list.
    void mergeSearch(const TargetFolderList& found);

    void setMark(const QString& path, bool marked); // in both lists
    void setAllMarks(bool marked);                  // shown list

    // Indices of the shown list in drawing order: grouped by kind, kind 0 first, list order within.
    QList<int> drawOrder() const;

private:
    TargetFolderList& shownRef() { return m_shown ? *m_shown : m_master; }
    TargetFolderList m_master;
    std::optional<TargetFolderList> m_shown; // set while another user is chosen
};

// The stored folder list of a project database (ExportFoldersPath/Type/Selected). `ok` is false
// when a statement failed (reported); the list then holds what was read.
TargetFolderList LoadFolders(const QString& projectFile, bool* ok = nullptr);
// Replaces the stored folder list in one transaction; false when it failed (reported, nothing
// changed).
bool SaveFolders(const QString& projectFile, const TargetFolderList& folders);

} // namespace qvx
