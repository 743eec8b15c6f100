/*
 * Describes the tables editor's six tables with the fixed kTables array and turns a box index into
 * everything the record set needs through baseTableSource. Every accessor goes through baseTable,
 * so an out-of-range index becomes kBaseDefaultIndex. The file also checks the remembered index in
 * the settings database, and names and records the per-table grid layout files of the project.
 */
#include "core/table/BaseTables.h"

#include "core/base/AppState.h"
#include "core/settings/AppSettings.h"
#include "core/settings/ProjectSettings.h"

#include <QFileInfo>

namespace qvx {

namespace {

// Entries are in box index order. Two rows share the table ini and differ only in database, so
// baseTableDbFile, not the table name, tells them apart.
const BaseTable kTables[kBaseTableCount] = {
    {"Optimization Data", BaseDatabase::Project, "dataopt", "Optimization", false},
    {"Strategy Tester Data", BaseDatabase::Project, "datarep", "Reports", false},
    {"Project Files", BaseDatabase::Project, "files", "Base", true},
    {"Global Settings", BaseDatabase::Settings, "ini", "Base", true},
    {"Project Settings", BaseDatabase::Project, "ini", "Base", true},
    {"Languages", BaseDatabase::Settings, "lng", "Base", true},
};

} // namespace

bool isBaseTableIndex(int index) {
    return index >= 0 && index < kBaseTableCount;
}

const BaseTable& baseTable(int index) {
    return kTables[isBaseTableIndex(index) ? index : kBaseDefaultIndex];
}

QString baseTableStatement(int index) {
    return QStringLiteral("select * from ") + QLatin1String(baseTable(index).table);
}

QString baseTableDbFile(int index) {
    return baseTable(index).database == BaseDatabase::Settings ? app().SettingsFile : app().ProjectFile;
}

bool baseTableFetchAll(int index) {
    const BaseTable& t = baseTable(index);
    // The fetch switch always comes from the current project's settings, even for the two tables
    // kept in the settings database.
    return ProjectSettings().fetchAllOnOpen(QLatin1String(t.fetchSection), t.fetchDefault);
}

RecordSet::Source baseTableSource(int index) {
    RecordSet::Source source;
    source.dbFile = baseTableDbFile(index);
    source.table = QLatin1String(baseTable(index).table);
    source.sql = baseTableStatement(index);
    source.fetchAll = baseTableFetchAll(index);
    return source;
}

int ApplyBaseIndexRule(const QString& settingsFile) {
    const AppSettings settings(settingsFile);
    // Reading with 0 as the default makes a missing key count as in range, so nothing is written
    // and the read below returns kBaseDefaultIndex.
    if (!isBaseTableIndex(settings.tablesEditorIndex(0))) settings.setTablesEditorIndex(kBaseDefaultIndex);
    // A value that is no number reads as the default here; a file that could not be written
    // still yields an index the box has.
    const int index = settings.tablesEditorIndex(kBaseDefaultIndex);
    return isBaseTableIndex(index) ? index : kBaseDefaultIndex;
}

QString baseLayoutFile(const ProjectPaths& project, int index) {
    return project.folder + QStringLiteral("/INI/GridBase") + QString::number(index) + QStringLiteral(".ini");
}

QString baseLayoutSection(int index) {
    return QStringLiteral("GridBase") + QString::number(index);
}

void RecordBaseLayoutFile(const ProjectPaths& project, int index) {
    const QString file = baseLayoutFile(project, index);
    if (project.isSet() && QFileInfo(file).isFile()) SaveFileToBase(project, file);
}

bool isBaseEditableColumn(const QString& field) {
    // Only the exact name "id" is excluded; the comparison is case-sensitive, so a column named
    // "ID" counts as editable.
    return field != QLatin1String("id");
}

QSet<QString> baseEditableColumns(const RecordSet& records) {
    QSet<QString> columns;
    for (int c = 0; c < records.columnCount(); ++c)
        if (isBaseEditableColumn(records.column(c).name)) columns.insert(records.column(c).name);
    return columns;
}

} // namespace qvx
