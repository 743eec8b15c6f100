/*
 * Reads and writes the copy window's keys in the current project's settings file through the
 * SettingsGroup helpers, all under the SetFiles section; checked files are read back by scanning
 * every row of that section, so a key whose last row is false drops out of the set.
 */
#include "ui/terminal/CopyFilesSettings.h"

#include "core/base/AppState.h"
#include "core/settings/SettingsStore.h"

namespace qvx {

namespace {

const QString kSetFiles = QStringLiteral("SetFiles");
const QString kSetSelect = QStringLiteral("SetSelect");

} // namespace

CopyFilesSettings::CopyFilesSettings()
    : SettingsGroup(app().ProjectFile) {}

int CopyFilesSettings::category() const {
    return integer(kSetFiles, kSetSelect, 0);
}

void CopyFilesSettings::setCategory(int line) const {
    setInteger(kSetFiles, kSetSelect, line);
}

QSet<QString> CopyFilesSettings::checkedFiles() const {
    QSet<QString> checked;
    for (const auto& [key, value] : ReadSection(file(), QStringLiteral("ini"), kSetFiles))
        if (settingTextToBool(value, false))
            checked.insert(key);
        else
            checked.remove(key); // the later row of a key decides
    return checked;
}

void CopyFilesSettings::setFileChecked(const QString& fileKey, bool checked) const {
    setFlag(kSetFiles, fileKey, checked);
}

void CopyFilesSettings::setFilesChecked(const QStringList& fileKeys, bool checked) const {
    // The batch writes every key in one go and commits once; an empty list still commits, with no
    // rows written.
    SettingsBatch batch(file(), QStringLiteral("ini"));
    for (const QString& key : fileKeys)
        batch.write(kSetFiles, key, boolToSettingText(checked));
    batch.commit();
}

} // namespace qvx
