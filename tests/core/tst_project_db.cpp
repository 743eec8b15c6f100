/*
 * Tests how a project's SQLite file is created, brought up to date and restored. It covers the
 * fixed table layouts, adding missing columns, rebuilding an old single data table after making a
 * backup copy, refusing text with more than one statement, and writing stored files and reports
 * back into the project folder. Each test either creates a named project with test::createProject
 * or writes a file by hand and passes it to OpenProject, then inspects the result through its own
 * connections. Project names differ from test to test, so tests do not share files inside the one
 * scratch home.
 */
#include "CoreTestSupport.h"

#include "core/base/AppState.h"
#include "core/db/SqlQuote.h"
#include "core/db/Sqlite.h"
#include "core/project/ProjectDb.h"
#include "core/project/ProjectPaths.h"
#include "core/project/ProjectSchema.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace qvx;

namespace {

using test::writeFile;

// Column names of a table in order; the types are read as well and dropped.
QStringList columns(const QString& file, const QString& table) {
    QStringList names, types;
    GetTableFields(file, table, names, types);
    return names;
}

// Text of a file, or the marker <missing>, so a failed comparison shows that the file was absent
// rather than empty.
QString readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

// Meant for count(*) queries, which always return one row.
int count(const QString& file, const QString& sql) {
    SqliteDb db(file, SqliteDb::Mode::ReadOnly);
    auto st = db.prepare(sql);
    st.step();
    return int(st.int64(0));
}

} // namespace

class ProjectDbTest : public QObject {
    Q_OBJECT
    test::TempHome m_home;

private slots:
    void initTestCase() { QVERIFY(m_home.start()); }

    // A fresh project has datarep with its 50 fixed columns, dataopt, files and ini, plus every
    // folder of the project tree.
    void newProjectHasTheFourTables() {
        test::createProject(QStringLiteral("fresh"));
        const QString file = app().ProjectFile;
        const QStringList rep = columns(file, QStringLiteral("datarep"));
        QCOMPARE(rep.size(), 50);
        QCOMPARE(rep, fixedReportColumns());
        QCOMPARE(columns(file, QStringLiteral("dataopt")), fixedOptimizationColumns());
        QCOMPARE(columns(file, QStringLiteral("files")),
                 QStringList({"id", "Selected", "Name", "Path", "Ext", "File"}));
        QCOMPARE(columns(file, QStringLiteral("ini")), QStringList({"id", "Section", "Subsection", "Value"}));
        for (const QString& sub : projectFolderTree())
            QVERIFY2(QFileInfo(app().projectFolder() + toNativeRelative(sub)).isDir(), qPrintable(sub));
        // TableHasField checks the current project. The column is spelled AbsDrowdown, and
        // AbsDrawdown does not match it.
        QVERIFY(TableHasField(QStringLiteral("AbsDrowdown"), QStringLiteral("datarep")));
        // SQLite's rule for names: letter case does not matter, so this is the same column.
        QVERIFY(TableHasField(QStringLiteral("absdrowdown"), QStringLiteral("datarep")));
        QVERIFY(!TableHasField(QStringLiteral("AbsDrawdown"), QStringLiteral("datarep")));
    }

    // Every table of a new project, the trades table too, has the columns its schema lists, with
    // their declared types, in order: the CREATE statements are made from that list.
    void tablesAreCreatedAsTheirSchemaSays_data() {
        QTest::addColumn<QString>("table");
        for (const TableSchema* schema : projectTableSchemas())
            QTest::newRow(schema->name) << QString::fromLatin1(schema->name);
        // trades gets its own row beside the schema list.
        QTest::newRow("trades") << QStringLiteral("trades");
    }

    void tablesAreCreatedAsTheirSchemaSays() {
        QFETCH(QString, table);
        // One project per table, named after it.
        test::createProject(QStringLiteral("schema_") + table);
        const TableSchema* schema = projectTableSchema(table);
        QVERIFY(schema);
        QStringList names, types;
        GetTableFields(app().ProjectFile, table, names, types);
        QStringList declared;
        for (const SchemaColumn& c : schema->columns)
            declared.append(QString::fromLatin1(c.type).section(QLatin1Char(' '), 0, 0));
        QCOMPARE(names, schema->columnNames());
        QCOMPARE(types.join(QLatin1Char(',')).toLower(), declared.join(QLatin1Char(',')));
        // Its constraints stay with the key column: it is the table's primary key.
        SqliteDb db(app().ProjectFile);
        auto key = db.prepare(QStringLiteral("select pk from pragma_table_info(") + quoteLiteral(table) +
                              QStringLiteral(") where name='id'"));
        QVERIFY(key.step());
        QCOMPARE(key.int64(0), 1);
    }

    void missingColumnsAreAddedOnce() {
        // Hand-made tables that lack the tracking columns.
        const ProjectPaths p = ProjectPaths::forName(app().UserDir, QStringLiteral("nonote"));
        {
            SqliteDb db(p.file, SqliteDb::Mode::ReadWriteCreate);
            db.exec(QStringLiteral(
                "CREATE TABLE datarep (id integer PRIMARY KEY, Selected bool, Name varchar(255))"));
            db.exec(
                QStringLiteral("CREATE TABLE dataopt (id integer PRIMARY KEY, Selected bool, Copied bool)"));
        }
        OpenProject(p);
        // The second opening finds the columns already there and adds nothing, so none of them
        // appear twice.
        OpenProject(p);
        // Copied, Marked and Note are added after the existing columns; dataopt already has
        // Copied, so only Marked and Note are added there.
        QCOMPARE(columns(p.file, QStringLiteral("datarep")),
                 QStringList({"id", "Selected", "Name", "Copied", "Marked", "Note"}));
        QCOMPARE(columns(p.file, QStringLiteral("dataopt")),
                 QStringList({"id", "Selected", "Copied", "Marked", "Note"}));
        QStringList names, types;
        GetTableFields(p.file, QStringLiteral("datarep"), names, types);
        // The last column, the added Note, is declared varchar(255).
        QCOMPARE(types.last(), QStringLiteral("varchar(255)"));
    }

    void oldLayoutIsRebuiltWithBackup() {
        const ProjectPaths p = ProjectPaths::forName(app().UserDir, QStringLiteral("old"));
        {
            SqliteDb db(p.file, SqliteDb::Mode::ReadWriteCreate);
            // The old layout: one table named data whose input columns have no Var_ prefix, some
            // of them named with a space or in Cyrillic.
            db.exec(
                QStringLiteral("CREATE TABLE data (id integer PRIMARY KEY, Name varchar(255), Lots double, "
                               "Var_Keep integer, \"Stop Loss\" integer, Лот double)"));
            db.exec(QStringLiteral("INSERT INTO data VALUES (7, 'EA', 0.1, 3, 50, 2)"));
            db.exec(QStringLiteral(
                "CREATE TABLE dataopt (id integer PRIMARY KEY, Name varchar(255), Depth integer)"));
            db.exec(QStringLiteral("INSERT INTO dataopt VALUES (3, 'EA', 12)"));
        }
        OpenProject(p);
        // Before the rebuild the file is copied to name_version_3_copy.prj in the user folder.
        QVERIFY(QFileInfo::exists(app().UserDir + QStringLiteral("old_version_3_copy.prj")));
        // data becomes datarep. id and Name stay; each input column gets Var_ and a safe name
        // ("Stop Loss" becomes Var_Stop_Loss, Лот becomes Var_Lot), and the three tracking columns
        // follow.
        QCOMPARE(columns(p.file, QStringLiteral("datarep")),
                 QStringList({"id", "Name", "Var_Lots", "Var_Keep", "Var_Stop_Loss", "Var_Lot", "Copied",
                              "Marked", "Note"}));
        // dataopt is rebuilt the same way, and no dataopt_old is left behind.
        QCOMPARE(columns(p.file, QStringLiteral("dataopt")),
                 QStringList({"id", "Name", "Var_Depth", "Copied", "Marked", "Note"}));
        SqliteDb db(p.file, SqliteDb::Mode::ReadOnly);
        QVERIFY(!db.tableExists(QStringLiteral("data")));
        QVERIFY(!db.tableExists(QStringLiteral("dataopt_old")));
        QVERIFY(db.tableExists(QStringLiteral("files")) && db.tableExists(QStringLiteral("ini")));
        auto st = db.prepare(QStringLiteral("select id, Var_Lots, Var_Stop_Loss from datarep"));
        QVERIFY(st.step());
        // Values move with their columns: id 7, lots 0.1, stop loss 50.
        QCOMPARE(st.int64(0), 7);
        QCOMPARE(st.real(1), 0.1);
        QCOMPARE(st.int64(2), 50);
    }

    // Declared types of an old table are text from the file: opening it must never run them.
    void hostileOldLayoutRunsNothing_data() {
        // The expected affinity follows SQLite's rules for type text: any INT gives integer, so
        // "text, Evil integer ..." is integer; DOUB gives real; CHAR gives text.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("affinity"); // typeof() of the copied value 3
        // %1 is replaced below by the victim project's path, so this text names a real file.
        QTest::newRow("attach and delete") << QStringLiteral("int); ATTACH DATABASE '%1' AS v; DELETE FROM "
                                                             "v.datarep; --")
                                           << QStringLiteral("integer");
        // This text would add a second column if it were pasted into a CREATE statement.
        QTest::newRow("second column")
            << QStringLiteral("text, Evil integer DEFAULT 1) --") << QStringLiteral("integer");
        QTest::newRow("quote inside") << QStringLiteral("double\"x") << QStringLiteral("real");
        QTest::newRow("known type in other case") << QStringLiteral("VARCHAR(255)") << QStringLiteral("text");
    }
    void hostileOldLayoutRunsNothing() {
        QFETCH(QString, type);
        QFETCH(QString, affinity);
        // A hash of the data tag keeps each row's Victim and Evil projects apart.
        const QString tag = QString::number(qHash(QString::fromLatin1(QTest::currentDataTag())));
        const ProjectPaths victim = ProjectPaths::forName(app().UserDir, QStringLiteral("Victim") + tag);
        // Opening creates the victim project with its tables; one row is then put into its
        // datarep.
        OpenProject(victim);
        {
            SqliteDb db(victim.file);
            db.exec(QStringLiteral("insert into datarep (Name) values ('kept')"));
        }
        const ProjectPaths evil = ProjectPaths::forName(app().UserDir, QStringLiteral("Evil") + tag);
        {
            // A type written as a quoted name: SQLite keeps it without its quotes as the declared type.
            SqliteDb db(evil.file, SqliteDb::Mode::ReadWriteCreate);
            QString declared = type;
            declared.replace(QStringLiteral("%1"), victim.file);
            db.exec(QStringLiteral("CREATE TABLE data (id integer PRIMARY KEY, Name varchar(255), Lots ") +
                    quoteIdent(declared) + QStringLiteral(")"));
            // The value goes in as the text '3', so its stored type after the rebuild shows the
            // affinity the new column received.
            db.exec(QStringLiteral("INSERT INTO data VALUES (1, 'EA', '3')"));
        }
        QFile victimFile(victim.file);
        QVERIFY(victimFile.open(QIODevice::ReadOnly));
        // The victim's bytes before the opening; they are compared afterwards to show nothing was
        // written to the file.
        const QByteArray before = victimFile.readAll();
        victimFile.close();

        OpenProject(evil);

        QVERIFY(victimFile.open(QIODevice::ReadOnly));
        QCOMPARE(victimFile.readAll(), before);
        // The victim's datarep still holds its one row.
        QCOMPARE(count(victim.file, QStringLiteral("select count(*) from datarep")), 1);
        // The old table is rebuilt all the same, its column keeping the affinity of its type.
        QCOMPARE(columns(evil.file, QStringLiteral("datarep")),
                 QStringList({"id", "Name", "Var_Lots", "Copied", "Marked", "Note"}));
        SqliteDb db(evil.file, SqliteDb::Mode::ReadOnly);
        auto st = db.prepare(QStringLiteral("select typeof(Var_Lots) from datarep"));
        QVERIFY(st.step());
        QCOMPARE(st.text(0), affinity);
        QVERIFY(!db.tableExists(QStringLiteral("data")));
    }

    // Statements run one at a time: text holding a second one is refused, and nothing of it runs.
    void moreThanOneStatementIsRefused() {
        const QString file = app().UserDir + QStringLiteral("two_statements.db");
        SqliteDb db(file, SqliteDb::Mode::ReadWriteCreate);
        db.exec(QStringLiteral("create table t (x)"));
        // One statement followed by a comment, spaces and a stray ";" is accepted.
        db.exec(QStringLiteral("insert into t values (1); -- a comment and spaces may follow\n  ;"));
        // Refused before anything runs: the insert of 2 does not happen, so the count below stays
        // 1 and t still exists.
        QVERIFY_THROWS_EXCEPTION(SqlError, db.exec(QStringLiteral("insert into t values (2); drop table t")));
        QVERIFY_THROWS_EXCEPTION(SqlError, db.prepare(QStringLiteral("select 1; delete from t")));
        auto st = db.prepare(QStringLiteral("select count(*) from t"));
        QVERIFY(st.step());
        QCOMPARE(st.int64(0), 1);
    }

    void failedRebuildKeepsOldTable() {
        const ProjectPaths p = ProjectPaths::forName(app().UserDir, QStringLiteral("clash"));
        {
            // "a b" and "a:b" both become Var_a_b: the rebuild cannot create its table.
            SqliteDb db(p.file, SqliteDb::Mode::ReadWriteCreate);
            db.exec(QStringLiteral(
                "CREATE TABLE data (id integer PRIMARY KEY, \"a b\" integer, \"a:b\" integer)"));
            db.exec(QStringLiteral("INSERT INTO data VALUES (1, 2, 3)"));
        }
        // The rebuild fails on the clashing names, but the backup copy has already been made.
        OpenProject(p);
        QVERIFY(QFileInfo::exists(app().UserDir + QStringLiteral("clash_version_3_copy.prj")));
        SqliteDb db(p.file, SqliteDb::Mode::ReadOnly);
        // The old data table keeps its row, and no datarep is created.
        QVERIFY(db.tableExists(QStringLiteral("data")));
        QVERIFY(!db.tableExists(QStringLiteral("datarep")));
        QCOMPARE(count(p.file, QStringLiteral("select count(*) from data")), 1);
    }

    // Each row maps an input name to the column name expected for it.
    void safeFieldName_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Var_Lots"
                               << "Var_Lots";
        // Characters that are not letters, digits or "_" become "_".
        QTest::newRow("space") << "Var_Stop Loss"
                               << "Var_Stop_Loss";
        QTest::newRow("dot") << "Var_a.b"
                             << "Var_a_b";
        // Cyrillic letters are transliterated: Лот becomes Lot.
        QTest::newRow("cyrillic") << "Var_Лот"
                                  << "Var_Lot";
        // A leading digit or colon is replaced by X, not by "_".
        QTest::newRow("leading digit") << "9x"
                                       << "Xx";
        QTest::newRow("leading colon") << ":a"
                                       << "Xa";
        // Ё becomes "_" while ж becomes j.
        QTest::newRow("yo and zh") << "Ёж"
                                   << "_j";
        // A leading dot becomes "_" like any other punctuation, not X.
        QTest::newRow("leading dot is not special") << ".a"
                                                    << "_a";
        QTest::newRow("quotes and brackets") << "Var_a\"b'c[d]"
                                             << "Var_a_b_c_d_";
        // Щ maps to the single letter S, the soft and hard signs become "_", and Ы becomes Y.
        QTest::newRow("shch and soft sign") << "ЩьъЫ"
                                            << "S__Y";
    }

    void safeFieldName() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(SafeFieldName(input), expected);
    }

    void saveFileToBaseInsertsThenUpdates() {
        test::createProject(QStringLiteral("files"));
        const QString inside = app().projectFolder() + QStringLiteral("/Set/a.set");
        writeFile(inside, "one");
        // Saving the same path twice updates its row: one row, holding the second contents.
        SaveFileToBase(inside);
        writeFile(inside, "two");
        SaveFileToBase(inside);
        const QString file = app().ProjectFile;
        QCOMPARE(count(file, QStringLiteral("select count(*) from files")), 1);
        {
            SqliteDb db(file, SqliteDb::Mode::ReadOnly);
            auto st = db.prepare(QStringLiteral("select Selected, Name, Path, Ext, File from files"));
            QVERIFY(st.step());
            // Selected is Y; the path is the folder inside the project in backslash form, with a
            // backslash at each end; the extension keeps its dot.
            QCOMPARE(st.text(0), QStringLiteral("Y"));
            QCOMPARE(st.text(1), QStringLiteral("a.set"));
            QCOMPARE(st.text(2), QStringLiteral("\\Set\\"));
            QCOMPARE(st.text(3), QStringLiteral(".set"));
            QCOMPARE(st.blob(4), QByteArray("two"));
        }

        // Outside the project folder: one "\User\" row per name, updated by later calls. A sibling
        // folder whose name starts with the project's name is outside too.
        const QString outside = app().UserDir + QStringLiteral("files2/b.txt");
        writeFile(outside, "x");
        SaveFileToBase(outside);
        writeFile(outside, "y");
        SaveFileToBase(outside);
        QCOMPARE(
            count(file, QStringLiteral("select count(*) from files where Path='\\User\\' and Name='b.txt'")),
            1);

        // Neither the empty file nor the missing file is stored, so the count stays at the two
        // rows above.
        const QString empty = app().projectFolder() + QStringLiteral("/Set/empty.set");
        writeFile(empty, "");
        SaveFileToBase(empty);
        SaveFileToBase(app().projectFolder() + QStringLiteral("/Set/none.set"));
        QCOMPARE(count(file, QStringLiteral("select count(*) from files")), 2);
    }

    void openingRestoresFilesAndReports() {
        test::createProject(QStringLiteral("restore"));
        const QString file = app().ProjectFile;
        const QString folder = app().projectFolder();
        writeFile(folder + QStringLiteral("/Set/kept.set"), "mine");
        {
            SqliteDb db(file);
            auto ins = db.prepare(
                QStringLiteral("insert into files (Selected,Name,Path,Ext,File) values (?,?,?,?,?)"));
            // The rows cover a file that already exists, an unselected file, a deep folder, and
            // names or folders that point outside the project.
            const struct {
                const char* selected;
                const char* name;
                const char* path;
            } rows[] = {
                {"Y", "kept.set", "\\Set\\"},    // exists: never overwritten
                {"N", "skipped.set", "\\Set\\"}, // not selected
                {"1", "deep.mq4", "\\Terminal\\Experts\\Sub\\"},
                {"Y", "..\\..\\evil.txt", "\\User\\"}, // hostile name
                {"Y", "escape.txt", "\\..\\..\\..\\"}, // hostile folder
                {"Y", "/etc/abs.txt", "C:\\Windows\\"},
            };
            for (const auto& r : rows) {
                // Ext is left empty, and every row gets the same blob, so any restored file can be
                // recognised by its contents.
                ins.bindText(1, QLatin1String(r.selected))
                    .bindText(2, QLatin1String(r.name))
                    .bindText(3, QLatin1String(r.path))
                    .bindText(4, QString())
                    .bindBlob(5, QByteArray("restored"));
                ins.run();
                // reset lets the same prepared insert be bound and run again.
                ins.reset();
            }
            // Report 5 has a name containing ../, a page and no screen image; report 6 has an
            // empty page.
            db.exec(QStringLiteral(
                "insert into datarep (id,Name,Symbol,Period,Model,DateFrom,DateTo,Report,Screen) "
                "values (5,'../../EA','EURUSD','H1','Every tick','2024-01-02','2024-03-04',"
                "x'3c68746d6c3e', NULL)"));
            db.exec(QStringLiteral("insert into datarep (id,Name,Report) values (6,'NoPage', x'')"));
        }
        OpenProject();
        // The existing file keeps its own contents, the unselected one is not written, and "1"
        // counts as selected.
        QCOMPARE(readFile(folder + QStringLiteral("/Set/kept.set")), QStringLiteral("mine"));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/Set/skipped.set")));
        QCOMPARE(readFile(folder + QStringLiteral("/Terminal/Experts/Sub/deep.mq4")),
                 QStringLiteral("restored"));
        // Hostile names are flattened: ".." and separators in a name become "_", a folder made
        // only of ".." parts lands at the project root, and the drive C: becomes the folder C_.
        QCOMPARE(readFile(folder + QStringLiteral("/User/.._.._evil.txt")), QStringLiteral("restored"));
        QCOMPARE(readFile(folder + QStringLiteral("/escape.txt")), QStringLiteral("restored"));
        QCOMPARE(readFile(folder + QStringLiteral("/C_/Windows/_etc_abs.txt")), QStringLiteral("restored"));
        QVERIFY(!QFileInfo::exists(app().UserDir + QStringLiteral("evil.txt")));
        QVERIFY(!QFileInfo::exists(m_home.path() + QStringLiteral("/escape.txt")));

        // A report copy is named id_name_symbol_period_model_from-to, with dates as dd.MM.yyyy and
        // the slashes in the name turned into "_".
        const QString base =
            folder + QStringLiteral("/Reports/5_.._.._EA_EURUSD_H1_Every tick_02.01.2024-04.03.2024");
        QCOMPARE(readFile(base + QStringLiteral(".htm")), QStringLiteral("<html>"));
        // The null Screen still yields an empty .gif beside the page.
        QVERIFY(QFileInfo(base + QStringLiteral(".gif")).isFile());
        QCOMPARE(QFileInfo(base + QStringLiteral(".gif")).size(), 0);
        // Only report 5 writes files: report 6, with its empty page, adds none.
        QCOMPARE(QDir(folder + QStringLiteral("/Reports")).entryList(QDir::Files).size(), 2);

        // A page copy changed on disk gets the stored bytes back at the next opening.
        writeFile(base + QStringLiteral(".htm"), "<html>changed");
        // The changed page copy is overwritten, unlike kept.set, which already existed and was
        // left alone.
        OpenProject();
        QCOMPARE(readFile(base + QStringLiteral(".htm")), QStringLiteral("<html>"));
    }

    void notADatabaseProjectIsReportedAndKept() {
        const ProjectPaths p = ProjectPaths::forName(app().UserDir, QStringLiteral("junk"));
        // 300 copies of a 22-byte phrase make 6600 bytes of text that is not a database.
        const QByteArray junk = QByteArray("definitely not SQLite ").repeated(300);
        writeFile(p.file, junk);
        // Collects the database error messages reported while it is in scope.
        test::DbErrorRecorder errors;
        OpenProject(p);
        QVERIFY(!errors.errors.isEmpty());
        QVERIFY(errors.errors.first().contains(QStringLiteral("not a database")));
        QFile f(p.file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The bad file is left exactly as it was.
        QCOMPARE(f.readAll(), junk);
    }

    // As the rows show, Y, yes, t, True, the integer 1 and the text 5 are true; N, the text 0, a
    // null variant and maybe are false.
    void booleanValues_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("Y") << QVariant(QStringLiteral("Y")) << true;
        QTest::newRow("yes") << QVariant(QStringLiteral("yes")) << true;
        QTest::newRow("t") << QVariant(QStringLiteral("t")) << true;
        QTest::newRow("True") << QVariant(QStringLiteral("True")) << true;
        QTest::newRow("5 as text") << QVariant(QStringLiteral("5")) << true;
        QTest::newRow("integer 1") << QVariant(qint64(1)) << true;
        QTest::newRow("N") << QVariant(QStringLiteral("N")) << false;
        QTest::newRow("0") << QVariant(QStringLiteral("0")) << false;
        QTest::newRow("null") << QVariant() << false;
        QTest::newRow("other") << QVariant(QStringLiteral("maybe")) << false;
    }

    void booleanValues() {
        QFETCH(QVariant, value);
        QFETCH(bool, expected);
        QCOMPARE(readBoolValue(value), expected);
    }
};

QTEST_GUILESS_MAIN(ProjectDbTest)
#include "tst_project_db.moc"
