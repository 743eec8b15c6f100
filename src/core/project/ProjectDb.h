#pragma once
// The project database: its four tables, creation, the upgrade of older layouts, the folder tree
// beside it, and the small operations the imports and exports share.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace qvx {

// Where a project lives: UserDir + name + ".prj" and the folder UserDir + name.
struct ProjectPaths {
    QString name;
    QString file;
    QString folder; // no trailing separator

    bool isSet() const { return !name.isEmpty() && !file.isEmpty(); }
    static ProjectPaths current(); // from the application state
    static ProjectPaths forName(const QString& userDir, const QString& name);
};

// The fixed folder tree below the project folder, in creation order, in the stored Windows form.
const QStringList& projectFolderTree();
// The CREATE TABLE statement of datarep, dataopt, files or ini.
QString createTableStatement(const QString& table);
// The fixed columns of datarep and dataopt, in order.
const QStringList& fixedReportColumns();
const QStringList& fixedOptimizationColumns();

// Makes the current project ready: folders, then create or upgrade its database.
void OpenProject();
void OpenProject(const ProjectPaths& project);
void CreateProjectFolders(const ProjectPaths& project);
void CreateProjectFolders();
// Brings the database up to date and writes stored files and reports back to the folder tree.
// Returns false when an old layout could not be backed up (nothing changed then); the app-state
// overload then clears the current project.
bool UpgradeProjectBase(const ProjectPaths& project);
void UpgradeProjectBase();

// Column names and declared types of a table, in column order.
void GetTableFields(const QString& dbFile, const QString& table, QStringList& names, QStringList& types);
void GetTableFields(QStringList& names, QStringList& types, const QString& table); // current project
bool TableHasField(const QString& dbFile, const QString& field, const QString& table);
bool TableHasField(const QString& field, const QString& table); // current project

// An input name turned into a column name: Latin letters, digits and "_" only, Cyrillic
// transliterated, a leading digit or special character replaced by "X".
QString SafeFieldName(const QString& text);

// Records a file written for the project in the `files` table (insert or update by name and
// folder). Files outside the project folder are kept under "\User\", one row per name.
void SaveFileToBase(const ProjectPaths& project, const QString& path);
void SaveFileToBase(const QString& path); // current project

// id_Name_Symbol_Period_Model_DD.MM.YYYY-DD.MM.YYYY, safe as a file name. Dates come as stored
// (YYYY-MM-DD); any other text is kept as it is.
QString ReportBaseName(const QString& id, const QString& name, const QString& symbol, const QString& period,
                       const QString& model, const QString& dateFrom, const QString& dateTo);

// Boolean columns: true for Y, YES, T, TRUE (any case) or a non-zero whole number.
bool readBoolValue(const QVariant& value);

} // namespace qvx
