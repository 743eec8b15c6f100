#pragma once
// The six tables the tables editor shows: which database each lives in, the statement that loads
// it, its fetch-all setting, the remembered choice (Base/BaseIndex) and grid mode (Base/FieldEdit),
// and the per-table layout files INI/GridBase<i>.ini of the project folder.

#include "core/project/ProjectDb.h"
#include "core/table/RecordSet.h"

#include <QSet>
#include <QString>

namespace qvx {

inline constexpr int kBaseTableCount = 6;
// The table shown when the remembered choice is missing or out of range ("Global Settings").
inline constexpr int kBaseDefaultIndex = 3;

enum class BaseDatabase { Project, Settings };

struct BaseTable {
    const char* english; // the seeded name in the table box
    BaseDatabase database;
    const char* table;        // where changes are written
    const char* fetchSection; // Section of the project's FetchAllOnOpen key
    bool fetchDefault;        // its value while the key is absent
};

// The table of a box index (0 .. kBaseTableCount - 1); an index out of range gives the default.
const BaseTable& baseTable(int index);
bool isBaseTableIndex(int index);
// "select * from <table>".
QString baseTableStatement(int index);
// The database file of the table: the settings database or the current project's.
QString baseTableDbFile(int index);
// The table's <Section>/FetchAllOnOpen of the current project.
bool baseTableFetchAll(int index);
// Everything the record set needs to load the table and write its changes back.
RecordSet::Source baseTableSource(int index);

// The remembered table: a stored value below 0 or past the last table is rewritten as the
// default first, then the stored value is read (a value that is no number reads as the default).
int ApplyBaseIndexRule(const QString& settingsFile);

// <project folder>/INI/GridBase<i>.ini and its section "GridBase<i>".
QString baseLayoutFile(const ProjectPaths& project, int index);
QString baseLayoutSection(int index);
// Records a written layout file in the project's `files` table (nothing when it does not exist).
void RecordBaseLayoutFile(const ProjectPaths& project, int index);

// Field mode edits every column but the key: the columns of `records` other than "id".
QSet<QString> baseEditableColumns(const RecordSet& records);
bool isBaseEditableColumn(const QString& field);

} // namespace qvx
