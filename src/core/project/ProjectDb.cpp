/*
 * Creates, opens and upgrades the SQLite project database and the project's folder tree, and moves
 * files between that database and the project folder. OpenProject creates the tables of a new or
 * empty file in one transaction, and hands any other file to UpgradeProjectBase. The upgrade backs
 * up and rebuilds an older layout, adds the columns it lacks and the trade schema, then writes the
 * selected stored files and the stored reports to disk. Each stage catches its own SqlError and
 * reports it with the file name, so the stages after it still run. The remaining functions list
 * fields, make safe column names, build report file names and read stored booleans.
 */
#include "core/project/ProjectDb.h"

#include "core/base/AppState.h"
#include "core/base/DbErrors.h"
#include "core/db/SqlQuote.h"
#include "core/db/Sqlite.h"
#include "core/db/TableColumns.h"
#include "core/project/ProjectPaths.h"
#include "core/project/ProjectSchema.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qvx {

namespace {

void reportFailure(const QString& file, const SqlError& e) {
    reportDbError(QStringLiteral("%1: %2").arg(file, e.message()));
}

// Runs a statement whose failure the upgrade ignores on purpose.
bool tryExec(SqliteDb& db, const QString& sql) {
    try {
        db.exec(sql);
        return true;
    } catch (const SqlError&) {
        // Returning false lets the caller choose what comes next, such as renaming a table back.
        return false;
    }
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Leaves a file that already holds exactly these bytes alone: reading is far cheaper than a
// synced rewrite, and every opening of a project writes its stored reports back.
bool writeFileIfDifferent(const QString& path, const QByteArray& bytes) {
    QFile existing(path);
    // Sizes are compared first, so a file of another length is never read; a missing file fails to
    // open and is written.
    if (existing.size() == bytes.size() && existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return true;
    // The read handle is closed before QSaveFile replaces the file.
    existing.close();
    return writeFileAtomically(path, bytes);
}

void getTableFields(SqliteDb& db, const QString& table, QStringList& names, QStringList& types) {
    // In the rows of table_info, column 1 is the name and column 2 the declared type. Both lists
    // are appended in the same order and are not cleared first.
    auto st = db.prepare(QStringLiteral("PRAGMA table_info(") + quoteIdent(table) + QLatin1Char(')'));
    while (st.step()) {
        names.append(st.text(1));
        types.append(st.text(2));
    }
}

// A declared type read from an old table, as it may be written into the new table's CREATE TABLE.
// The types this program writes stay as they are; anything else is quoted as an identifier, which
// SQLite accepts as a type name and reads for its affinity the same way, but which can never end
// the column definition.
QString safeColumnType(const QString& declared) {
    static const QStringList known = {
        QStringLiteral("integer"),      QStringLiteral("bool"),        QStringLiteral("double"),
        QStringLiteral("datetime"),     QStringLiteral("text"),        QStringLiteral("blob"),
        QStringLiteral("varchar(255)"), QStringLiteral("varchar(50)"),
    };
    const QString type = declared.trimmed();
    // An empty declared type gives a column definition that holds only the name.
    if (type.isEmpty()) return QString();
    for (const QString& k : known)
        if (type.compare(k, Qt::CaseInsensitive) == 0) return k;
    return quoteIdent(type);
}

// Rebuilds an old table as the table of `schema`, renaming columns that are neither fixed nor "Var_"
// ones to Var_ columns. Create, copy and drop form one transaction, so a failure leaves the old
// table exactly as it was and the next opening tries again.
bool rebuildTable(SqliteDb& db, const QString& from, const TableSchema& schema) {
    QStringList names, types;
    getTableFields(db, from, names, types);
    const QStringList fixed = schema.columnNames();
    const QString to = quoteIdent(QLatin1String(schema.name));
    QString create =
        QStringLiteral("CREATE TABLE ") + to + QStringLiteral(" (id ") + schema.typeOf(QStringLiteral("id"));
    QString copy = QStringLiteral("INSERT INTO ") + to + QStringLiteral(" Select id");
    for (int i = 0; i < names.size(); ++i) {
        // id is skipped because it was already placed first.
        if (names[i] == QLatin1String("id")) continue;
        const bool keep = fixed.contains(names[i]) || names[i].startsWith(QLatin1String("Var_"));
        // For example, an old column "Profit factor" that is not fixed becomes
        // SafeFieldName("Var_Profit factor") = "Var_Profit_factor".
        const QString newName = keep ? names[i] : SafeFieldName(QStringLiteral("Var_") + names[i]);
        create += QStringLiteral(" ,") + quoteIdent(newName) + QLatin1Char(' ') + safeColumnType(types[i]);
        // The INSERT selects the old names while CREATE uses the new ones; both lists keep the
        // same order, so the copy matches them by position.
        copy += QLatin1Char(',') + quoteIdent(names[i]);
    }
    create += QLatin1Char(')');
    copy += QStringLiteral(" from ") + quoteIdent(from);
    try {
        Transaction tx(db);
        db.exec(create);
        db.exec(copy);
        db.exec(QStringLiteral("DROP TABLE ") + quoteIdent(from));
        tx.commit();
        return true;
    } catch (const SqlError&) {
        return false;
    }
}

void restoreStoredFiles(SqliteDb& db, const ProjectPaths& project) {
    auto st = db.prepare(QStringLiteral("select * from files"));
    // Columns are looked up by name, and a files table missing any of the four is skipped
    // entirely.
    const int cSelected = st.columnIndex(QStringLiteral("Selected"));
    const int cName = st.columnIndex(QStringLiteral("Name"));
    const int cPath = st.columnIndex(QStringLiteral("Path"));
    const int cFile = st.columnIndex(QStringLiteral("File"));
    if (cSelected < 0 || cName < 0 || cPath < 0 || cFile < 0) return;
    while (st.step()) {
        // Only rows whose Selected value reads as true (e.g. "Y" or 1) are written out.
        if (!readBoolValue(st.value(cSelected))) continue;
        // Names and folders come from a file that may come from anywhere: keep them inside.
        const QString folder = project.folder + toNativeRelative(st.text(cPath));
        const QString target = folder + safeFileName(st.text(cName));
        // A target that ends up outside project.folder, whatever the stored path holds, is
        // skipped.
        if (!isInsideFolder(target, project.folder)) continue;
        QDir().mkpath(folder);
        // An existing file is never overwritten, so the copy in the folder wins over the stored
        // one.
        if (QFileInfo::exists(target)) continue;
        writeFileAtomically(target, st.blob(cFile));
    }
}

void exportStoredReports(SqliteDb& db, const ProjectPaths& project) {
    auto st = db.prepare(
        QStringLiteral("select id,Name,Symbol,Period,Model,DateFrom,DateTo,Report,Screen from datarep"));
    const QString folder = project.folder + toNativeRelative(QStringLiteral("\\Reports\\"));
    while (st.step()) {
        // The indexes follow the select list: 7 is Report and 8 is Screen.
        const QByteArray report = st.blob(7);
        // A row without a report writes neither the .htm nor the .gif.
        if (report.isEmpty()) continue;
        const QString base = ReportBaseName(st.text(0), st.text(1), st.text(2), st.text(3), st.text(4),
                                            st.text(5), st.text(6));
        writeFileIfDifferent(folder + base + QStringLiteral(".htm"), report);
        writeFileIfDifferent(folder + base + QStringLiteral(".gif"), st.blob(8));
    }
}

} // namespace

ProjectPaths ProjectPaths::current() {
    const AppState& s = app();
    // UserDir is joined to the name without a separator, so it must already end in one; the same
    // holds for forName.
    return {s.Project, s.ProjectFile, s.UserDir + s.Project};
}

ProjectPaths ProjectPaths::forName(const QString& userDir, const QString& name) {
    return {name, userDir + name + QStringLiteral(".prj"), userDir + name};
}

const QStringList& projectFolderTree() {
    // The entries are Windows-style relative paths, turned into native ones with toNativeRelative
    // wherever they are used.
    static const QStringList tree = {
        QStringLiteral("\\Set\\"),
        QStringLiteral("\\Reports\\"),
        QStringLiteral("\\Gif\\"),
        QStringLiteral("\\Data\\"),
        QStringLiteral("\\User\\"),
        QStringLiteral("\\INI\\"),
        QStringLiteral("\\Terminal\\Experts\\"),
        QStringLiteral("\\Terminal\\Include\\"),
        QStringLiteral("\\Terminal\\Files\\"),
        QStringLiteral("\\Terminal\\Indicators\\"),
        QStringLiteral("\\Terminal\\Libraries\\"),
        QStringLiteral("\\Terminal\\Presets\\"),
        QStringLiteral("\\Terminal\\Scripts\\"),
        QStringLiteral("\\Terminal\\Profiles\\"),
        QStringLiteral("\\Terminal\\Templates\\"),
        QStringLiteral("\\Terminal\\Tester\\"),
    };
    return tree;
}

QString createTableStatement(const QString& table) {
    const TableSchema* schema = projectTableSchema(table);
    // A table name without a schema gives an empty statement.
    return schema ? schema->createStatement() : QString();
}

const QStringList& fixedReportColumns() {
    // Built once, on the first call, and shared by every call after it.
    static const QStringList columns = reportTableSchema().columnNames();
    return columns;
}

const QStringList& fixedOptimizationColumns() {
    static const QStringList columns = optimizationTableSchema().columnNames();
    return columns;
}

void CreateProjectFolders(const ProjectPaths& project) {
    if (project.name.isEmpty()) return;
    const QString userDir = QFileInfo(project.folder).absolutePath();
    // The folder that holds the project folder must already exist; mkpath then creates the project
    // folder and its whole tree.
    if (!QFileInfo(userDir).isDir()) return;
    for (const QString& sub : projectFolderTree())
        QDir().mkpath(project.folder + toNativeRelative(sub));
}

void CreateProjectFolders() {
    CreateProjectFolders(ProjectPaths::current());
}

namespace {

// A project file still to be made: missing, or a database without a single table (a creation cut
// short, e.g. killed, leaves one). Anything else, even a file that is no database, is upgraded.
bool needsCreation(const QString& file) {
    if (!QFileInfo::exists(file)) return true;
    try {
        // A file that cannot be opened or queried counts as existing, so the upgrade path reports
        // its errors.
        SqliteDb db(file);
        auto st = db.prepare(QStringLiteral("select count(*) from sqlite_master"));
        return st.step() && st.int64(0) == 0;
    } catch (const SqlError&) {
        return false;
    }
}

} // namespace

void OpenProject(const ProjectPaths& project) {
    if (!project.isSet()) return;
    CreateProjectFolders(project);
    // Any file with at least one table goes to the upgrade instead.
    if (!needsCreation(project.file)) {
        UpgradeProjectBase(project);
        return;
    }
    try {
        // ReadWriteCreate creates the file when it is missing.
        SqliteDb db(project.file, SqliteDb::Mode::ReadWriteCreate);
        // The four tables come together or not at all, so no project is ever left half made.
        Transaction tx(db);
        for (const TableSchema* table : projectTableSchemas()) {
            try {
                // Only missing tables are created, so a table already present is left as it is.
                if (!db.tableExists(QLatin1String(table->name))) db.exec(table->createStatement());
            } catch (const SqlError& e) {
                reportFailure(project.file, e);
            }
        }
        try {
            ensureTradeSchema(db);
        } catch (const SqlError& e) {
            reportFailure(project.file, e);
        }
        tx.commit();
    } catch (const SqlError& e) {
        reportFailure(project.file, e);
    }
}

void OpenProject() {
    const ProjectPaths project = ProjectPaths::current();
    if (!project.isSet()) return;
    if (!needsCreation(project.file)) {
        // The overload without arguments also clears the current project when the upgrade fails,
        // which the path through OpenProject(project) does not do.
        UpgradeProjectBase();
        return;
    }
    OpenProject(project);
}

// Returns false only when the backup copy fails; every database error is reported and the function
// still returns true.
bool UpgradeProjectBase(const ProjectPaths& project) {
    CreateProjectFolders(project);
    try {
        SqliteDb db(project.file);
        // A file without a datarep table counts as the older layout.
        if (!db.tableExists(QStringLiteral("datarep"))) {
            // An older layout: keep a copy of the file as it was before touching anything.
            const QFileInfo info(project.file);
            // For example, project "Alpha" stored as "/u/Alpha.prj" is backed up as
            // "/u/Alpha_version_3_copy.prj".
            const QString backup = info.absolutePath() + QLatin1Char('/') + project.name +
                                   QStringLiteral("_version_3_copy") +
                                   (info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix());
            // The database stays closed while the file is copied and is opened again before any
            // change.
            db.close();
            // QFile::copy does not overwrite an existing file, so an earlier backup is removed
            // first.
            QFile::remove(backup);
            if (!QFile::copy(project.file, backup)) return false;
            db.open(project.file);

            // An old "data" table is rebuilt into the report table's schema and then dropped, or
            // the report table is created when there is none.
            if (!db.tableExists(QStringLiteral("data")))
                tryExec(db, reportTableSchema().createStatement());
            else
                rebuildTable(db, QStringLiteral("data"), reportTableSchema());

            if (db.tableExists(QStringLiteral("dataopt"))) {
                // dataopt is renamed out of the way first because the rebuilt table takes the
                // schema's name; when the rebuild fails, the old name is restored.
                if (tryExec(db, QStringLiteral("ALTER TABLE dataopt RENAME TO dataopt_old")) &&
                    !rebuildTable(db, QStringLiteral("dataopt_old"), optimizationTableSchema()))
                    tryExec(db, QStringLiteral("ALTER TABLE dataopt_old RENAME TO dataopt"));
            } else {
                tryExec(db, optimizationTableSchema().createStatement());
            }
            for (const TableSchema* table : {&filesTableSchema(), &iniTableSchema()})
                if (!db.tableExists(QLatin1String(table->name))) tryExec(db, table->createStatement());
        }

        // Columns of the fixed layout that older versions did not have.
        for (const TableSchema* table : {&reportTableSchema(), &optimizationTableSchema()}) {
            // A table that is missing gives no columns and is skipped.
            TableColumns columns(db, QLatin1String(table->name));
            if (columns.isEmpty()) continue;
            for (const QString& column :
                 {QStringLiteral("Copied"), QStringLiteral("Marked"), QStringLiteral("Note")})
                columns.ensure(db, column, table->typeOf(column));
        }

        try {
            // The trade schema gets a transaction of its own, apart from the earlier steps.
            Transaction tx(db);
            ensureTradeSchema(db);
            tx.commit();
        } catch (const SqlError& e) {
            reportFailure(project.file, e);
        }
        // Restoring and exporting are tried separately, so a failure in one still lets the other
        // run.
        try {
            restoreStoredFiles(db, project);
        } catch (const SqlError& e) {
            reportFailure(project.file, e);
        }
        try {
            exportStoredReports(db, project);
        } catch (const SqlError& e) {
            reportFailure(project.file, e);
        }
    } catch (const SqlError& e) {
        reportFailure(project.file, e);
    }
    return true;
}

void UpgradeProjectBase() {
    // A failed upgrade clears the current project.
    if (!UpgradeProjectBase(ProjectPaths::current())) app().setProject(QString(), QString());
}

void GetTableFields(const QString& dbFile, const QString& table, QStringList& names, QStringList& types) {
    // A path that is not a file leaves both lists untouched.
    if (!QFileInfo(dbFile).isFile()) return;
    try {
        SqliteDb db(dbFile, SqliteDb::Mode::ReadOnly);
        getTableFields(db, table, names, types);
    } catch (const SqlError& e) {
        reportFailure(dbFile, e);
    }
}

void GetTableFields(QStringList& names, QStringList& types, const QString& table) {
    // The parameter order differs from the overload with a file: the names, then the types, then
    // the table.
    GetTableFields(app().ProjectFile, table, names, types);
}

bool TableHasField(const QString& dbFile, const QString& field, const QString& table) {
    QStringList names, types;
    GetTableFields(dbFile, table, names, types);
    // SQLite's rule for names: letter case does not matter.
    for (const QString& name : std::as_const(names))
        if (TableColumns::key(name) == TableColumns::key(field)) return true;
    return false;
}

bool TableHasField(const QString& field, const QString& table) {
    return TableHasField(app().ProjectFile, field, table);
}

QString SafeFieldName(const QString& text) {
    // The first character becomes "X" when it is a digit or a special character and not a Latin
    // letter, e.g. "1st" gives "Xst" and "_a" gives "Xa".
    static const QString special = QStringLiteral(" !\"*/:<>?\\_|");
    // Cyrillic А..Я (U+0410..U+042F) without Ё; unlisted letters map to "_".
    static const char16_t upper[32] = {u'A', u'B', u'V', u'G', u'D', u'E', u'J', u'Z', u'I', u'_', u'K',
                                       u'L', u'M', u'N', u'O', u'P', u'R', u'S', u'T', u'U', u'F', u'H',
                                       u'C', u'C', u'S', u'S', u'_', u'Y', u'_', u'E', u'U', u'Y'};
    auto isLatin = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    QString out = text;
    for (int i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        // Any other first character, Cyrillic included, goes through the rules below.
        if (i == 0 && !isLatin(c) && (isDigit(c) || special.contains(c))) {
            out[i] = u'X';
            continue;
        }
        if (special.contains(c)) {
            out[i] = u'_';
        } else if (isDigit(c) || isLatin(c)) {
            // stays
        } else if (c.unicode() >= 0x0410 && c.unicode() <= 0x042F) {
            // Capital Cyrillic letters index the table from U+0410, e.g. U+0411 is index 1, which
            // gives "B".
            out[i] = QChar(upper[c.unicode() - 0x0410]);
        } else if (c.unicode() >= 0x0430 && c.unicode() <= 0x044F) {
            // Small Cyrillic letters use the same table from U+0430 and are lowered, while "_"
            // stays "_".
            const QChar up(upper[c.unicode() - 0x0430]);
            out[i] = up == u'_' ? up : up.toLower();
        } else {
            // Every other character becomes "_", so the result always has the same length as the
            // input.
            out[i] = u'_';
        }
    }
    return out;
}

void SaveFileToBase(const ProjectPaths& project, const QString& path) {
    const QFileInfo info(path);
    // Empty files are never stored.
    if (!info.isFile() || info.size() == 0) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) return;

    const QString name = info.fileName();
    const QString absolute = info.absoluteFilePath();
    // Files inside the project keep their folder relative to it, and any other file is stored
    // under \User\.
    const bool inside = isInsideFolder(absolute, project.folder);
    QString folder;
    if (inside) {
        // For example, "/p/Alpha/Set/a.set" in project folder "/p/Alpha" gives "/Set/", which is
        // then turned into the Windows-style form that restoreStoredFiles reads back.
        const QString nativeFolder =
            info.absolutePath().mid(QDir::cleanPath(project.folder).size()) + QLatin1Char('/');
        folder = toWindowsRelative(nativeFolder);
    } else {
        folder = QStringLiteral("\\User\\");
    }
    // The extension keeps its dot and comes from the last dot, e.g. "a.tar.gz" gives ".gz"; a name
    // without a suffix gets an empty one.
    const QString ext = info.suffix().isEmpty() || !name.contains(QLatin1Char('.'))
                            ? QString()
                            : name.mid(name.lastIndexOf(QLatin1Char('.')));
    // Name and Path together identify a stored file.
    const QString where = QStringLiteral(" WHERE Name=") + quoteLiteral(name) + QStringLiteral(" and Path=") +
                          quoteLiteral(folder);
    try {
        SqliteDb db(project.file);
        // An existing row is updated in place, or else a new one is inserted; where.mid(1) drops
        // the leading space.
        const bool exists = db.prepare(QStringLiteral("Select * from files") + where).step();
        auto st =
            db.prepare(exists ? QStringLiteral("update files set Selected=:Selected,Name=:Name,Path=:Path,"
                                               "Ext=:Ext,File=:File  ") +
                                    where.mid(1)
                              : QStringLiteral("insert into files (Selected,Name,Path,Ext,File) VALUES "
                                               "(:Selected,:Name,:Path,:Ext,:File)"));
        // Selected is set to "Y", so the file is written back to the folder when the project is
        // next upgraded.
        st.bindText(":Selected", QStringLiteral("Y"))
            .bindText(":Name", name)
            .bindText(":Path", folder)
            .bindText(":Ext", ext)
            .bindBlob(":File", bytes);
        st.run();
    } catch (const SqlError& e) {
        reportFailure(project.file, e);
    }
}

void SaveFileToBase(const QString& path) {
    SaveFileToBase(ProjectPaths::current(), path);
}

QString ReportBaseName(const QString& id, const QString& name, const QString& symbol, const QString& period,
                       const QString& model, const QString& dateFrom, const QString& dateTo) {
    auto dotted = [](const QString& stored) {
        // A stored value that starts with yyyy-MM-dd is shown as dd.MM.yyyy; anything else is kept
        // as it is.
        const QDate date = QDate::fromString(stored.left(10), QStringLiteral("yyyy-MM-dd"));
        return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : stored;
    };
    // The parts are joined with "_", the two dates with "-", and the whole name is made safe for
    // use as a file name.
    return safeFileName(id + QLatin1Char('_') + name + QLatin1Char('_') + symbol + QLatin1Char('_') + period +
                        QLatin1Char('_') + model + QLatin1Char('_') + dotted(dateFrom) + QLatin1Char('-') +
                        dotted(dateTo));
}

bool readBoolValue(const QVariant& value) {
    // Null and invalid values read as false.
    if (value.isNull() || !value.isValid()) return false;
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return value.toLongLong() != 0;
    if (value.typeId() == QMetaType::Double) return value.toDouble() != 0.0;
    // Text is trimmed and compared without regard to case: "Y", "YES", "T" and "TRUE" are true;
    // other text is true only when it is a nonzero integer, e.g. "2" is true, while "N" and "0.5"
    // are false.
    const QString text = value.toString().trimmed().toUpper();
    if (text == QLatin1String("Y") || text == QLatin1String("YES") || text == QLatin1String("T") ||
        text == QLatin1String("TRUE"))
        return true;
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    return ok && number != 0;
}

} // namespace qvx
