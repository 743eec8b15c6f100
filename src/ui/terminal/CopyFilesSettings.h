#pragma once
// The copy window's keys in the current project: the file category shown and which project files
// are checked for copying (SetFiles/<file key>). The target folders have their own table
// (TargetFolderLists).

#include "core/settings/SettingsGroup.h"

#include <QSet>
#include <QStringList>

namespace qvx {

class CopyFilesSettings : public SettingsGroup {
public:
    CopyFilesSettings();

    // SetFiles/SetSelect: the line of the category box, 0 by default.
    int category() const;
    void setCategory(int line) const;

    // The file keys stored as checked.
    QSet<QString> checkedFiles() const;
    void setFileChecked(const QString& fileKey, bool checked) const;
    // Several files at once, in one transaction (a failure is reported by the store).
    void setFilesChecked(const QStringList& fileKeys, bool checked) const;
};

} // namespace qvx
