// A project database held by another program (the sqlite3 shell inside BEGIN EXCLUSIVE): the
// report import and the export wait a moment, then say the database is locked and change nothing;
// once it is free, the same import works. (Each statement waits out SQLite's busy timeout, so one
// writer and one reader are tried, not every verb.)

#include "CoreTestSupport.h"
#include "VerbProject.h"

#include "core/db/Sqlite.h"
#include "core/platform/Platform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace qvx;
using namespace qvx::test;

class FaultLockedTest : public VerbProjectTest {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (qEnvironmentVariable("QUORVEX_BIN").isEmpty())
            QSKIP("QUORVEX_BIN does not name the program (run through ctest)");
        buildProject(200);
    }

    // Another program holds the database with BEGIN EXCLUSIVE: the imports and the export wait a
    // moment, then say the database is locked; once it is free, the same import works.
    void lockedByAnotherProgram() {
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            QSKIP("the sqlite3 program is not installed (scripts/deps.sh installs it)");
        const QStringList before = projectState(m_projectFile, m_projectFolder);
        QProcess holder;
        holder.start(QStringLiteral("sqlite3"), {m_projectFile});
        QVERIFY(holder.waitForStarted());
        holder.write("BEGIN EXCLUSIVE;\nselect count(*) from dataopt;\n");
        QVERIFY(holder.waitForBytesWritten(5000));
        // Locked once a writer of our own is refused.
        bool locked = false;
        for (int i = 0; i < 100 && !locked; ++i) {
            try {
                SqliteDb probe(m_projectFile);
                probe.exec(QStringLiteral("PRAGMA busy_timeout=0"));
                probe.exec(QStringLiteral("BEGIN IMMEDIATE"));
                probe.exec(QStringLiteral("ROLLBACK"));
                QThread::msleep(50);
            } catch (const SqlError&) {
                locked = true;
            }
        }
        QVERIFY(locked);

        const QString out = m_input.filePath(QStringLiteral("locked.csv"));
        const QList<Run> runs = {
            run(verb(QStringLiteral("import-reports"), m_home.path()) +
                QStringList{input(QStringLiteral("three.htm"), page(QStringLiteral("Three")))}),
            run(verb(QStringLiteral("export"), m_home.path()) +
                QStringList{QStringLiteral("--table"), QStringLiteral("reports"), QStringLiteral("--format"),
                            QStringLiteral("csv"), out}),
        };
        holder.write("ROLLBACK;\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        for (const Run& r : runs) {
            QVERIFY2(endedCleanly(r), qPrintable(r.output));
            QVERIFY2(r.exitCode != 0, qPrintable(r.output));
            QVERIFY2(r.output.contains(QLatin1String("database is locked")), qPrintable(r.output));
        }
        QVERIFY(!QFileInfo::exists(out));
        QCOMPARE(projectState(m_projectFile, m_projectFolder).join(QLatin1Char('\n')),
                 before.join(QLatin1Char('\n')));

        const Run again = run(verb(QStringLiteral("import-reports"), m_home.path()) +
                              QStringList{m_input.filePath(QStringLiteral("three.htm"))});
        QVERIFY2(again.exitCode == 0 && again.output.contains(QLatin1String("Reports imported: 1")),
                 qPrintable(again.output));
    }
};

QTEST_GUILESS_MAIN(FaultLockedTest)
#include "tst_fault_locked.moc"
