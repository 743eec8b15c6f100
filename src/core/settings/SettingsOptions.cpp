/*
 * Reads and writes the settings window's options as one list of bools whose positions follow
 * kOptions, where each entry names the database, section, key and default. Reading opens a
 * connection per option; writing splits the values into one batch per database.
 */
#include "core/settings/SettingsOptions.h"

#include "core/base/AppState.h"
#include "core/settings/SettingsStore.h"

namespace qvx {

namespace {

// The position of an entry is its index in the window's list. Eight entries go to the project
// database and SaveAllReports to the settings database.
const SettingsOption kOptions[kSettingsOptionCount] = {
    {true, "Reports", "FetchAllOnOpen", true},
    {true, "Optimization", "FetchAllOnOpen", true},
    {true, "Base", "FetchAllOnOpen", true},
    {true, "Optimization", "SaveFilterBeforeExit", true},
    {true, "Reports", "SaveFilterBeforeExit", true},
    {true, "Main", "SaveWindowsBeforeExit", false},
    {true, "Main", "SaveWindowsParameters", true},
    {false, "Main", "SaveAllReports", true},
    {true, "Main", "AllReports", false},
};

// The file is looked up at each call, so options follow whatever project is current then.
QString fileOf(const SettingsOption& option) {
    return option.inProject ? app().ProjectFile : app().SettingsFile;
}

} // namespace

QList<bool> ReadSettingsOptions() {
    QList<bool> values;
    for (const SettingsOption& o : kOptions)
        values.append(ReadIniBool(fileOf(o), QLatin1String(o.section), QLatin1String(o.subsection), o.def));
    return values;
}

void WriteSettingsOptions(const QList<bool>& values) {
    SettingsBatch project(app().ProjectFile, QStringLiteral("ini"));
    SettingsBatch settings(app().SettingsFile, QStringLiteral("ini"));
    // A shorter list writes only its first entries; values past the ninth are ignored.
    for (int i = 0; i < kSettingsOptionCount && i < values.size(); ++i) {
        const SettingsOption& o = kOptions[i];
        (o.inProject ? project : settings)
            .write(QLatin1String(o.section), QLatin1String(o.subsection), boolToSettingText(values[i]));
    }
    // The two commits are separate transactions, so a failure in the settings database does not
    // undo the project's rows.
    project.commit();
    settings.commit();
}

} // namespace qvx
