// Storage that refuses to take what the program writes: a project database locked by another
// program, a read-only project folder, a file-size limit (ulimit -f) hit while writing exports and
// copies. Each gives a clear error; nothing is left half-written and nothing stored before is lost.

#include "CoreTestSupport.h"
#include "VerbProject.h"

#include "core/db/Sqlite.h"
#include "core/platform/Platform.h"
#include "core/table/FilterState.h"
#include "core/terminal/TerminalFileOps.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace qvx;
using namespace qvx::test;

// Every slot compares projectState of the shared project before and after the failing run, so each
// one must leave that project as it found it; the runs go through run and verb, which take the
// program named by QUORVEX_BIN.
class FaultStorageTest : public VerbProjectTest {
    Q_OBJECT

private slots:
    // The project is built once here for all slots. Without QUORVEX_BIN the whole case is skipped,
    // since every run starts that program.
    void initTestCase() {
        if (qEnvironmentVariable("QUORVEX_BIN").isEmpty())
            QSKIP("QUORVEX_BIN does not name the program (run through ctest)");
        buildProject(3000);
    }

    // The value in "what" picks the branch in fileSizeLimit. For the five export rows it is both
    // the --format value and the file extension, so "csv" exports to export.csv.
    void fileSizeLimit_data() {
        QTest::addColumn<QString>("what");
        for (const char* format : {"csv", "xls", "html", "rtf", "txt"})
            QTest::newRow(qPrintable(QStringLiteral("export as ") + QLatin1String(format)))
                << QString::fromLatin1(format);
        QTest::newRow("copy of an imported page") << "page";
        QTest::newRow("optimization passes into the database") << "passes";
    }
    // Writes cut short by a file-size limit far below what they need: the export keeps the file it
    // was to replace, the page is not imported, the passes are not stored; the project is unchanged.
    void fileSizeLimit() {
        QFETCH(QString, what);
        // The limit goes to run as a string, and the skip shows it is applied through prlimit.
        // Without prlimit no limit can be set on the child program.
        if (QStandardPaths::findExecutable(QStringLiteral("prlimit")).isEmpty())
            QSKIP("prlimit (util-linux) is not installed");
        const QStringList before = projectState(m_projectFile, m_projectFolder);
        // The limit is the larger of the settings file size and 64 KiB, plus 16 KiB. A 10 KiB
        // settings file gives 64 + 16 = 80 KiB (81920 bytes); a 100 KiB one gives 116 KiB. Either
        // way the limit stays above the settings file.
        const qint64 limit =
            qMax<qint64>(QFileInfo(m_userDir + QStringLiteral("settings")).size(), 64 * 1024) + 16 * 1024;
        QVERIFY(QFileInfo(m_projectFile).size() > limit); // the database may only be read
        Run r;
        QString expected;
        if (what == QLatin1String("page")) {
            // The page is asked for at twice the limit, so copying it into the project is sure to
            // pass the limit.
            r = run(verb(QStringLiteral("import-reports"), m_home.path()) +
                        QStringList{
                            input(QStringLiteral("big.htm"), page(QStringLiteral("Big"), int(limit) * 2))},
                    QString::number(limit));
            expected = QStringLiteral("File too large");
        } else if (what == QLatin1String("passes")) {
            r = run(verb(QStringLiteral("import-optimization"), m_home.path()) +
                        QStringList{input(QStringLiteral("growing.txt"), pastedPasses(5000, 5400))},
                    QString::number(limit));
            expected = QStringLiteral("File too large");
            // Not a single pass may reach dataopt, so the store must be given up whole once the
            // database write meets the limit.
            QVERIFY2(r.output.contains(QLatin1String("stored: 0")), qPrintable(r.output));
            // The pasted text fits below the limit: its copy is kept, as after any import.
            const QString copy =
                QRegularExpression(QStringLiteral("copy: (.+)\n")).match(r.output).captured(1);
            if (!copy.isEmpty()) {
                // The stored copy lacks the final CR LF of the pasted text. The copy is removed so
                // that the projectState comparison below sees the project as it was.
                QCOMPARE(readFile(copy) + "\r\n", pastedPasses(5000, 5400));
                QFile::remove(copy);
                // This shows the copy was written by this run, not one that was in the project
                // before.
                QVERIFY(!before.join('\n').contains(QFileInfo(copy).fileName()));
            }
        } else {
            // The export target is filled first with old content, so the check after the run
            // proves a failed export leaves the file it was to replace.
            const QString out = m_input.filePath(QStringLiteral("export.") + what);
            QVERIFY(writeFile(out, "the export of yesterday"));
            r = run(verb(QStringLiteral("export"), m_home.path()) +
                        QStringList{QStringLiteral("--table"), QStringLiteral("optimization"),
                                    QStringLiteral("--format"), what, out},
                    QString::number(limit));
            // The expected message names the full target path before the system error text.
            expected = QStringLiteral("Could not write ") + out + QStringLiteral(": File too large");
            QCOMPARE(readFile(out), QByteArray("the export of yesterday"));
            // No temporary file may remain beside the export once the write fails.
            QCOMPARE(leftovers(m_input.path()), QStringList());
        }
        QVERIFY2(endedCleanly(r), qPrintable(r.output));
        // The exit code must be exactly 1, not just nonzero, for every row.
        QVERIFY2(r.exitCode == 1, qPrintable(r.output));
        QVERIFY2(r.output.contains(expected), qPrintable(r.output));
        QCOMPARE(projectState(m_projectFile, m_projectFolder).join(QLatin1Char('\n')),
                 before.join(QLatin1Char('\n')));
        // Besides the database, the Reports folder must hold no half-written page or copy.
        QCOMPARE(leftovers(m_projectFolder + QStringLiteral("/Reports")), QStringList());
    }

    // The same limit met inside the program by the copy into a terminal folder and by a filter
    // file: the file it was to replace stays whole.
    void fileSizeLimitInProcess() {
        // These writes run in the test process itself, so the limit is set with setrlimit here and
        // not through prlimit.
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("Expert.ex4"));
        const QString target = dir.filePath(QStringLiteral("Experts/Expert.ex4"));
        const QString filter = dir.filePath(QStringLiteral("grid.ftr"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Experts"))));
        // The source is 256 KiB, four times the 64 KiB limit set below, so the copy cannot finish.
        QVERIFY(writeFile(source, QByteArray(256 * 1024, 'e')));
        QVERIFY(writeFile(target, "the expert of yesterday"));
        QVERIFY(writeFile(filter, "Field:Name;Filter:old;SortMarker:0;SortIndex:0\r\n"));

        rlimit saved{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
        // test process with that signal.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        // Only the soft limit is lowered and the hard limit is kept, so setting back the saved
        // limit afterwards needs no privilege.
        limited.rlim_cur = 64 * 1024;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &limited) == 0);
        const CopyOutcome copied = copyFileSafely(source, target, true);
        // Each line is 18 + 40 + 25 = 83 characters, so 5000 lines are about 415,000 characters,
        // far past 65536 bytes.
        const bool filterWritten = writeFilterFile(
            filter, QStringList(5000, QStringLiteral("Field:Name;Filter:") + QString(40, 'n') +
                                          QStringLiteral(";SortMarker:1;SortIndex:1")));
        // The limit and the handler are restored before any check, because a failing QCOMPARE
        // returns at once and would leave them in force.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        QCOMPARE(copied, CopyOutcome::Failed);
        QCOMPARE(readFile(target), QByteArray("the expert of yesterday"));
        QVERIFY(!filterWritten);
        QCOMPARE(readFile(filter), QByteArray("Field:Name;Filter:old;SortMarker:0;SortIndex:0\r\n"));
        // Hidden files are listed too, so a leftover temporary copy beside the target would show
        // up here.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("Experts"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Expert.ex4")});
        // The top folder must also hold only the two files it started with; no temporary filter
        // file may be left there.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("Expert.ex4"), QStringLiteral("grid.ftr")}));
    }

    // The user folder and the project in it made read-only. Root writes anywhere, so as root the
    // program runs as the user "nobody" here (through setpriv) in a home of its own.
    void readOnlyProjectFolder() {
        // For a non-root run asUser stays empty, and run starts the program as the current user.
        const bool root = geteuid() == 0;
        QString asUser;
        if (root) {
            if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
                QSKIP("running as root without setpriv: permissions cannot be taken away from root");
            asUser = QStringLiteral("65534");
        }
        // As "nobody" the program runs from a copy: the build folder may lie where only root may go.
        QTemporaryDir binDir;
        // The destructor puts m_bin back at scope exit, even when a QVERIFY returns early, so
        // later slots run the original program.
        struct RestoreBin {
            QString& bin;
            const QString saved;
            ~RestoreBin() { bin = saved; }
        } restoreBin{m_bin, m_bin};
        // Owner read, write and execute, and read and execute for others; the group gets nothing.
        const auto everyoneMayRun = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadOther | QFileDevice::ExeOther;
        if (root) {
            const QString copy = binDir.filePath(QStringLiteral("quorvex"));
            // The folder must also be opened to others, or the user 65534 could not reach the copy
            // inside it.
            QVERIFY(QFile::setPermissions(binDir.path(), everyoneMayRun));
            QVERIFY(QFile::copy(m_bin, copy));
            QVERIFY(QFile::setPermissions(copy, everyoneMayRun));
            m_bin = copy;
        }
        QTemporaryDir home;
        // The fresh home is writable by others, so the program, when it runs as 65534, can create
        // its user folder in it.
        QVERIFY(QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                       QFileDevice::WriteOther | QFileDevice::ExeOther));
        // The input folder becomes readable and searchable by others but writable only by its
        // owner.
        QVERIFY(QFile::setPermissions(m_input.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                          QFileDevice::ExeOther));
        // The first import has to succeed: it creates the user folder, the settings and the
        // project in the fresh home.
        const Run first = run(verb(QStringLiteral("import-reports"), home.path()) +
                                  QStringList{m_input.filePath(QStringLiteral("pages"))},
                              QString(), asUser);
        // The skip applies only to root; when the test is not run as root, a failed first import
        // is a real failure.
        if (first.exitCode != 0 && root)
            QSKIP(qPrintable(QStringLiteral("the user nobody cannot run the program here: ") + first.output));
        QVERIFY2(first.exitCode == 0, qPrintable(first.output));
        // The user folder is taken to be the first subfolder of home; value(0) gives an empty name
        // when there is none.
        const QString userDir = home.path() + QLatin1Char('/') +
                                QDir(home.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0);
        const QString projectFile = userDir + QLatin1Char('/') + kProject + QStringLiteral(".prj");
        const QString projectFolder = userDir + QLatin1Char('/') + kProject;
        const QStringList before = projectState(projectFile, projectFolder);

        // Everything read-only: the user folder, the settings, the project file and its folders.
        QStringList paths{userDir};
        // The walk is recursive and includes hidden entries, so settings files and every folder
        // under the project are covered.
        for (QDirIterator it(userDir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            paths.append(it.next());
        for (const QString& p : paths) {
            const bool isDir = QFileInfo(p).isDir();
            // Folders keep execute so they stay searchable, files get read only, and nobody has
            // write; the return value is not checked.
            QFile::setPermissions(
                p, QFileDevice::ReadOwner | QFileDevice::ReadOther |
                       (isDir ? QFileDevice::ExeOwner | QFileDevice::ExeOther : QFileDevice::Permissions()));
        }
        // All three runs are expected to fail: an import of a page, an import of passes, and an
        // export into the project's own Reports folder.
        const QList<Run> runs = {
            run(verb(QStringLiteral("import-reports"), home.path()) +
                    QStringList{input(QStringLiteral("four.htm"), page(QStringLiteral("Four")))},
                QString(), asUser),
            run(verb(QStringLiteral("import-optimization"), home.path()) +
                    QStringList{input(QStringLiteral("ro.txt"), pastedPasses(0, 5))},
                QString(), asUser),
            run(verb(QStringLiteral("export"), home.path()) +
                    QStringList{QStringLiteral("--table"), QStringLiteral("reports"),
                                QStringLiteral("--format"), QStringLiteral("csv"),
                                projectFolder + QStringLiteral("/Reports/out.csv")},
                QString(), asUser),
        };
        // Owner write comes back before any check, since a failing check would otherwise leave
        // folders that QTemporaryDir cannot remove.
        for (const QString& p : paths)
            QFile::setPermissions(p,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        for (const Run& r : runs) {
            QVERIFY2(endedCleanly(r), qPrintable(r.output));
            QVERIFY2(r.exitCode != 0, qPrintable(r.output));
            // Four wordings are accepted, since the refusal can come from SQLite opening or
            // writing the database or from the file system.
            QVERIFY2(r.output.contains(QLatin1String("readonly")) ||
                         r.output.contains(QLatin1String("read-only")) ||
                         r.output.contains(QLatin1String("Permission denied")) ||
                         r.output.contains(QLatin1String("unable to open")),
                     qPrintable(r.output));
        }
        // The lists are compared directly here, not joined as in fileSizeLimit.
        QCOMPARE(projectState(projectFile, projectFolder), before);
    }
};

QTEST_GUILESS_MAIN(FaultStorageTest)
#include "tst_fault_storage.moc"
