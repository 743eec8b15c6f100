#pragma once
// The nine on/off options of the settings window: eight live in the current project database, one
// (whole-folder report import) in the settings database.

#include <QList>
#include <QString>

namespace qvx {

struct SettingsOption {
    bool inProject; // the current project database, else the settings database
    const char* section;
    const char* subsection;
    bool def; // the value shown while the key is absent
};

inline constexpr int kSettingsOptionCount = 9;

// The current value of every option.
QList<bool> ReadSettingsOptions();
// Writes all nine options: one transaction per database.
void WriteSettingsOptions(const QList<bool>& values);

} // namespace qvx
