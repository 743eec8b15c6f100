// The search for MetaTrader folders in a Wine prefix, the two folder lists of the copy window and
// their storage in the project database.

#include "CoreTestSupport.h"

#include "core/base/AppState.h"
#include "core/platform/Platform.h"
#include "core/terminal/TargetFolderLists.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace qvx;

namespace {

// Creates the parent folders first, then writes one byte so the file exists with content; a failed
// QVERIFY here returns only from this helper, and the calling test goes on.
void makeFile(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Each entry is a path relative to base, and mkpath creates every missing folder along it, so one
// entry such as "MQL4/Presets" makes both levels.
void makeDirs(const QString& base, const QStringList& dirs) {
    for (const QString& d : dirs)
        QVERIFY(QDir().mkpath(base + QLatin1Char('/') + d));
}

} // namespace

// WINEPREFIX is set once to a folder inside the temporary directory, and each test slot starts
// from an emptied copy of that prefix, so files made by one test never show up in another.
class TerminalFoldersTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // The fake Wine prefix that the folder search reads through WINEPREFIX.
    QString m_prefix;
    // Program Files (x86) of a 64-bit prefix, the place where the tests put installations by
    // default.
    QString m_programs;
    // The profile folder under drive_c/users, named by the login name, which holds AppData and its
    // VirtualStore.
    QString m_profile;

    // Removes the whole prefix and then recreates only Program Files (x86); each test makes the
    // profile folders it needs.
    void resetPrefix() {
        QDir(m_prefix).removeRecursively();
        m_programs = m_prefix + QStringLiteral("/drive_c/Program Files (x86)");
        m_profile = m_prefix + QStringLiteral("/drive_c/users/") + GetUserLoginName();
        QDir().mkpath(m_programs);
    }

private slots:
    // The prefix folder does not exist yet at this point; init() creates it through resetPrefix()
    // before every slot.
    void initTestCase() {
        m_prefix = m_dir.filePath(QStringLiteral("prefix"));
        qputenv("WINEPREFIX", m_prefix.toLocal8Bit());
    }
    void init() { resetPrefix(); }

    // The expected list fixes the order: the two installations by path (Broker before Old), then
    // the VirtualStore copy followed by its tester folder, then the data folder followed by its
    // tester folder. Every path ends in a slash.
    void searchFindsEveryKindInOrder() {
        // A pre-600 terminal (experts/ in the installation), a later one keeping MQL4/ in the
        // installation as Wine installs do, and one with neither (not a target).
        makeFile(m_programs + QStringLiteral("/Old MT4/terminal.exe"));
        makeDirs(m_programs, {QStringLiteral("Old MT4/experts"), QStringLiteral("Old MT4/tester")});
        makeFile(m_programs + QStringLiteral("/Broker MT4/terminal.exe"));
        makeDirs(m_programs, {QStringLiteral("Broker MT4/MQL4/Experts")});
        makeFile(m_programs + QStringLiteral("/Empty/terminal.exe"));
        // The virtualised copy of the old terminal and a data folder with tester/.
        const QString store = m_profile + QStringLiteral("/AppData/Local/VirtualStore/Program Files/Old MT4");
        makeDirs(store, {QStringLiteral("experts"), QStringLiteral("tester")});
        const QString data = m_profile + QStringLiteral("/AppData/Roaming/MetaQuotes/Terminal/0123ABCD");
        makeDirs(data, {QStringLiteral("MQL4/Presets"), QStringLiteral("tester")});
        // A data folder without MQL4 is not a target.
        makeDirs(m_profile, {QStringLiteral("AppData/Roaming/MetaQuotes/Terminal/Common/Files")});

        // FindFolders takes the prefix from WINEPREFIX, as set in initTestCase.
        const TargetFolderList found = FindFolders();
        const TargetFolderList expected = {
            {m_programs + QStringLiteral("/Broker MT4/"), false, KindInstallMql4},
            {m_programs + QStringLiteral("/Old MT4/"), false, KindInstallExperts},
            {store + QLatin1Char('/'), false, KindDataExperts},
            {store + QStringLiteral("/tester/"), false, KindTesterExperts},
            {data + QLatin1Char('/'), false, KindDataMql4},
            {data + QStringLiteral("/tester/"), false, KindTesterMql4},
        };
        // The sizes are compared first so that the loop below can index both lists.
        QCOMPARE(found.size(), expected.size());
        for (int i = 0; i < found.size(); ++i) {
            QCOMPARE(found[i].path, expected[i].path);
            QCOMPARE(found[i].kind, expected[i].kind);
            // Nothing found by the search comes back marked.
            QVERIFY(!found[i].marked);
        }
    }

    // With Program Files (x86) removed, only the plain Program Files folder and the "Application
    // Data" profile layout are left to search.
    void olderPrefixLayoutAndPlainProgramFiles() {
        // A 32-bit prefix (Program Files only) with the old "Application Data" profile layout.
        QDir(m_programs).removeRecursively();
        const QString programs = m_prefix + QStringLiteral("/drive_c/Program Files");
        makeFile(programs + QStringLiteral("/MT4/terminal.exe"));
        makeDirs(programs, {QStringLiteral("MT4/MQL4")});
        const QString data = m_profile + QStringLiteral("/Application Data/MetaQuotes/Terminal/ID");
        makeDirs(data, {QStringLiteral("MQL4")});

        const TargetFolderList found = FindFolders();
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].path, programs + QStringLiteral("/MT4/"));
        QCOMPARE(found[0].kind, int(KindInstallMql4));
        QCOMPARE(found[1].path, data + QLatin1Char('/'));
        QCOMPARE(found[1].kind, int(KindDataMql4));
        // Given a Roaming folder, appDataRoot returns its AppData parent, with a trailing slash.
        QCOMPARE(appDataRoot(m_profile + QStringLiteral("/AppData/Roaming")),
                 m_profile + QStringLiteral("/AppData/"));
    }

    // The prefix is pointed at a path that does not exist; the search must find nothing and must
    // not create that path. WINEPREFIX is then restored for the slots that follow.
    void noPrefixFindsNothingAndCreatesNothing() {
        const QString missing = m_dir.filePath(QStringLiteral("no-prefix"));
        qputenv("WINEPREFIX", missing.toLocal8Bit());
        QVERIFY(FindFolders().isEmpty());
        QVERIFY(!QFileInfo::exists(missing));
        qputenv("WINEPREFIX", m_prefix.toLocal8Bit());
    }

    // root ends in a slash, so joined paths such as root + "a/" have no doubled separator.
    void searchDepthLimits() {
        // A data folder is seen from its parent while the depth allows descending; depth 2 below
        // the start finds root/a (MQL4 two levels down) but not root/b/c.
        QList<FoundFile> files;
        TargetFolderList folders;
        const QString root = m_dir.filePath(QStringLiteral("depth/"));
        makeDirs(root, {QStringLiteral("a/MQL4"), QStringLiteral("b/c/MQL4")});
        makeFile(root + QStringLiteral("a/x.MQL4.txt"));
        // With depth 2, a/MQL4 is reached and root/a/ is reported, b/c/MQL4 lies one level too
        // deep, and the file a/x.MQL4.txt is the one entry added to files.
        FindFileFromPath(root, QStringLiteral("MQL4"), 2, folders, files);
        QCOMPARE(folders.size(), 1);
        QCOMPARE(folders[0].path, root + QStringLiteral("a/"));
        QCOMPARE(files.size(), 1);
        folders.clear();
        // With depth 1, the search no longer reaches a/MQL4. files is not cleared before this call
        // and is not checked again.
        FindFileFromPath(root, QStringLiteral("MQL4"), 1, folders, files);
        QVERIFY(folders.isEmpty());
    }

    // Adding a path that is already listed marks the existing entry and turns its kind into
    // KindUser instead of adding a second entry; a new path is appended, marked, as KindUser.
    void addPathMarksListedFolderInsteadOfAddingIt() {
        TargetFolderLists lists;
        lists.setOneList(
            {{QStringLiteral("/t/a/"), false, KindDataMql4}, {QStringLiteral("/t/b/"), false, 7}});
        lists.addUserFolder(QStringLiteral("/t/a/"));
        QCOMPARE(lists.shown().size(), 2);
        QCOMPARE(lists.shown()[0], (TargetFolder{QStringLiteral("/t/a/"), true, KindUser}));
        lists.addUserFolder(QStringLiteral("/t/c/"));
        QCOMPARE(lists.shown().size(), 3);
        QCOMPARE(lists.shown()[2], (TargetFolder{QStringLiteral("/t/c/"), true, KindUser}));
        // Drawn grouped by kind, user folders first.
        QCOMPARE(lists.drawOrder(), (QList<int>{0, 2, 1}));
    }

    // The merge keeps the mark and kind of entries already listed (/found/a/ stays KindDataMql4,
    // /found/b/ stays a marked KindUser entry), adds /found/c/ unmarked, and keeps /user/ although
    // the search did not find it; the expected result is in path order.
    void searchKeepsMarksAndKindsAndUnfoundFolders() {
        TargetFolderLists lists;
        lists.setOneList({{QStringLiteral("/user/"), true, KindUser},
                          {QStringLiteral("/found/b/"), true, KindUser},
                          {QStringLiteral("/found/a/"), false, KindDataMql4}});
        lists.mergeSearch({{QStringLiteral("/found/a/"), false, KindInstallMql4},
                           {QStringLiteral("/found/b/"), false, KindInstallMql4},
                           {QStringLiteral("/found/c/"), false, KindInstallMql4}});
        const TargetFolderList expected = {{QStringLiteral("/found/a/"), false, KindDataMql4},
                                           {QStringLiteral("/found/b/"), true, KindUser},
                                           {QStringLiteral("/found/c/"), false, KindInstallMql4},
                                           {QStringLiteral("/user/"), true, KindUser}};
        QCOMPARE(lists.shown(), expected);
        QVERIFY(lists.isOneList());
    }

    // Shown for bob, the MT4 path gets bob in place of alice, the Gone folder is left out, and the
    // store and shared folders stay as they are; /opt/malice/ is untouched because malice is not
    // the whole segment alice.
    void userSubstitutionDropsMissingFoldersAndMasterComesBack() {
        const QString base = m_dir.filePath(QStringLiteral("homes"));
        makeDirs(base, {QStringLiteral("alice/.wine/drive_c/users/alice/MT4"),
                        QStringLiteral("bob/.wine/drive_c/users/bob/MT4")});
        const QString aliceMt4 = base + QStringLiteral("/alice/.wine/drive_c/users/alice/MT4/");
        const QString aliceGone = base + QStringLiteral("/alice/.wine/drive_c/users/alice/Gone/");
        const QString storeFolder = base + QStringLiteral("/alice/store/");
        const QString shared = QStringLiteral("/opt/malice/");
        const TargetFolderList master = {{aliceMt4, true, KindInstallMql4},
                                         {aliceGone, false, KindUser},
                                         {storeFolder, false, KindDataExperts},
                                         {shared, true, KindUser}};
        TargetFolderLists lists;
        lists.setOneList(master);

        lists.showForUser(QStringLiteral("alice"), QStringLiteral("bob"));
        QVERIFY(!lists.isOneList());
        const TargetFolderList expected = {
            {base + QStringLiteral("/bob/.wine/drive_c/users/bob/MT4/"), true, KindInstallMql4},
            {storeFolder, false, KindDataExperts},
            {shared, true, KindUser}};
        QCOMPARE(lists.shown(), expected);
        // Marks set while another user is shown reach the master list by path.
        lists.setMark(shared, false);
        QCOMPARE(lists.master()[3].marked, false);

        // Showing the master's own user gives a single list again, with the dropped Gone entry
        // back at index 1.
        lists.showForUser(QStringLiteral("alice"), QStringLiteral("alice"));
        QVERIFY(lists.isOneList());
        QCOMPARE(lists.shown().size(), master.size());
        QCOMPARE(lists.shown()[1], master[1]);
    }

    // Index 2 is /c/ in the order the list was set. After removing it while another user is shown,
    // a single list remains, ordered by kind: /b/ (0) before /a/ (8).
    void removeMakesOneListInDrawOrder() {
        TargetFolderLists lists;
        lists.setOneList({{QStringLiteral("/a/"), false, 8},
                          {QStringLiteral("/b/"), false, 0},
                          {QStringLiteral("/c/"), false, 5}});
        lists.showForUser(QStringLiteral("me"), QStringLiteral("other"));
        lists.removeShown(2);
        QVERIFY(lists.isOneList());
        QCOMPARE(lists.shown(),
                 (TargetFolderList{{QStringLiteral("/b/"), false, 0}, {QStringLiteral("/a/"), false, 8}}));
    }

    // Only whole path segments equal to "al" are replaced, so x-al keeps its name.
    void substitutionReplacesWholeSegmentsOnly() {
        QCOMPARE(substituteUserInPath(QStringLiteral("/home/al/.wine/drive_c/users/al/x-al/"),
                                      QStringLiteral("al"), QStringLiteral("bo")),
                 QStringLiteral("/home/bo/.wine/drive_c/users/bo/x-al/"));
    }

    // Saving and loading go through the project database of a temporary home. The apostrophe in
    // the first path checks that the text survives the round trip unchanged.
    void storedListRoundTrips() {
        test::TempHome home;
        QVERIFY2(home.start(), qPrintable(home.lastError));
        test::createProject(QStringLiteral("P"));
        const QString file = app().ProjectFile;
        QVERIFY(LoadFolders(file).isEmpty());
        const TargetFolderList list = {{QStringLiteral("/x/it's/"), true, KindUser},
                                       {QStringLiteral("/y/"), false, KindTesterMql4}};
        QVERIFY(SaveFolders(file, list));
        QVERIFY(SaveFolders(file, list)); // replaces, never duplicates
        QCOMPARE(LoadFolders(file), list);
        // Saving an empty list succeeds and leaves nothing to load.
        QVERIFY(SaveFolders(file, {}));
        QVERIFY(LoadFolders(file).isEmpty());
    }
};

// Runs the tests with a core application only, without a GUI.
QTEST_GUILESS_MAIN(TerminalFoldersTest)
#include "tst_terminal_folders.moc"
