// Which terminal files the add-files window lists and where each one is kept in the project.

#include "CoreTestSupport.h"

#include "core/base/AppState.h"
#include "core/db/Sqlite.h"
#include "core/terminal/AddFileTargets.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace qvx;

namespace {

using test::readFile;
using test::writeFile;

} // namespace

// Checks how a terminal file path maps to a folder under the project's Terminal folder, how
// answers to the question pick a folder, how extensions are matched, and how files are copied into
// the project and recorded.
class TerminalAddFilesTest : public QObject {
    Q_OBJECT

private slots:
    void targets_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target"); // below <project>/Terminal/; empty: the user is asked

        // Each source path starts with a terminal installation folder, so only the part after it
        // decides the target.
        const QString mt4 = "/p/drive_c/Program Files/MT4/";
        // The path names both experts and indicators, and the indicators folder decides the
        // target.
        QTest::newRow("indicators before experts") << mt4 + "experts/indicators/x.mq4"
                                                   << "Indicators/x.mq4";
        QTest::newRow("rest of the path kept") << mt4 + "MQL4/Indicators/Sub/y.ex4"
                                               << "Indicators/Sub/y.ex4";
        QTest::newRow("scripts") << mt4 + "MQL4/Scripts/s.ex4"
                                 << "Scripts/s.ex4";
        QTest::newRow("presets") << mt4 + "MQL4/Presets/a.set"
                                 << "Presets/a.set";
        QTest::newRow("include") << mt4 + "experts/include/i.mqh"
                                 << "Include/i.mqh";
        // The profiles folder keeps its lower-case name and its subfolder in the target.
        QTest::newRow("profiles keep their folder and spelling") << mt4 + "profiles/default/chart01.chr"
                                                                 << "profiles/default/chart01.chr";
        QTest::newRow("files") << mt4 + "MQL4/Files/data.csv"
                               << "Files/data.csv";
        QTest::newRow("templates") << mt4 + "templates/t.tpl"
                                   << "Templates/t.tpl";
        // "Program Files" in the installation path contains "Files" but is not taken as the Files
        // folder.
        QTest::newRow("experts; Program Files is no files folder") << mt4 + "MQL4/Experts/e.mq4"
                                                                   << "Experts/e.mq4";
        // Experts is the file name here, not a folder, so no target is found and the user would be
        // asked.
        QTest::newRow("a file name is no folder") << mt4 + "tester/Experts"
                                                  << "";
        QTest::newRow("unknown folder") << mt4 + "tester/x.set"
                                        << "";
    }

    void targets() {
        QFETCH(QString, source);
        QFETCH(QString, target);
        // No target comes back as an empty optional, and the data row marks that case with an
        // empty target.
        const auto got = addFileTarget(source, QStringLiteral("/u/proj"));
        if (target.isEmpty())
            QVERIFY(!got);
        else
            QCOMPARE(got.value_or(QString()), QStringLiteral("/u/proj/Terminal/") + target);
    }

    void questionLines() {
        // Answer 0 puts the file directly under Terminal, and answer 10 puts it under
        // Terminal/Tester.
        QCOMPARE(addFileTargetForLine(QStringLiteral("a.txt"), 0, QStringLiteral("/u/p")),
                 QStringLiteral("/u/p/Terminal/a.txt"));
        QCOMPARE(addFileTargetForLine(QStringLiteral("a.txt"), 10, QStringLiteral("/u/p")),
                 QStringLiteral("/u/p/Terminal/Tester/a.txt"));
    }

    void fileTypes() {
        FileTypeOptions options = defaultFileTypeOptions();
        QVERIFY(matchesFileType(QStringLiteral("e.ex4"), options));
        // The default options match ".ex4" only in lower case, and only as the extension.
        QVERIFY(!matchesFileType(QStringLiteral("E.EX4"), options)); // fragments are case-sensitive
        QVERIFY(!matchesFileType(QStringLiteral("notes.txt"), options));
        QVERIFY(!matchesFileType(QStringLiteral("ex4.txt"), options)); // the extension only
        // Turning off entry 5 stops .set files from matching.
        options[5] = false;
        QVERIFY(!matchesFileType(QStringLiteral("a.set"), options));
        // Entry 0 starts false, because E.EX4 did not match before. Turning it on makes the
        // upper-case name match.
        options[0] = true;
        QVERIFY(matchesFileType(QStringLiteral("E.EX4"), options));
    }

    void listingDepth() {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("a.mq4")));
        writeFile(dir.filePath(QStringLiteral("b.txt")));
        writeFile(dir.filePath(QStringLiteral("sub/c.mq4")));
        const QString folder = dir.path() + QLatin1Char('/');
        // Depth 0 lists only a.mq4. Depth 1 adds sub/c.mq4. b.txt is never listed, because its
        // extension does not match.
        QCOMPARE(ListTerminalFiles(folder, 0, defaultFileTypeOptions()).size(), 1);
        QCOMPARE(ListTerminalFiles(folder, 1, defaultFileTypeOptions()).size(), 2);
    }

    void addCopiesWithoutOverwritingAndRecords() {
        test::TempHome home;
        QVERIFY2(home.start(), qPrintable(home.lastError));
        test::createProject(QStringLiteral("P"));
        const ProjectPaths project = ProjectPaths::current();
        QTemporaryDir terminal;
        const QString t = terminal.path();
        const QString indicator = t + QStringLiteral("/MQL4/Indicators/Sub/ind.mq4");
        const QString held = t + QStringLiteral("/MQL4/Experts/held.mq4");
        const QString loose1 = t + QStringLiteral("/origin.txt");
        const QString loose2 = t + QStringLiteral("/tester/x.ini");
        writeFile(indicator, "indicator");
        writeFile(held, "terminal copy");
        writeFile(loose1, "o");
        writeFile(loose2, "i");
        // The project already holds its own held.mq4, which the add must not overwrite.
        writeFile(project.folder + QStringLiteral("/Terminal/Experts/held.mq4"), "project copy");

        QStringList asked;
        // Answers are taken in the order the questions are asked: 10 for origin.txt and 0 for
        // x.ini.
        QList<int> answers = {10, 0};
        const AddFilesResult result =
            AddFilesToProject({indicator, held, loose1, loose2}, project, [&](const QString& name) {
                asked.append(name);
                return std::optional<int>(answers.takeFirst());
            });
        // Only the two files with no known folder cause a question. The indicator and the expert
        // are placed without one.
        QCOMPARE(asked, (QStringList{"origin.txt", "x.ini"}));
        QVERIFY(!result.cancelled);
        QVERIFY(result.failed.isEmpty());
        QCOMPARE(readFile(project.folder + QStringLiteral("/Terminal/Indicators/Sub/ind.mq4")),
                 QByteArray("indicator"));
        // The project's own copy survives, and the terminal's version is not copied over it.
        QCOMPARE(readFile(project.folder + QStringLiteral("/Terminal/Experts/held.mq4")),
                 QByteArray("project copy"));
        QCOMPARE(readFile(project.folder + QStringLiteral("/Terminal/Tester/origin.txt")), QByteArray("o"));
        QCOMPARE(readFile(project.folder + QStringLiteral("/Terminal/x.ini")), QByteArray("i"));

        // Every added file is recorded with a backslash Path, its Name and its contents. held.mq4
        // is recorded with the project copy's contents.
        SqliteDb db(project.file);
        auto st = db.prepare(QStringLiteral("select Path, Name, File from files order by Path, Name"));
        QStringList rows;
        while (st.step())
            rows.append(st.text(0) + st.text(1) + QLatin1Char('=') + QString::fromUtf8(st.blob(2)));
        // Ordered by Path, "\Terminal\" sorts before its subfolders, so x.ini comes first.
        QCOMPARE(rows, (QStringList{"\\Terminal\\x.ini=i", "\\Terminal\\Experts\\held.mq4=project copy",
                                    "\\Terminal\\Indicators\\Sub\\ind.mq4=indicator",
                                    "\\Terminal\\Tester\\origin.txt=o"}));
    }

    void unansweredQuestionStops() {
        test::TempHome home;
        QVERIFY2(home.start(), qPrintable(home.lastError));
        test::createProject(QStringLiteral("P"));
        QTemporaryDir terminal;
        const QString loose = terminal.filePath(QStringLiteral("a.txt"));
        const QString later = terminal.filePath(QStringLiteral("MQL4/Experts/b.mq4"));
        writeFile(loose);
        writeFile(later);
        // An empty optional means the question went unanswered. That cancels the whole add, so
        // nothing is recorded, and b.mq4 is not copied even though it needed no question.
        const AddFilesResult result = AddFilesToProject({loose, later}, ProjectPaths::current(),
                                                        [](const QString&) { return std::optional<int>(); });
        QVERIFY(result.cancelled);
        QVERIFY(result.recorded.isEmpty());
        QVERIFY(
            !QFileInfo::exists(ProjectPaths::current().folder + QStringLiteral("/Terminal/Experts/b.mq4")));
    }
};

QTEST_GUILESS_MAIN(TerminalAddFilesTest)
#include "tst_terminal_addfiles.moc"
