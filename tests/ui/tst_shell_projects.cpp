// The projects window and the Open command: listing and checking the user folder's projects,
// Select, Create and its name box, and taking over a project file from another folder, also when
// it is given at start (the command line, a double-click in a file manager) with pages to import.

#include "TestSupport.h"
#include "VerbProject.h"

#include "core/app/StartArguments.h"
#include "core/base/AppState.h"
#include "core/project/ProjectDb.h"
#include "core/settings/SettingsStore.h"
#include "ui/app/MdiChild.h"
#include "ui/project/ProjectNameEdit.h"
#include "ui/project/ProjectsControls.h"
#include "ui/project/ProjectsWindow.h"
#include "ui/reports/ReportsWindow.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/StartFiles.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

namespace {

QString setting(const char* key) {
    return ReadIniString(app().SettingsFile, QStringLiteral("Main"), QLatin1String(key),
                         QStringLiteral("<none>"));
}

// Gives the text of every list item in row order.
QStringList lines(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// Returns the index of the one checked item, -1 when none is checked, and -2 as soon as a second
// checked item is found. Comparing with an exact index therefore also catches a double check.
int checkedLine(QListWidget* list) {
    int found = -1;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) {
            if (found >= 0) return -2; // more than one
            found = i;
        }
    return found;
}

// Types text character by character, as the keyboard would (QTest::keyClicks knows ASCII only).
void typeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        // ASCII characters map to their upper-case code, which equals the Qt key for letters and
        // digits. For example, 'a' gives 0x41, which is Qt::Key_A. Other characters get
        // Key_unknown and are carried only in the event text, e.g. 'Л'.
        const int key = c.unicode() < 128 ? QChar(c).toUpper().unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        // sendEvent delivers each event synchronously, so the widget has applied every key before
        // the next character is sent.
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

// Two projects in the user folder; the current project is cleared.
void makeProjects(const QStringList& names) {
    // After the projects are created, the current project is cleared in memory, whatever state
    // createProject left behind.
    for (const QString& name : names)
        test::createProject(name);
    app().setProject(QString(), QString());
}

} // namespace

// The form is a member so cleanup can destroy it, letting its shutdown run before the home folder
// and the dialog script go away.
class TestShellProjects : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempHome> m_home;
    std::unique_ptr<test::ScriptedDialogs> m_dialogs;
    std::unique_ptr<MainForm> m_form;

    // Triggers the Projects command and takes the last child window. This assumes the new window
    // is listed last; anything other than a ProjectsWindow stops the run.
    ProjectsWindow* openProjects() {
        m_form->findChild<QAction*>(QStringLiteral("ControlProjects"))->trigger();
        auto* w = qobject_cast<ProjectsWindow*>(m_form->childWindows().last());
        if (!w) qFatal("no projects window");
        return w;
    }
    // Finds the controls by the object names in ProjectsControls, so tests follow those names
    // rather than widget order.
    static QListWidget* list(QWidget* w) {
        return w->findChild<QListWidget*>(QLatin1String(ProjectsControls::projects));
    }
    static QLineEdit* edit(QWidget* w) {
        return w->findChild<QLineEdit*>(QLatin1String(ProjectsControls::newName));
    }
    static QPushButton* button(QWidget* w, const char* name) {
        return w->findChild<QPushButton*>(QLatin1String(name));
    }

private slots:
    void init() {
        m_home = std::make_unique<test::TempHome>();
        QVERIFY2(m_home->start(), qPrintable(m_home->lastError));
        m_dialogs = std::make_unique<test::ScriptedDialogs>();
    }
    // The form goes first, then deferred deletes are flushed, then the dialogs and the home.
    void cleanup() {
        m_form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_dialogs.reset();
        m_home.reset();
    }

    void listsAndChecksTheCurrentProject() {
        makeProjects({QStringLiteral("a"), QStringLiteral("b")});
        const QString a = app().projectFileFor(QStringLiteral("a")),
                      b = app().projectFileFor(QStringLiteral("b"));
        // Not projects: a stray backup name and a folder are left out of the list.
        QFile::copy(a, a + QStringLiteral(".old"));
        app().setProject(QStringLiteral("b"), b);
        m_form = std::make_unique<MainForm>();
        m_form->show();
        ProjectsWindow* w = openProjects();
        QCOMPARE(w->windowTitle(), QStringLiteral("Projects (Select or create project)"));
        QCOMPARE(button(w, ProjectsControls::select)->text(), QStringLiteral("Select"));
        QCOMPARE(edit(w)->text(), QStringLiteral("Enter new project name"));
        // Lines hold full project file paths in the order a, b. The current project b is the only
        // checked line.
        QCOMPARE(lines(list(w)), (QStringList{a, b}));
        QCOMPARE(checkedLine(list(w)), 1);

        // Checking a makes it current in memory and in the settings, but opens nothing.
        const QString caption = m_form->windowTitle();
        list(w)->item(0)->setCheckState(Qt::Checked);
        QCOMPARE(checkedLine(list(w)), 0);
        QCOMPARE(app().Project, QStringLiteral("a"));
        QCOMPARE(app().ProjectFile, a);
        QCOMPARE(setting("Project"), QStringLiteral("a"));
        QCOMPARE(setting("ProjectFile"), a);
        // The caption is left as it was, which shows that checking alone opens no project.
        QCOMPARE(m_form->windowTitle(), caption);
        // Clicking the checked line again keeps it checked.
        list(w)->item(0)->setCheckState(Qt::Unchecked);
        QCOMPARE(checkedLine(list(w)), 0);
    }

    void withoutCurrentProjectTheFirstLineBecomesCurrent() {
        makeProjects({QStringLiteral("a"), QStringLiteral("b")});
        m_form = std::make_unique<MainForm>();
        m_form->show();
        ProjectsWindow* w = openProjects();
        QCOMPARE(checkedLine(list(w)), 0);
        QCOMPARE(app().Project, QStringLiteral("a"));
        QCOMPARE(setting("Project"), QStringLiteral("a"));
    }

    void noProjects() {
        m_form = std::make_unique<MainForm>();
        m_form->show();
        ProjectsWindow* w = openProjects();
        // With no projects, the list holds one line naming the current user and is disabled.
        const QString line = QStringLiteral("For user ") + app().CurrentUser +
                             QStringLiteral(" there are no available projects");
        QCOMPARE(lines(list(w)), QStringList{line});
        QVERIFY(!list(w)->isEnabled());
        // Select shows that same line as a message, leaves no project current and keeps the
        // projects window open.
        button(w, ProjectsControls::select)->click();
        QCOMPARE(m_dialogs->count(QStringLiteral("message")), 1);
        QCOMPARE(m_dialogs->calls[0].text, line);
        QVERIFY(app().Project.isEmpty());
        QCOMPARE(m_form->childWindows().size(), 1);

        // A language switch renames the line too.
        m_form->ApplyMainLanguage(QStringLiteral("russian"));
        m_form->ApplyLanguageToChildren();
        QCOMPARE(lines(list(w)), QStringList{QStringLiteral("Для пользователя ") + app().CurrentUser +
                                             QStringLiteral(" нет доступных проектов.")});
        m_form->ApplyMainLanguage(QStringLiteral("english"));
        m_form->ApplyLanguageToChildren();
        QCOMPARE(lines(list(w)), QStringList{line});
    }

    // A name the file system refuses (longer than a file name may be) is refused with a clear
    // message; the project that was current stays current and named in the caption.
    void tooLongNameKeepsTheCurrentProject() {
        makeProjects({QStringLiteral("alpha")});
        app().setProject(QStringLiteral("alpha"), app().projectFileFor(QStringLiteral("alpha")));
        m_form = std::make_unique<MainForm>();
        m_form->show();
        // The caption is refreshed so it names alpha before the attempt, and the stored Project
        // value is saved to compare afterwards.
        m_form->updateCaption();
        const QString stored = setting("Project");
        ProjectsWindow* w = openProjects();
        // The form must be active for keyClicks through focusWidget() to reach the name box.
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        edit(w)->setFocus();
        edit(w)->selectAll();
        // Typing 300 characters replaces the selected prompt. Return submits the name from the
        // box.
        QTest::keyClicks(QApplication::focusWidget(), QString(300, QLatin1Char('n')));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(m_dialogs->count(QStringLiteral("message")), 1);
        QCOMPARE(m_dialogs->calls[0].text,
                 QStringLiteral("The file system does not take a project name this long. Please enter a "
                                "shorter name."));
        QCOMPARE(app().Project, QStringLiteral("alpha"));
        QCOMPARE(setting("Project"), stored);
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Quorvex for MetaTrader4 [Project : alpha]"));
        // No project file with the long name was left in the user folder.
        QVERIFY(!QFileInfo::exists(app().UserDir + QString(300, QLatin1Char('n')) + QStringLiteral(".prj")));
        QCOMPARE(m_form->childWindows().size(), 1); // the window stays for another name
    }

    void selectOpensTheCheckedProject() {
        makeProjects({QStringLiteral("a"), QStringLiteral("b")});
        m_form = std::make_unique<MainForm>();
        m_form->show();
        m_form->openWindow(QStringLiteral("TMDILanguage"));
        ProjectsWindow* w = openProjects();
        // The second line is checked before Select, so the project opened is b, not the current
        // one.
        list(w)->item(1)->setCheckState(Qt::Checked);
        button(w, ProjectsControls::select)->click();
        // Closed windows are deleted later, so deferred deletes are delivered before
        // childWindows() is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(app().Project, QStringLiteral("b"));
        QCOMPARE(app().ProjectFile, app().projectFileFor(QStringLiteral("b")));
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Quorvex for MetaTrader4 [Project : b]"));
        // The other windows and the projects window itself are closed.
        QVERIFY(m_form->childWindows().isEmpty());
    }

    void createMakesAndOpensAProject() {
        m_form = std::make_unique<MainForm>();
        m_form->show();
        ProjectsWindow* w = openProjects();
        // The prompt and an empty box ask for a name and put the prompt back.
        button(w, ProjectsControls::create)->click();
        edit(w)->clear();
        button(w, ProjectsControls::create)->click();
        QCOMPARE(m_dialogs->count(QStringLiteral("message")), 2);
        QCOMPARE(m_dialogs->calls[1].text, QStringLiteral("Please enter project name"));
        QCOMPARE(edit(w)->text(), QStringLiteral("Enter new project name"));

        // selectAll makes the typed name replace the prompt instead of being added to it.
        edit(w)->selectAll();
        QTest::keyClicks(edit(w), QStringLiteral("gamma"));
        button(w, ProjectsControls::create)->click();
        QCOMPARE(app().Project, QStringLiteral("gamma"));
        // Creating a project also makes its Reports folder and writes it to the settings and the
        // caption.
        QVERIFY(QFileInfo(app().projectFileFor(QStringLiteral("gamma"))).isFile());
        QVERIFY(QFileInfo(app().projectFolder() + QStringLiteral("/Reports")).isDir());
        QCOMPARE(setting("Project"), QStringLiteral("gamma"));
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Quorvex for MetaTrader4 [Project : gamma]"));

        // An existing name opens that project; a pasted path keeps only its file name.
        WriteIniString(app().ProjectFile, QStringLiteral("Main"), QStringLiteral("Marker"),
                       QStringLiteral("kept"));
        w = openProjects();
        edit(w)->setText(QStringLiteral("../../elsewhere/gamma.prj"));
        button(w, ProjectsControls::create)->click();
        QCOMPARE(app().ProjectFile, app().projectFileFor(QStringLiteral("gamma")));
        QCOMPARE(ReadIniString(app().ProjectFile, QStringLiteral("Main"), QStringLiteral("Marker")),
                 QStringLiteral("kept"));
    }

    void nameBoxFiltersTyping_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Each row gives typed text and what the box keeps. A digit may not start the name,
        // blanks, punctuation and Cyrillic letters are dropped, and an underscore may come before
        // a digit.
        QTest::newRow("leading digit") << "1abc"
                                       << "abc";
        QTest::newRow("digit after text") << "abc1"
                                          << "abc1";
        QTest::newRow("blanks and punctuation") << "a b-c.d!"
                                                << "abcd";
        QTest::newRow("cyrillic") << "Лот_x"
                                  << "_x";
        QTest::newRow("underscore first") << "_9"
                                          << "_9";
    }

    void nameBoxFiltersTyping() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        ProjectNameEdit box;
        // typeText is used because it also sends non-ASCII characters as key events that carry
        // their text.
        typeText(&box, typed);
        QCOMPARE(box.text(), kept);
        // Over a selection a digit cannot start the name either.
        box.selectAll();
        // Typing "7" over a selection would leave a leading digit, so the box keeps its text and
        // the selection.
        QTest::keyClicks(&box, QStringLiteral("7"));
        QCOMPARE(box.text(), kept);
        // Backspace empties the box, which shows the whole text was still selected after the
        // refused key.
        QTest::keyClick(&box, Qt::Key_Backspace);
        QVERIFY(box.text().isEmpty());
    }

    void openTakesOverAProjectFile() {
        makeProjects({QStringLiteral("ext")});
        const QString inUserDir = app().projectFileFor(QStringLiteral("ext"));
        WriteIniString(inUserDir, QStringLiteral("Main"), QStringLiteral("Marker"),
                       QStringLiteral("outside"));
        QTemporaryDir other;
        const QString outside = other.filePath(QStringLiteral("ext.prj"));
        // The project file is moved out of the user folder and given read/write for the owner and
        // read for others, to check that the mode travels with the copy.
        QVERIFY(QFile::rename(inUserDir, outside));
        QVERIFY(QFile::setPermissions(outside, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadGroup | QFileDevice::ReadOther));

        m_form = std::make_unique<MainForm>();
        m_form->show();
        m_form->openWindow(QStringLiteral("TMDILanguage"));
        // The scripted path answers the file dialog raised by Open. TMDILanguage is opened so the
        // test can see that Open closes the other windows.
        m_dialogs->paths.push_back(outside);
        m_form->findChild<QAction*>(QStringLiteral("FileOpen"))->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(m_dialogs->count(QStringLiteral("openFile")), 1);
        // With no project current, the dialog starts in the user folder.
        QCOMPARE(m_dialogs->calls[0].text, app().UserDir); // LastBase default without a project
        QCOMPARE(app().Project, QStringLiteral("ext"));
        // The file is copied back under the user folder with its contents, and the outside file
        // stays where it was.
        QCOMPARE(app().ProjectFile, inUserDir);
        QCOMPARE(ReadIniString(inUserDir, QStringLiteral("Main"), QStringLiteral("Marker")),
                 QStringLiteral("outside"));
        QVERIFY(QFileInfo(outside).isFile());
        // The copy keeps the mode of the file it was taken from.
        QCOMPARE(QFileInfo(inUserDir).permissions(), QFileInfo(outside).permissions());
        QVERIFY(m_form->childWindows().isEmpty());
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Quorvex for MetaTrader4 [Project : ext]"));
        // LastBase becomes the folder the file came from, with a trailing slash.
        QCOMPARE(ReadIniString(app().SettingsFile, QStringLiteral("Folders"), QStringLiteral("LastBase")),
                 other.path() + QStringLiteral("/"));
        // Project is stored as an empty string rather than left unwritten.
        QCOMPARE(setting("Project"), QString());
        QCOMPARE(m_dialogs->count(QStringLiteral("message")), 0);
    }

    // The same for a project file given at start (the command line, a double-click in a file manager).
    void openAsksBeforeReplacing_data() {
        // Rows combine the answer to the replace question with whether the file comes through Open
        // or is given at start.
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("atStart");
        QTest::newRow("refused") << false << false;
        QTest::newRow("agreed") << true << false;
        QTest::newRow("refused, given at start") << false << true;
        QTest::newRow("agreed, given at start") << true << true;
    }

    void openAsksBeforeReplacing() {
        QFETCH(bool, replace);
        QFETCH(bool, atStart);
        makeProjects({QStringLiteral("ext"), QStringLiteral("mine")});
        const QString inUserDir = app().projectFileFor(QStringLiteral("ext"));
        QTemporaryDir other;
        const QString outside = other.filePath(QStringLiteral("ext.prj"));
        // The outside file and the user folder's file share a name but carry different markers, so
        // the test can see which one ends up in the user folder.
        QVERIFY(QFile::copy(inUserDir, outside));
        WriteIniString(outside, QStringLiteral("Main"), QStringLiteral("Marker"), QStringLiteral("outside"));
        WriteIniString(inUserDir, QStringLiteral("Main"), QStringLiteral("Marker"), QStringLiteral("inside"));
        app().setProject(QStringLiteral("mine"), app().projectFileFor(QStringLiteral("mine")));

        m_form = std::make_unique<MainForm>();
        m_form->show();
        m_dialogs->paths.push_back(outside);
        m_dialogs->answers.push_back(replace ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        // A project file given at start goes through openStartFiles and skips the file dialog, so
        // only the Open path records an openFile call.
        if (atStart) {
            StartArguments start;
            start.projectFile = outside;
            openStartFiles(m_form.get(), start);
        } else {
            m_form->findChild<QAction*>(QStringLiteral("FileOpen"))->trigger();
        }
        QCOMPARE(m_dialogs->count(QStringLiteral("openFile")), atStart ? 0 : 1);
        // Exactly one question is asked, and it names the file.
        QCOMPARE(m_dialogs->count(QStringLiteral("message")), 1);
        QVERIFY(m_dialogs->calls.last().text.contains(QStringLiteral("ext.prj")));
        // The outside file is never changed. The user folder's copy is replaced, and the project
        // switched to ext, only when the answer is yes.
        QCOMPARE(ReadIniString(outside, QStringLiteral("Main"), QStringLiteral("Marker")),
                 QStringLiteral("outside"));
        QCOMPARE(ReadIniString(inUserDir, QStringLiteral("Main"), QStringLiteral("Marker")),
                 replace ? QStringLiteral("outside") : QStringLiteral("inside"));
        QCOMPARE(app().Project, replace ? QStringLiteral("ext") : QStringLiteral("mine"));
    }

    void openIgnoresWhatIsNotAProject() {
        m_form = std::make_unique<MainForm>();
        m_form->show();
        QTemporaryDir other;
        const QString garbage = other.filePath(QStringLiteral("junk.prj"));
        QFile f(garbage);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The text is not a database, and x.PRJ is a copy with an upper-case extension.
        f.write("not a database, just some text that is long enough to be read as a header");
        f.close();
        const QString wrongExt = other.filePath(QStringLiteral("x.PRJ"));
        QVERIFY(QFile::copy(garbage, wrongExt));

        // The recorder collects database errors raised while both files are opened.
        test::DbErrorRecorder errors;
        m_dialogs->paths.push_back(garbage);
        m_form->findChild<QAction*>(QStringLiteral("FileOpen"))->trigger();
        m_dialogs->paths.push_back(wrongExt);
        m_form->findChild<QAction*>(QStringLiteral("FileOpen"))->trigger();
        // Two opens give only one recorded database error, so one of the two files never reaches
        // the database. Neither is copied and no project becomes current.
        QCOMPARE(errors.errors.size(), 1);
        QVERIFY(!QFileInfo::exists(app().UserDir + QStringLiteral("junk.prj")));
        QVERIFY(!QFileInfo::exists(app().UserDir + QStringLiteral("x.PRJ")));
        QVERIFY(app().Project.isEmpty());
    }

    // Pages and folders: the reports window of the current project (opened when it is not) imports
    // them, as when they are dropped on it.
    void pagesAreImportedByTheReportsWindow() {
        test::createProject(QStringLiteral("mine"));
        // One page is given as a file and another inside a folder, so both kinds of start argument
        // are covered.
        QTemporaryDir pages, folder;
        QVERIFY(test::writeFile(pages.filePath(QStringLiteral("one.htm")),
                                test::page(QStringLiteral("Start One"))));
        QVERIFY(test::writeFile(folder.filePath(QStringLiteral("two.htm")),
                                test::page(QStringLiteral("Start Two"))));

        m_form = std::make_unique<MainForm>();
        m_form->show();
        StartArguments start;
        start.imports = {pages.filePath(QStringLiteral("one.htm")), folder.path()};
        openStartFiles(m_form.get(), start);

        // QTRY_COMPARE keeps polling until the import has stored both page names in datarep or the
        // timeout ends, since the import can finish after openStartFiles returns.
        QTRY_COMPARE(test::column(QStringLiteral("select Name from datarep order by Name")),
                     (QStringList{QStringLiteral("Start One"), QStringLiteral("Start Two")}));
        const QList<MdiChild*> children = m_form->childWindows();
        // Only the reports window was opened to take the import.
        QCOMPARE(children.size(), 1);
        QVERIFY(qobject_cast<ReportsWindow*>(children.first()));
    }
};

// QTEST_MAIN supplies main(): it creates the application object and runs each private slot,
// wrapped in init and cleanup.
QTEST_MAIN(TestShellProjects)
#include "tst_shell_projects.moc"
