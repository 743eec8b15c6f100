// Where project files land in MetaTrader folders, the copy with its counts, and the file
// categories of the copy window.

#include "CoreTestSupport.h"

#include "core/terminal/CopyDestinations.h"
#include "core/terminal/ProjectFileCategories.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace qvx;

namespace {

using test::readFile;
using test::writeFile;

} // namespace

// Checks which folders below a MetaTrader target a project file is copied to, what the copy
// reports, and which project files each category of the copy window lists.
class TerminalCopyTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Creates a target folder and its subfolders below the scratch folder and returns the path
    // with a trailing slash, so destinations can be cut down to the part below it.
    QString folder(const QString& name, const QStringList& subfolders) {
        const QString f = m_dir.filePath(name) + QLatin1Char('/');
        QDir().mkpath(f);
        for (const QString& sub : subfolders)
            QDir().mkpath(f + sub);
        return f;
    }

private slots:
    void destinations_data() {
        QTest::addColumn<QString>("name");     // target folder name below the scratch folder
        QTest::addColumn<QStringList>("subs"); // its subfolders
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QStringList>("expected"); // below the target folder

        const QStringList none;
        // Kinds are given as plain integers here. Each data row pairs a kind with the project
        // folder of a file, such as "/Set/", and the destinations expected below the target.
        QTest::newRow("set file to MQL4 data folder")
            << "d5" << none << 5 << "/Set/" << QStringList{"MQL4/Presets/"};
        QTest::newRow("indicator subfolder to experts installation")
            << "d7" << none << 7 << "/Terminal/Indicators/Sub/" << QStringList{"experts/indicators/Sub/"};
        QTest::newRow("tester files in the MQL4 layout")
            << "d8" << none << 8 << "/Terminal/Tester/" << QStringList{"Tester/"};
        QTest::newRow("tester files in the experts layout")
            << "d4" << none << 4 << "/Terminal/Tester/" << QStringList{"Tester/"};
        // The path names both Experts and Files, and the later Files decides the folder.
        QTest::newRow("last matching name wins")
            << "d8b" << none << 8 << "/Terminal/Experts/Files/" << QStringList{"MQL4/Files/"};
        QTest::newRow("profiles keep their subfolder")
            << "d8c" << none << 8 << "/Terminal/Profiles/default/" << QStringList{"profiles/default/"};
        QTest::newRow("terminal presets in the experts layout")
            << "d7b" << none << 7 << "/Terminal/Presets/" << QStringList{"experts/presets/"};
        QTest::newRow("tester folder kind takes files directly")
            << "t2" << none << 2 << "/Set/" << QStringList{""};
        // A kind-0 folder that has both MQL4 and experts subfolders gets one destination in each
        // layout.
        QTest::newRow("user folder with both layouts gets each file twice")
            << "both" << QStringList{"MQL4", "experts"} << 0 << "/Set/"
            << QStringList{"MQL4/Presets/", "experts/presets/"};
        // A user folder whose name ends in tester takes files directly, while "Tester2" receives
        // nothing.
        QTest::newRow("user tester folder") << "u/tester" << none << 0 << "/Set/" << QStringList{""};
        QTest::newRow("plain user folder") << "plain" << none << 0 << "/Set/" << QStringList{"QVXFiles/Set/"};
        QTest::newRow("ester in a plain path receives nothing") << "Tester2" << none << 0 << "/Set/" << none;
    }

    void destinations() {
        QFETCH(QString, name);
        QFETCH(QStringList, subs);
        QFETCH(int, kind);
        QFETCH(QString, relative);
        QFETCH(QStringList, expected);
        const QString f = folder(name, subs);
        // The second field is true here. A false one, as with folder c in copyCountsAndReplaces,
        // makes the copy skip that folder.
        QStringList got = copyDestinations({f, true, kind}, relative);
        for (QString& d : got) {
            // Every destination must lie inside the target folder before its prefix is removed.
            QVERIFY(d.startsWith(f));
            d = d.mid(f.size());
        }
        QCOMPARE(got, expected);
    }

    void relativeFolderIgnoresCase() {
        // The project prefix is matched without regard to case, and the part after it is kept as
        // given.
        QCOMPARE(projectRelativeFolder(QStringLiteral("/Home/U/Proj/Terminal/Experts/"),
                                       QStringLiteral("/home/u/proj")),
                 QStringLiteral("/Terminal/Experts/"));
        QCOMPARE(projectRelativeFolder(QStringLiteral("/home/u/proj/Set/"), QStringLiteral("/home/u/proj")),
                 QStringLiteral("/Set/"));
    }

    void copyCountsAndReplaces() {
        const QString project = m_dir.filePath(QStringLiteral("proj"));
        writeFile(project + QStringLiteral("/Set/STR_a.set"), "new");
        const QList<FoundFile> files = {{QStringLiteral("STR_a.set"), project + QStringLiteral("/Set/")}};

        const QString a = folder(QStringLiteral("ca"), {});
        const QString b = folder(QStringLiteral("cb"), {});
        const QString c = folder(QStringLiteral("cc"), {});
        // The terminal already has its presets folder in another letter case: it is reused.
        const QString d = folder(QStringLiteral("cd"), {QStringLiteral("mql4/presets")});
        writeFile(d + QStringLiteral("mql4/presets/STR_a.set"), "old");
        // One file goes to four targets. c is switched off, a and b get new files, and d already
        // has the file under lower-case folder names.
        const TargetFolderList targets = {{a, true, KindDataMql4},
                                          {b, true, KindInstallExperts},
                                          {c, false, KindDataMql4},
                                          {d, true, KindInstallMql4}};
        const CopyReport report = copyProjectFiles(targets, files, project);
        // Three targets take part, giving 3 pairs and 3 folders. a and b count as copied and d's
        // replacement counts as changed, so copied is 2 and changed is 1. d is also the last
        // folder written.
        QCOMPARE(report.pairs, 3);
        QCOMPARE(report.folders, 3);
        QCOMPARE(report.copied, 2);
        QCOMPARE(report.changed, 1);
        QCOMPARE(report.lastFolder, d);
        QCOMPARE(readFile(a + QStringLiteral("MQL4/Presets/STR_a.set")), QByteArray("new"));
        QCOMPARE(readFile(b + QStringLiteral("experts/presets/STR_a.set")), QByteArray("new"));
        QCOMPARE(readFile(d + QStringLiteral("mql4/presets/STR_a.set")), QByteArray("new"));
        // d's existing mql4/presets folder is reused rather than a second MQL4 folder being made,
        // and the switched-off c gets no folder at all.
        QVERIFY(!QFileInfo::exists(d + QStringLiteral("MQL4")));
        QVERIFY(!QFileInfo::exists(c + QStringLiteral("MQL4")));
        QCOMPARE(report.lines.size(), 3);
        QVERIFY(
            std::all_of(report.lines.begin(), report.lines.end(), [](const CopyLine& l) { return l.ok; }));
        // No temporary file is left beside the copies.
        QCOMPARE(QDir(a + QStringLiteral("MQL4/Presets")).entryList(QDir::Files).size(), 1);
    }

    void failedCopyIsListedButNotCounted() {
        const QString project = m_dir.filePath(QStringLiteral("proj2"));
        writeFile(project + QStringLiteral("/Set/x.set"));
        writeFile(project + QStringLiteral("/Terminal/Experts/e.mq4"));
        const QList<FoundFile> files = {
            {QStringLiteral("x.set"), project + QStringLiteral("/Set/")},
            {QStringLiteral("e.mq4"), project + QStringLiteral("/Terminal/Experts/")}};
        // "MQL4" is a file here, so no folder can be made below it; the other file still goes.
        const QString f = folder(QStringLiteral("blocked"), {});
        writeFile(f + QStringLiteral("MQL4"));
        QDir().mkpath(f + QStringLiteral("experts"));
        const CopyReport report =
            copyProjectFiles({{f, true, KindInstallExperts}, {f, true, KindInstallMql4}}, files, project);
        QCOMPARE(report.pairs, 4);
        // The two lines of the experts layout succeed, and the failed lines are listed but not
        // counted.
        QCOMPARE(report.copied, 2);
        QCOMPARE(report.lines.size(), 4);
        QCOMPARE(report.lines[2].ok, false);
        QCOMPARE(report.lines[3].ok, false);
        QVERIFY(QFileInfo::exists(f + QStringLiteral("experts/e.mq4")));
    }

    void categories_data() {
        QTest::addColumn<int>("category");
        QTest::addColumn<QStringList>("expected"); // relative to the project folder, sorted

        const QString setA = "Set/STR_a.set", opr = "Set/OPR_b.set", cmp = "Set/STR_Compare_c.set",
                      root = "r.set", direct = "Terminal/t.set", preset = "Terminal/Presets/p.set",
                      expert = "Terminal/Experts/e.mq4", deep = "Terminal/Experts/Sub/d.mq4";
        // Category 0 lists every set and terminal file, except those too deep or outside these
        // folders.
        QTest::newRow("all") << 0 << QStringList{opr, cmp, setA, expert, deep, preset, direct, root};
        QTest::newRow("all set") << 1 << QStringList{opr, cmp, setA, preset, direct, root};
        QTest::newRow("optimization") << 2 << QStringList{opr};
        QTest::newRow("compare and tester") << 3 << QStringList{cmp, setA};
        QTest::newRow("tester") << 4 << QStringList{cmp, setA};
        QTest::newRow("compare") << 5 << QStringList{cmp};
        QTest::newRow("terminal") << 6 << QStringList{expert, deep, preset, direct};
    }

    void categories() {
        QFETCH(int, category);
        QFETCH(QStringList, expected);
        const QString project = m_dir.filePath(QStringLiteral("cat"));
        // The project tree is written by the first data row and reused by the later ones, because
        // m_dir lasts for the whole test object.
        if (!QFileInfo::exists(project)) {
            for (const char* f :
                 {"Set/STR_a.set", "Set/OPR_b.set", "Set/STR_Compare_c.set", "r.set", "Terminal/t.set",
                  "Terminal/Presets/p.set", "Terminal/Experts/e.mq4", "Terminal/Experts/Sub/d.mq4",
                  "Terminal/Experts/Sub/Deeper/z.mq4", "Reports/r.htm", "Set/Old/deep.set"})
                writeFile(project + QLatin1Char('/') + QLatin1String(f));
        }
        QStringList got;
        for (const FoundFile& file : ListProjectFiles(project, category))
            got.append(fileKey(file).mid(project.size() + 1));
        // No file may be listed twice. The size check must come before sorting, since the compare
        // after sorting would not show a duplicate as such.
        QCOMPARE(got.size(), QSet<QString>(got.begin(), got.end()).size());
        got.sort();
        expected.sort();
        QCOMPARE(got, expected);
    }
};

QTEST_GUILESS_MAIN(TerminalCopyTest)
#include "tst_terminal_copy.moc"
