// Damaged files the program meets at start: a project database that is no database or is broken, a
// settings "file" that is a folder, keyword rows edited into nonsense. Each verb gives a clear
// message and a failing exit status, never crashes, and overwrites nothing.

#include "CoreTestSupport.h"
#include "VerbProject.h"

#include "core/db/Sqlite.h"
#include "core/platform/Platform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;
using namespace qvx::test;

namespace {

// Hashes the whole file with SHA-256 as hex, so two calls on the same path compare equal only if
// not one byte changed between them.
QByteArray hashOf(const QString& path) {
    return QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256).toHex();
}

// Opens the database read-only, so taking a snapshot cannot itself change the file. Each result
// row becomes one string with its cells joined by '|' and NULL written as "<null>", which lets
// whole query results be compared as string lists.
QStringList rowsOf(const QString& dbFile, const QString& sql) {
    QStringList rows;
    SqliteDb db(dbFile, SqliteDb::Mode::ReadOnly);
    auto st = db.prepare(sql);
    while (st.step()) {
        QStringList cells;
        for (int c = 0; c < st.columnCount(); ++c)
            cells.append(st.isNull(c) ? QStringLiteral("<null>") : st.text(c));
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

} // namespace

// Runs the program as a separate process for every verb. The shared home and pages folders live
// for the whole test case, so projects made by earlier tests stay in m_home.
class FaultInputTest : public QObject {
    Q_OBJECT

    QString m_bin;
    // The program keeps its per-user files under <home>/<login name>/.
    QTemporaryDir m_home;
    // Holds the report pages, the passes text and any export output, never project files.
    QTemporaryDir m_pages;
    QString m_userDir;
    // Path of the tab-separated passes text written in initTestCase.
    QString m_passes;

    Run run(const QStringList& args) { return runProgram(m_bin, args); }
    // An empty home falls back to the shared m_home; the pages folder goes last as the thing to
    // import.
    Run importReports(const QString& project, const QString& home = QString()) {
        return run({QStringLiteral("import-reports"), QStringLiteral("--project"), project,
                    QStringLiteral("--home"), home.isEmpty() ? m_home.path() : home, m_pages.path()});
    }
    Run importPasses(const QString& project) {
        return run({QStringLiteral("import-optimization"), QStringLiteral("--project"), project,
                    QStringLiteral("--home"), m_home.path(), m_passes});
    }
    // Writes the reports table as CSV to `out`, given as the last argument.
    Run exportReports(const QString& project, const QString& out) {
        return run({QStringLiteral("export"), QStringLiteral("--project"), project, QStringLiteral("--home"),
                    m_home.path(), QStringLiteral("--table"), QStringLiteral("reports"),
                    QStringLiteral("--format"), QStringLiteral("csv"), out});
    }

    // A healthy project with two reports and two passes, named `name`.
    QString makeProject(const QString& name) {
        // A failed import is only logged here, not failed, so the caller's own checks on the
        // returned file report the problem.
        const Run a = importReports(name);
        const Run b = importPasses(name);
        if (a.exitCode != 0 || b.exitCode != 0)
            qWarning("%s\n%s", qPrintable(a.output), qPrintable(b.output));
        // The path is built, not asked of the program, so it names the file even if the imports
        // failed.
        return m_userDir + name + QStringLiteral(".prj");
    }

private slots:
    void initTestCase() {
        m_bin = qEnvironmentVariable("QUORVEX_BIN");
        if (m_bin.isEmpty()) QSKIP("QUORVEX_BIN does not name the program (run through ctest)");
        // Ends in '/', so a file name can be appended directly.
        m_userDir = m_home.path() + QLatin1Char('/') + GetUserLoginName() + QLatin1Char('/');
        QVERIFY(writeFile(m_pages.filePath(QStringLiteral("one.htm")), page(QStringLiteral("First"))));
        QVERIFY(writeFile(m_pages.filePath(QStringLiteral("two.htm")), page(QStringLiteral("Second"))));
        // A chart beside one.htm with the same base name, so the first page has a picture.
        QVERIFY(QFile::copy(test::localFixture(QStringLiteral("reports/en_super_model.gif")),
                            m_pages.filePath(QStringLiteral("one.gif"))));
        m_passes = m_pages.filePath(QStringLiteral("passes.txt"));
        // Two passes, each with seven result cells, then name=value inputs, separated by TAB and
        // ended by CRLF.
        QVERIFY(
            writeFile(m_passes, "1\t10\t3\t1.5\t2\t4\t5\ta=1\tb=2\r\n2\t11\t3\t1.5\t2\t4\t5\ta=2\tb=2\r\n"));
    }

    void brokenProjectFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text file") << "text";
        QTest::newRow("database cut in half") << "truncated";
        QTest::newRow("database with its pages overwritten") << "garbled";
        QTest::newRow("database header, then noise") << "header";
    }
    // The project file is kept byte for byte; each verb says what is wrong with it.
    void brokenProjectFile() {
        QFETCH(QString, kind);
        // Each data row builds its own healthy project named after its kind; the copy keeps `kind`
        // itself unchanged.
        const QString healthy = makeProject(QStringLiteral("Healthy_") + QString(kind).replace(' ', '_'));
        QByteArray bytes = readFile(healthy);
        // More than 8192 bytes means the edits below, which start at half the file or at offset
        // 4096, always leave data on both sides.
        QVERIFY(bytes.size() > 8192);
        if (kind == QLatin1String("text")) {
            // Thirty-seven bytes repeated 200 times: 7400 bytes of plain text.
            bytes = QByteArray("These are my notes, not a database.\r\n").repeated(200);
        } else if (kind == QLatin1String("truncated")) {
            // Cuts the file to half its bytes, e.g. 16384 becomes 8192.
            bytes.truncate(bytes.size() / 2);
        } else if (kind == QLatin1String("garbled")) {
            // Every seventh byte from offset 4096 on gets the low byte of i*31, while the first
            // 4096 bytes stay. For example, at i=4096 it is 0x00, and at i=4103 it is 127193 mod
            // 256 = 0xD9.
            for (qsizetype i = 4096; i < bytes.size(); i += 7)
                bytes[i] = char(i * 31);
        } else {
            // Keeps the first 100 bytes, the size of an SQLite file header, and fills everything
            // after them with 0x5a.
            const QByteArray header = bytes.left(100);
            bytes.fill('\x5a');
            bytes.replace(0, 100, header);
        }
        // Placed in the user folder so that the project name "Broken" finds it.
        const QString broken = m_userDir + QStringLiteral("Broken.prj");
        QVERIFY(writeFile(broken, bytes));
        // The hash and the folder listing are taken before any verb runs, so any write, backup or
        // journal the verbs leave shows below.
        const QByteArray before = hashOf(broken);
        const QStringList userFiles = QDir(m_userDir).entryList(QDir::Files);
        const QString out = m_pages.filePath(QStringLiteral("broken.csv"));

        // All three verbs run against the same damaged file, one after another.
        for (const Run& r : {importReports(QStringLiteral("Broken")), importPasses(QStringLiteral("Broken")),
                             exportReports(QStringLiteral("Broken"), out)}) {
            QVERIFY2(endedCleanly(r), qPrintable(r.output));
            QVERIFY2(r.exitCode != 0, qPrintable(r.output));
            QVERIFY2(r.output.contains(QLatin1String("Broken.prj")), qPrintable(r.output));
            // Different kinds of damage may be reported in different words, so any of the three
            // counts.
            QVERIFY2(r.output.contains(QLatin1String("not a database")) ||
                         r.output.contains(QLatin1String("malformed")) ||
                         r.output.contains(QLatin1String("corrupt")),
                     qPrintable(r.output));
        }
        QCOMPARE(hashOf(broken), before);
        // The same file names as before: the verbs left no backup or journal behind.
        QCOMPARE(QDir(m_userDir).entryList(QDir::Files), userFiles); // no backup, no journal left
        // A failing export must not leave even an empty output file.
        QVERIFY(!QFileInfo::exists(out));
        // Removed so the next data row starts without a Broken project.
        QFile::remove(broken);
    }

    // The settings path is a folder holding a subfolder, so the program finds something at that
    // path that it cannot open as a file.
    void settingsFileIsAFolder() {
        QTemporaryDir home;
        const QString userDir = home.path() + QLatin1Char('/') + GetUserLoginName();
        QVERIFY(QDir().mkpath(userDir + QStringLiteral("/settings/kept")));
        const Run r = importReports(QStringLiteral("Any"), home.path());
        QVERIFY2(endedCleanly(r), qPrintable(r.output));
        // The test expects exit status 3 when the settings database cannot be opened, not the
        // general failure status.
        QCOMPARE(r.exitCode, 3); // the settings database cannot be opened
        QVERIFY2(r.output.contains(QLatin1String("is not a file")), qPrintable(r.output));
        // The folder and its content survive, and no project was created.
        QVERIFY(QFileInfo(userDir + QStringLiteral("/settings/kept")).isDir());
        QVERIFY(!QFileInfo::exists(userDir + QStringLiteral("/Any.prj")));
    }

    void settingsFileIsNoDatabase() {
        QTemporaryDir home;
        const QString userDir = home.path() + QLatin1Char('/') + GetUserLoginName();
        QVERIFY(QDir().mkpath(userDir));
        const QString settings = userDir + QStringLiteral("/settings");
        // INI-style text, 100 repetitions: a readable file that is no database.
        QVERIFY(writeFile(settings, QByteArray("[Main]\r\nLang=english\r\n").repeated(100)));
        const Run r = importReports(QStringLiteral("Any"), home.path());
        QVERIFY2(endedCleanly(r), qPrintable(r.output));
        QCOMPARE(r.exitCode, 3);
        QVERIFY2(r.output.contains(QLatin1String("cannot be read")), qPrintable(r.output));
        // Compared byte for byte, so the program neither rewrote nor emptied it.
        QCOMPARE(readFile(settings), QByteArray("[Main]\r\nLang=english\r\n").repeated(100));
    }

    // Each row gives the field name (Subsection), the pattern stored as Value, and whether Value
    // is NULL instead of the text.
    void keywordRowNonsense_data() {
        QTest::addColumn<QString>("subsection");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("nullValue");
        // The name reaches the settings only through a bound parameter below, so the quote and the
        // drop table text are stored as they stand.
        QTest::newRow("quote in the field name") << "Sym\"bol'); drop table datarep; --"
                                                 << "Symbol" << false;
        QTest::newRow("field named like the inputs column") << "Settings"
                                                            << "Symbol" << false;
        QTest::newRow("field named like the key") << "id"
                                                  << "Symbol" << false;
        QTest::newRow("field named like a blob") << "Screen"
                                                 << "Period" << false;
        QTest::newRow("empty field name") << ""
                                          << "Symbol" << false;
        QTest::newRow("empty pattern") << "Symbol"
                                       << "" << false;
        QTest::newRow("separators only") << "Symbol"
                                         << "|||::|" << false;
        QTest::newRow("two-part label with empty parts") << "Period"
                                                         << ":" << false;
        QTest::newRow("pattern full of markup") << "Model"
                                                << "<td>|</td>|\"|'|&nbsp;" << false;
        // A pattern of 20000 separators.
        QTest::newRow("huge pattern") << "Bars" << QString(20000, QLatin1Char('|')) << false;
        // Same text as the empty pattern row, but with nullValue set, so NULL is bound instead of
        // an empty string.
        QTest::newRow("no value at all") << "Symbol"
                                         << "" << true;
        QTest::newRow("1000-character field name") << QString(1000, QLatin1Char('F')) << "Symbol" << false;
    }
    // A keyword row edited into nonsense: the import ends cleanly, the records and the other rows
    // already stored stay as they were, and the edited row is not overwritten.
    void keywordRowNonsense() {
        QFETCH(QString, subsection);
        QFETCH(QString, value);
        QFETCH(bool, nullValue);
        QTemporaryDir home;
        // A fresh home, so the first import creates both the settings and the project from the two
        // pages.
        QVERIFY(importReports(QStringLiteral("Kw"), home.path()).exitCode == 0);
        const QString userDir = home.path() + QLatin1Char('/') + GetUserLoginName() + QLatin1Char('/');
        const QString settings = userDir + QStringLiteral("settings");
        const QString project = userDir + QStringLiteral("Kw.prj");
        {
            // The user edits the field's row, or adds one when the field is new.
            SqliteDb db(settings);
            auto update = db.prepare(
                QStringLiteral("update ini set Value=? where Section='STRField' and Subsection=?"));
            (nullValue ? update.bindNull(1) : update.bindText(1, value)).bindText(2, subsection);
            update.run();
            // No row changed means no row exists for this field name, so one is added.
            if (db.changes() == 0) {
                auto insert = db.prepare(
                    QStringLiteral("insert into ini (Section, Subsection, Value) values ('STRField', ?, ?)"));
                insert.bindText(1, subsection);
                (nullValue ? insert.bindNull(2) : insert.bindText(2, value)).run();
            }
        }
        const QString records = QStringLiteral("select * from datarep order by id");
        const QStringList before = rowsOf(project, records);
        const QString keywordRows = QStringLiteral("select id, Subsection, Value from ini where "
                                                   "Section='STRField' order by id");
        const QStringList rowsBefore = rowsOf(settings, keywordRows);

        // A third page gives the second import a new report to store. It is removed afterwards so
        // the other data rows still see only two pages.
        QVERIFY(writeFile(m_pages.filePath(QStringLiteral("three.htm")), page(QStringLiteral("Third"))));
        const Run r = importReports(QStringLiteral("Kw"), home.path());
        QFile::remove(m_pages.filePath(QStringLiteral("three.htm")));
        QVERIFY2(endedCleanly(r), qPrintable(r.output));
        // Status 1 is accepted only together with a "Failures: " line, that is, some reports
        // failed but the run finished.
        QVERIFY2(r.exitCode == 0 || r.exitCode == 1, qPrintable(r.output));
        QVERIFY2(r.output.contains(QLatin1String("Reports imported:")), qPrintable(r.output));
        if (r.exitCode == 1) QVERIFY2(r.output.contains(QLatin1String("Failures: ")), qPrintable(r.output));

        // The keyword rows, including the edited one, read exactly as before.
        QCOMPARE(rowsOf(settings, keywordRows), rowsBefore);
        const QStringList after = rowsOf(project, records);
        // Rows are ordered by id, so old records come first. A prefix match allows columns added
        // by the import, which appear after the last '|'.
        QVERIFY(after.size() >= before.size());
        // Records stored before keep every value (columns the import added come at the end).
        for (int i = 0; i < before.size(); ++i)
            QVERIFY2(after[i].startsWith(before[i]), qPrintable(after[i]));
        // A sound SQLite database answers integrity_check with the single row "ok".
        QCOMPARE(rowsOf(project, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
    }
};

// Runs without a GUI application object, since the test only starts processes and reads files.
QTEST_GUILESS_MAIN(FaultInputTest)
#include "tst_fault_input.moc"
