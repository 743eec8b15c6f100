// The copy window and the add-files window driven headless: folder list drawn by kind, copy with
// its report, stored folders and file checks; listing, settings mode and adding with the
// target-folder question.

#include "TestSupport.h"
#include "ui/shell/MainForm.h"
#include "ui/terminal/PathLines.h"
#include <QAction>
#include <QMdiSubWindow>

#include "core/base/AppState.h"
#include "core/db/Sqlite.h"
#include "core/i18n/MainTexts.h"
#include "core/platform/Platform.h"
#include "core/settings/SettingsStore.h"
#include "ui/app/ExternalLinks.h"
#include "ui/terminal/AddFilesControls.h"
#include "ui/terminal/AddFilesWindow.h"
#include "ui/terminal/CopyFilesControls.h"
#include "ui/terminal/CopyFilesWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace qvx;

namespace {

using test::child;
using test::click;
using test::writeFile;

// The path each line stands for (a header line's text).
QStringList lines(QListWidget* list) {
    // Rows are read in list order, so a comparison checks where the header sits as well as which
    // paths follow it.
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(pathOf(list->item(i)));
    return out;
}

} // namespace

// Both windows are built with no parent and shown headless. One Wine prefix holding a fake
// terminal serves the whole run, while each test gets a new home and project from init.
class TerminalWindowsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_prefixDir;
    // Replaced in init before every test, which destroys the previous home, so no settings or
    // stored folders carry over between tests.
    std::unique_ptr<test::TempHome> m_home;
    QString m_install; // a terminal keeping MQL4/ in its installation folder (kind 8)
    // Local paths handed to the external opener in place of launching anything; cleared in init.
    QStringList m_opened;

private slots:
    // WINEPREFIX is set before any window runs its search, so the Program Files search finds this
    // installation; the trailing slash on m_install is the form the tooltips and stored lists are
    // compared against.
    void initTestCase() {
        qputenv("WINEPREFIX", m_prefixDir.path().toLocal8Bit());
        m_install = m_prefixDir.path() + QStringLiteral("/drive_c/Program Files (x86)/Broker MT4/");
        writeFile(m_install + QStringLiteral("terminal.exe"));
        QDir().mkpath(m_install + QStringLiteral("MQL4/Experts"));
        // Returning true makes the opener report success, so the copy window's "show the folder"
        // step finishes without opening a real file manager.
        setExternalUrlOpener([this](const QUrl& url) {
            m_opened.append(url.toLocalFile());
            return true;
        });
    }

    // English texts are loaded for every test so that the message and caption comparisons below
    // match exactly.
    void init() {
        m_home = std::make_unique<test::TempHome>();
        QVERIFY2(m_home->start(), qPrintable(m_home->lastError));
        test::createProject(QStringLiteral("P"));
        app().Lang = QStringLiteral("english");
        LoadMessageTexts(app().Lang);
        m_opened.clear();
    }

    // Opened through the main window's menu as a user does, in both languages: the caption keeps
    // its hint, the window is large enough to read a line, a line names its folder or file first
    // (the full path as tooltip), and the category box shows its longest text whole.
    void terminalWindowsReadableInBothLanguages_data() {
        // The language is written to the settings file before MainForm is built; the hint is the
        // text the caption must end with.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("hint");
        QTest::newRow("english") << "english"
                                 << "- [Select folders and files for copy.]";
        // The russian pack has no row for this hint: its english fallback shows.
        QTest::newRow("russian") << "russian"
                                 << "- [Select folders and files for copy.]";
    }

    void terminalWindowsReadableInBothLanguages() {
        QFETCH(QString, language);
        QFETCH(QString, hint);
        // One set file gives the files list a line at row 1, beneath its header at row 0.
        writeFile(app().projectFolder() + QStringLiteral("/Set/STR_a.set"), "a=1\r\n");
        WriteIniString(app().SettingsFile, QStringLiteral("Languages"), QStringLiteral("Lang"), language);
        app().firstActivation = true;
        MainForm form;
        form.resize(1280, 900);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.findChild<QAction*>(QStringLiteral("FileCopyFiles"))->trigger();
        // The action's window is the newest MDI child, so it is taken from the end of the list.
        auto* copy = qobject_cast<CopyFilesWindow*>(form.childWindows().last());
        QVERIFY(copy);
        QVERIFY2(copy->windowTitle().endsWith(hint), qPrintable(copy->windowTitle()));
        QVERIFY(copy->frame()->windowTitle().endsWith(hint));
        QVERIFY(copy->width() >= 900);
        auto* folders = child<QListWidget>(copy, CopyFilesControls::folders);
        // The line starts with the folder's name and a space, and the full path appears only in
        // the tooltip.
        QCOMPARE(folders->item(1)->text().left(11), QStringLiteral("Broker MT4 "));
        QCOMPARE(folders->item(1)->toolTip(), m_install);
        auto* files = child<QListWidget>(copy, CopyFilesControls::files);
        QVERIFY2(files->item(1)->text().startsWith(QStringLiteral("STR_a.set ")),
                 qPrintable(files->item(1)->text()));
        auto* categories = child<QComboBox>(copy, CopyFilesControls::categories);
        // The widest item text is measured with the box's own font; the extra 16 pixels leave room
        // beyond the bare text.
        int longest = 0;
        for (int i = 0; i < categories->count(); ++i)
            longest = std::max(longest, categories->fontMetrics().horizontalAdvance(categories->itemText(i)));
        QVERIFY2(categories->width() >= longest + 16,
                 qPrintable(QStringLiteral("%1 < %2").arg(categories->width()).arg(longest + 16)));
        // The caption keeps the hint when the language is applied again.
        form.ApplyLanguageToChildren();
        QVERIFY(copy->windowTitle().endsWith(hint));

        form.findChild<QAction*>(QStringLiteral("FileAddFiles"))->trigger();
        auto* add = qobject_cast<AddFilesWindow*>(form.childWindows().last());
        QVERIFY(add);
        QVERIFY(add->width() >= 800);
        // The minimum width must cover the widest target-folder line, so no line is clipped
        // whatever the language.
        auto* targets = child<QListWidget>(add, AddFilesControls::targetFolders);
        int widest = 0;
        for (int i = 0; i < targets->count(); ++i)
            widest = std::max(widest, targets->fontMetrics().horizontalAdvance(targets->item(i)->text()));
        QVERIFY(targets->minimumWidth() >= widest);
        form.close();
    }

    void copyWindowSearchesCopiesAndRemembers() {
        // ScriptedDialogs records each message in calls and answers folder choices from paths, in
        // order.
        test::ScriptedDialogs dialogs;
        writeFile(app().projectFolder() + QStringLiteral("/Set/STR_a.set"), "a=1\r\n");

        auto* w = new CopyFilesWindow;
        w->show();
        auto* folders = child<QListWidget>(w, CopyFilesControls::folders);
        auto* files = child<QListWidget>(w, CopyFilesControls::files);
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Copy files to MetaTrader")));

        // An empty stored list runs the search: the installation under its navy header.
        QCOMPARE(lines(folders),
                 (QStringList{" MAIN FOLDERS OF MT4 IN PROGRAM FILES build after 574:", m_install}));
        // A header carries no flags, so it can be neither selected nor checked, and it is drawn
        // navy (0, 0, 128).
        QCOMPARE(folders->item(0)->flags(), Qt::NoItemFlags);
        QCOMPARE(folders->item(0)->foreground().color(), QColor(0, 0, 128));
        // Folders found by the search start unmarked.
        QCOMPARE(folders->item(1)->checkState(), Qt::Unchecked);

        const QString setKey = app().projectFolder() + QStringLiteral("/Set/STR_a.set");
        // The file line stands for the full path of the set file; that same path is its key in the
        // SetFiles section.
        QCOMPARE(lines(files), (QStringList{" Select files for copy:", setKey}));

        // Without a marked folder nothing is copied.
        click(w, CopyFilesControls::copyFiles);
        QCOMPARE(dialogs.calls.last().text,
                 QStringLiteral("Folders for copy don't chosen. Please select folders."));

        folders->item(1)->setCheckState(Qt::Checked);
        click(w, CopyFilesControls::copyFiles);
        QCOMPARE(dialogs.calls.last().text,
                 QStringLiteral("Files for copy don't chosen. Please select files."));

        // Checking a file is stored at once in the project file under SetFiles, keyed by the
        // file's path.
        click(w, CopyFilesControls::checkAllFiles);
        QVERIFY(ReadIniBool(app().ProjectFile, QStringLiteral("SetFiles"), setKey, false));
        // With one file and one folder marked, the report counts 1 selected, 1 copied and 1
        // result; its lines are separated by bare CR characters.
        click(w, CopyFilesControls::copyFiles);
        const QString report = dialogs.calls.last().text;
        QVERIFY2(report.startsWith(QStringLiteral("All files is copied! To show the folder?\r")),
                 qPrintable(report));
        QVERIFY(report.contains(QStringLiteral("Selected files : 1\rSelected folders : 1\rCopied files : 1\r"
                                               "Changed files : 0\rResult files : 1")));
        // The opener was called exactly once, with the installation folder.
        QCOMPARE(m_opened, QStringList{m_install});
        // A set file lands in MQL4/Presets under the marked folder.
        QVERIFY(QFileInfo::exists(m_install + QStringLiteral("MQL4/Presets/STR_a.set")));
        // The list is drawn again after the report.
        QCOMPARE(folders->count(), 2);

        // "Add Path" with a listed folder makes it a user folder instead of adding a line.
        dialogs.paths.push_back(m_install.chopped(1));
        click(w, CopyFilesControls::addPath);
        QCOMPARE(lines(folders), (QStringList{" USER FOLDERS:", m_install}));

        // A header line cannot be deleted.
        folders->setCurrentRow(0);
        // Row 0 is the header, so the delete is ignored.
        click(w, CopyFilesControls::deleteFolder);
        QCOMPARE(folders->count(), 2);

        w->close();
        // Closing stores the list: one entry, marked, of the user kind.
        QCOMPARE(LoadFolders(app().ProjectFile), (TargetFolderList{{m_install, true, KindUser}}));

        // Opened again, the stored list is shown as it was left.
        auto* again = new CopyFilesWindow;
        again->show();
        auto* list = child<QListWidget>(again, CopyFilesControls::folders);
        QCOMPARE(lines(list), (QStringList{" USER FOLDERS:", m_install}));
        QCOMPARE(list->item(1)->checkState(), Qt::Checked);
        QCOMPARE(child<QListWidget>(again, CopyFilesControls::files)->item(1)->checkState(), Qt::Checked);

        // Delete the folder line: nothing stays stored.
        list->setCurrentRow(1);
        // Removing the only folder removes its header too, leaving an empty list.
        click(again, CopyFilesControls::deleteFolder);
        QCOMPARE(list->count(), 0);
        // Search finds the installation again, unmarked.
        click(again, CopyFilesControls::searchFolders);
        QCOMPARE(lines(list),
                 (QStringList{" MAIN FOLDERS OF MT4 IN PROGRAM FILES build after 574:", m_install}));
        QCOMPARE(list->item(1)->checkState(), Qt::Unchecked);
        again->close();
    }

    // Row 6 of the seven categories is stored as SetSelect in the project file, and it filters the
    // files to the Terminal/Experts source, so OPR_b.set drops out.
    void copyWindowCategoryIsStored() {
        writeFile(app().projectFolder() + QStringLiteral("/Set/OPR_b.set"));
        writeFile(app().projectFolder() + QStringLiteral("/Terminal/Experts/e.mq4"));
        auto* w = new CopyFilesWindow;
        w->show();
        auto* box = child<QComboBox>(w, CopyFilesControls::categories);
        QCOMPARE(box->count(), 7);
        QCOMPARE(box->itemText(1), QStringLiteral("All SET files"));
        box->setCurrentIndex(6);
        QCOMPARE(
            ReadIniInteger(app().ProjectFile, QStringLiteral("SetFiles"), QStringLiteral("SetSelect"), 0), 6);
        QCOMPARE(lines(child<QListWidget>(w, CopyFilesControls::files)),
                 (QStringList{" Select files for copy:",
                              app().projectFolder() + QStringLiteral("/Terminal/Experts/e.mq4")}));
        w->close();
    }

    void addWindowListsSettingsAndAdds() {
        test::ScriptedDialogs dialogs;
        QTemporaryDir terminal;
        const QString t = terminal.path();
        // The fake terminal has one file in each of two known MQL4 folders and one loose set file
        // in tester, plus origin.txt at its root, which is outside every known folder.
        writeFile(t + QStringLiteral("/MQL4/Indicators/ind.mq4"), "i");
        writeFile(t + QStringLiteral("/MQL4/Presets/p.set"), "p");
        writeFile(t + QStringLiteral("/tester/loose.set"), "l");
        writeFile(t + QStringLiteral("/origin.txt"), "o");

        // A QPointer is used because the window deletes itself after adding; QTRY_VERIFY waits for
        // it to become null.
        QPointer<AddFilesWindow> w = new AddFilesWindow;
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Add files from Terminal to DataBase"));
        auto* list = child<QListWidget>(w, AddFilesControls::files);
        QCOMPARE(list->count(), 0); // no folder chosen yet

        dialogs.paths.push_back(t);
        click(w, AddFilesControls::chooseFolder);
        // LastDir is stored with a trailing slash added to the chosen path.
        QCOMPARE(ReadIniString(app().ProjectFile, QStringLiteral("Folders"), QStringLiteral("LastDir")),
                 t + QLatin1Char('/'));
        // Under the default options origin.txt is not listed, while files in subfolders are.
        QCOMPARE(lines(list), (QStringList{t + "/MQL4/Indicators/ind.mq4", t + "/MQL4/Presets/p.set",
                                           t + "/tester/loose.set"}));

        // Settings: the eleven options; turning off set files lists without them.
        click(w, AddFilesControls::settings);
        QVERIFY(w->isSettingsMode());
        QCOMPARE(child<QPushButton>(w, AddFilesControls::settings)->text(), QStringLiteral("OK"));
        QVERIFY(!child<QPushButton>(w, AddFilesControls::chooseFolder)->isEnabled());
        // In settings mode the same list shows the eleven options. Item 0, checked later to list
        // every type, starts unchecked.
        QCOMPARE(list->count(), 11);
        QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
        list->item(5)->setCheckState(Qt::Unchecked);
        // The default passed here is true, so reading false proves the uncheck was written to the
        // project file at once.
        QCOMPARE(ReadIniBool(app().ProjectFile, QStringLiteral("LoadFileType"),
                             QStringLiteral("AddFiles.CheckListBox1.Item[5]"), true),
                 false);
        // Leaving settings mode lists the folder again, and both set files drop out.
        click(w, AddFilesControls::settings);
        QVERIFY(!w->isSettingsMode());
        QCOMPARE(lines(list), QStringList{t + "/MQL4/Indicators/ind.mq4"});

        // A depth of "1" lists the chosen folder alone; all types on shows origin.txt.
        WriteIniBool(app().ProjectFile, QStringLiteral("LoadFileType"),
                     QStringLiteral("AddFiles.CheckListBox1.Item[0]"), true);
        child<QComboBox>(w, AddFilesControls::searchDepth)->setCurrentIndex(0);
        QCOMPARE(lines(list), QStringList{t + "/origin.txt"});
        // Index 4 reaches the subfolders again, so all four files are listed with every type on.
        child<QComboBox>(w, AddFilesControls::searchDepth)->setCurrentIndex(4);
        QCOMPARE(list->count(), 4);

        // Add everything; the two files without a known folder are asked about, each starting
        // from the stored choice.
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(Qt::Checked);
        QStringList asked;
        QList<int> startLines;
        // The signal is emitted once for each file that has no known target. The answer is
        // deferred with a zero timer, so it runs from the event loop while the question is open.
        connect(w, &AddFilesWindow::targetFolderAsked, this, [&](const QString& name) {
            asked.append(name);
            QTimer::singleShot(0, this, [&, w] {
                auto* panel = child<QListWidget>(w, AddFilesControls::targetFolders);
                for (int i = 0; i < panel->count(); ++i)
                    if (panel->item(i)->checkState() == Qt::Checked) startLines.append(i);
                // Only the first answer checks row 10; the second confirms the choice it starts
                // from.
                if (asked.size() == 1) panel->item(10)->setCheckState(Qt::Checked); // ..\Tester
                click(w, AddFilesControls::addToTarget);
            });
        });
        click(w, AddFilesControls::addFiles);
        QCOMPARE(asked, (QStringList{"origin.txt", "loose.set"}));
        QCOMPARE(startLines, (QList<int>{0, 10}));
        QTRY_VERIFY(w.isNull()); // the window closes after adding

        const QString terminalFolder = app().projectFolder() + QStringLiteral("/Terminal/");
        // Files are placed under the project's Terminal folder without the MQL4 level, and both
        // files without a known folder go to Tester.
        for (const char* f : {"Indicators/ind.mq4", "Presets/p.set", "Tester/origin.txt", "Tester/loose.set"})
            QVERIFY2(QFileInfo::exists(terminalFolder + QLatin1String(f)), f);
        SqliteDb db(app().ProjectFile);
        // Paths in the files table use backslashes, so the pattern matches the four rows added
        // under \Terminal\.
        auto st = db.prepare(QStringLiteral("select count(*) from files where Path like '\\Terminal\\%'"));
        QVERIFY(st.step());
        QCOMPARE(st.int64(0), 4);
    }
};

QTEST_MAIN(TerminalWindowsTest)
#include "tst_terminal_windows.moc"
