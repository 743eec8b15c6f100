// The main window driven through its actions: captions and menus in the current language, the
// project check, windows opened through the registry, window geometry and the open-window list
// in the project, the shutdown writes, the about, wait and database error boxes.

#include "TestSupport.h"

#include "core/base/AppState.h"
#include "core/db/Sqlite.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/Version.h"
#include "core/settings/WindowPersistence.h"
#include "ui/app/AboutBox.h"
#include "ui/app/ExternalLinks.h"
#include "ui/app/MdiChild.h"
#include "ui/app/WaitBox.h"
#include "ui/app/WindowRegistry.h"
#include "ui/shell/MainForm.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

using namespace qvx;

namespace {

// Stands in for a window kind whose real window is built elsewhere.
class StandInWindow : public MdiChild {
public:
    explicit StandInWindow(const QString& className)
        : MdiChild(className) {
        resize(320, 200);
    }
    // The caption is the class name in every language, so a language switch never changes what a
    // test sees in the window title.
    void FormChangeLanguage() override { setWindowTitle(className()); }
};

// The factory lambda captures the class name by value, so it still holds after this function
// returns. Adding the same name again re-registers the kind with a fresh StandInWindow factory.
void registerStandIn(const QString& className) {
    WindowRegistry::instance().add(
        {className, true, false, [className] { return new StandInWindow(className); }});
}

// Looks the action up by object name. qFatal stops the whole run instead of returning null, so a
// renamed action shows up at once rather than as a null dereference further on.
QAction* action(MainForm& form, const char* name) {
    auto* a = form.findChild<QAction*>(QLatin1String(name));
    if (!a) qFatal("no action %s", name);
    return a;
}

// Gives the class names in the order childWindows() reports them, so comparisons check both which
// windows are open and their order.
QStringList childClasses(const MainForm& form) {
    QStringList names;
    for (MdiChild* child : form.childWindows())
        names.append(child->className());
    return names;
}

QString projectIni(const QString& section, const QString& key) {
    return ReadIniString(app().ProjectFile, section, key, QStringLiteral("<none>"));
}

// Delivers pending deferred deletes at once, so windows closed with deleteLater are really
// destroyed before the test reads the project file they write to.
void deliverDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Each private slot runs between init and cleanup, so every test gets a new temporary home and a
// new dialog script.
class TestShellMainForm : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempHome> m_home;
    // Records each dialog call (kind, caption, text) and supplies scripted paths and answers, so
    // message and file boxes never wait for a user.
    std::unique_ptr<test::ScriptedDialogs> m_dialogs;

private slots:
    // A new TempHome is made for each test. If start() fails, the test fails with the home's own
    // error text.
    void init() {
        m_home = std::make_unique<test::TempHome>();
        QVERIFY2(m_home->start(), qPrintable(m_home->lastError));
        m_dialogs = std::make_unique<test::ScriptedDialogs>();
    }
    // Deferred deletes go first, while the dialog script and the home still exist for any window
    // finishing its destruction. Then the script is dropped, then the home.
    void cleanup() {
        deliverDeletes();
        m_dialogs.reset();
        m_home.reset();
    }

    // The first form is built and destroyed before any project exists, so its caption has no
    // project part.
    void captionFollowsTheProject() {
        {
            MainForm form;
            form.show();
            QCOMPARE(form.windowTitle(), QStringLiteral("Quorvex for MetaTrader4"));
            form.close();
        }
        test::createProject(QStringLiteral("alpha"));
        // Set back to true so the second form is treated as a first activation again and picks up
        // the project just created.
        app().firstActivation = true;
        MainForm form;
        form.show();
        // The caption is the application title followed by " [Project : alpha]".
        QCOMPARE(form.windowTitle(), QStringLiteral("Quorvex for MetaTrader4 [Project : alpha]"));
    }

    // Columns: the action's object name, its text before the form is shown, its text after showing
    // in English, its text after switching to Russian, and its shortcut. An empty shortcut
    // compares as an empty QKeySequence.
    void menuItems_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("File") << "MenuFileAction"
                              << "&File"
                              << "File"
                              << "Файл"
                              << "";
        QTest::newRow("New") << "FileNew"
                             << "&New"
                             << "New"
                             << "Создать"
                             << "Ctrl+N";
        QTest::newRow("Open") << "FileOpen"
                              << "&Open"
                              << "Open"
                              << "Открыть"
                              << "Ctrl+O";
        QTest::newRow("Copy Files") << "FileCopyFiles"
                                    << "Copy Fi&les"
                                    << "Copy Files"
                                    << "Копировать Файлы"
                                    << "Ctrl+L";
        QTest::newRow("Add Files") << "FileAddFiles"
                                   << "Add Files"
                                   << "Add Files"
                                   << "Добавить Файлы"
                                   << "Ctrl+U";
        QTest::newRow("Exit") << "FileExit"
                              << "E&xit"
                              << "Exit"
                              << "Выход"
                              << "";
        QTest::newRow("Projects") << "ControlProjects"
                                  << "Pro&jects"
                                  << "Projects"
                                  << "Проекты"
                                  << "Ctrl+J";
        QTest::newRow("Tables") << "ControlTablesEdit"
                                << "&Tables Edit"
                                << "Tables Edit"
                                << "Таблицы"
                                << "Ctrl+T";
        QTest::newRow("Optimization") << "ReportsOptimization"
                                      << "Opti&mization"
                                      << "Optimization"
                                      << "Оптимизация"
                                      << "Ctrl+M";
        QTest::newRow("Tester") << "ReportsStrategyTester"
                                << "Strategy &Tester"
                                << "Strategy Tester"
                                << "Тестер Стратегий"
                                << "Ctrl+G";
        QTest::newRow("Paste") << "EditPaste"
                               << "&Paste"
                               << "Paste"
                               << "Вставить"
                               << "Ctrl+V";
        QTest::newRow("Language") << "SettingsLanguage"
                                  << "Language"
                                  << "Language"
                                  << "Язык"
                                  << "";
        QTest::newRow("Minimize") << "WindowMinimizeAll"
                                  << "&Minimize All"
                                  << "Minimaze All"
                                  << "Свернуть Все"
                                  << "";
        QTest::newRow("About") << "HelpAbout"
                               << "&About..."
                               << "About"
                               << "О Программе"
                               << "";
    }

    // Before show() the action still has its built-in text and shortcut. Showing the form replaces
    // the text with the current language's caption.
    void menuItems() {
        QFETCH(QString, name);
        QFETCH(QString, design);
        QFETCH(QString, english);
        QFETCH(QString, russian);
        QFETCH(QString, shortcut);
        {
            MainForm form;
            QAction* a = form.findChild<QAction*>(name);
            QVERIFY(a);
            QCOMPARE(a->text(), design);
            QCOMPARE(a->shortcut(), QKeySequence(shortcut));
            form.show();
            QCOMPARE(a->text(), english);
            form.close();
        }
        // The language is written to the settings, and firstActivation is reset, so the next
        // form's show() reads Russian for both its menu items and its caption.
        WriteIniString(app().SettingsFile, QStringLiteral("Languages"), QStringLiteral("Lang"),
                       QStringLiteral("russian"));
        app().firstActivation = true;
        MainForm form;
        form.show();
        QCOMPARE(form.findChild<QAction*>(name)->text(), russian);
        QCOMPARE(form.windowTitle(), QStringLiteral("Quorvex для MetaTrader4"));
    }

    // Tool and status tips are checked without showing the form. The toolbar actions are joined
    // with "|" for separators, so one string comparison checks both the order and where the
    // separators fall.
    void hintsOnToolbarAndStatusBar() {
        MainForm form;
        QCOMPARE(action(form, "FileNew")->toolTip(), QStringLiteral("New"));
        QCOMPARE(action(form, "FileNew")->statusTip(), QStringLiteral("Create a new file"));
        QCOMPARE(action(form, "EditCut")->statusTip(),
                 QStringLiteral("Cuts the selection and puts it on the Clipboard"));
        QCOMPARE(action(form, "WindowCascade")->toolTip(), QStringLiteral("Cascade"));
        QCOMPARE(action(form, "MenuFileAction")->statusTip(), QStringLiteral("File related commands"));
        auto* toolbar = form.findChild<QToolBar*>(QLatin1String(MainFormControls::toolbar));
        QVERIFY(toolbar);
        QStringList names;
        for (QAction* a : toolbar->actions())
            names.append(a->isSeparator() ? QStringLiteral("|") : a->objectName());
        QCOMPARE(names.join(QLatin1Char(' ')),
                 QStringLiteral("FileNew FileOpen | EditCut EditCopy EditPaste | "
                                "WindowCascade WindowTileHorizontal WindowTileVertical"));
    }

    // The English caption row for Tables Edit is deleted from the lng table in the settings
    // database.
    void missingMenuRowFallsBack() {
        // With the row deleted, the built-in fallback shows.
        SqliteDb db(app().SettingsFile);
        db.exec(QStringLiteral(
            "delete from lng where Section='english' and Subsection='MainMenu.Items[1][1].Caption'"));
        MainForm form;
        form.show();
        // "Bases" differs from both the built-in "&Tables Edit" and the English "Tables Edit", so
        // this text can only come from the fallback.
        QCOMPARE(action(form, "ControlTablesEdit")->text(), QStringLiteral("Bases"));
    }

    // With no project, Copy Files shows one message and opens the projects window in place of the
    // requested window.
    void commandsWithoutProjectGoToProjects() {
        registerStandIn(QStringLiteral("TMDIChildCopyFiles"));
        MainForm form;
        form.show();
        registerStandIn(QStringLiteral("TMDIChildCopyFiles"));
        action(form, "FileCopyFiles")->trigger();
        QCOMPARE(m_dialogs->count(QStringLiteral("message")), 1);
        QCOMPARE(m_dialogs->calls[0].caption, QStringLiteral("Application"));
        QCOMPARE(m_dialogs->calls[0].text, QStringLiteral("Please select or create project."));
        QCOMPARE(childClasses(form), QStringList{QStringLiteral("TMDIChildProjects")});

        // Language opens its window without a message. Settings gives the second message and a
        // second projects window, so the projects window is not reused.
        action(form, "SettingsLanguage")->trigger();
        action(form, "SettingsSettings")->trigger();
        QCOMPARE(m_dialogs->count(QStringLiteral("message")), 2);
        QCOMPARE(childClasses(form),
                 (QStringList{QStringLiteral("TMDIChildProjects"), QStringLiteral("TMDILanguage"),
                              QStringLiteral("TMDIChildProjects")}));
    }

    // With a project, the same command triggered twice opens two windows instead of activating the
    // first one.
    void eachCommandOpensAFurtherWindow() {
        test::createProject(QStringLiteral("alpha"));
        MainForm form;
        form.show();
        registerStandIn(QStringLiteral("TMDIChildReports"));
        action(form, "ReportsStrategyTester")->trigger();
        action(form, "ReportsStrategyTester")->trigger();
        QCOMPARE(childClasses(form),
                 (QStringList{QStringLiteral("TMDIChildReports"), QStringLiteral("TMDIChildReports")}));
        QCOMPARE(m_dialogs->count(QStringLiteral("message")), 0);

        // The Window menu lists them.
        auto* menu = form.findChild<QMenu*>(QStringLiteral("MenuWindow"));
        // The Window menu's list of windows is built on aboutToShow, so the signal is emitted by
        // hand. Then the actions named WindowListItem... are counted, one per open window.
        emit menu->aboutToShow();
        int listed = 0;
        for (QAction* a : menu->actions())
            listed += a->objectName().startsWith(QStringLiteral("WindowListItem"));
        QCOMPARE(listed, 2);

        // A kind that is not built opens nothing once the project is there.
        WindowRegistry::instance().add({QStringLiteral("TMDIChildBase"), true, false, nullptr});
        action(form, "ControlTablesEdit")->trigger();
        QCOMPARE(form.childWindows().size(), 2);
        QCOMPARE(m_dialogs->count(QStringLiteral("message")), 0);
    }

    // CloseOtherChildren returns true and leaves only the window passed in. CloseAllChildren then
    // returns true and leaves none.
    void closeOtherChildrenKeepsOne() {
        test::createProject(QStringLiteral("alpha"));
        MainForm form;
        form.show();
        MdiChild* keep = form.openWindow(QStringLiteral("TMDILanguage"));
        form.openWindow(QStringLiteral("TMDIChildSettings"));
        form.openWindow(QStringLiteral("TMDIChildProjects"));
        QVERIFY(form.CloseOtherChildren(keep));
        QCOMPARE(childClasses(form), QStringList{QStringLiteral("TMDILanguage")});
        QVERIFY(form.CloseAllChildren());
        QVERIFY(form.childWindows().isEmpty());
    }

    void geometryFollowsSaveWindowsParameters_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("kept") << true;
        QTest::newRow("not kept") << false;
    }

    void geometryFollowsSaveWindowsParameters() {
        QFETCH(bool, save);
        test::createProject(QStringLiteral("alpha"));
        WriteIniBool(app().ProjectFile, QStringLiteral("Main"), QStringLiteral("SaveWindowsParameters"),
                     save);
        MainForm form;
        form.resize(900, 700);
        form.show();
        registerStandIn(QStringLiteral("TMDIChildReports"));
        const QString cls = QStringLiteral("TMDIChildReports");

        MdiChild* w = form.openWindow(cls);
        w->frame()->setGeometry(10, 20, 300, 200);
        w->frame()->close();
        deliverDeletes();
        if (!save) {
            QCOMPARE(projectIni(QStringLiteral("FormRect"), cls), QStringLiteral("<none>"));
            QCOMPARE(projectIni(QStringLiteral("FormWindowState"), cls), QStringLiteral("<none>"));
            return;
        }
        // The rect is stored as left,top,right,bottom with right = left + width and bottom = top +
        // height. For example, 10 + 300 = 310 and 20 + 200 = 220.
        QCOMPARE(projectIni(QStringLiteral("FormRect"), cls), QStringLiteral("10,20,310,220"));
        QCOMPARE(projectIni(QStringLiteral("FormWindowState"), cls), QStringLiteral("0"));

        // Restored on opening; closed maximized keeps the last normal bounds.
        w = form.openWindow(cls);
        QCOMPARE(w->frame()->geometry(), QRect(10, 20, 300, 200));
        // Closing while maximized stores state "2" but keeps the rect of the normal bounds, not
        // the maximized area.
        w->frame()->showMaximized();
        w->close();
        deliverDeletes();
        QCOMPARE(projectIni(QStringLiteral("FormRect"), cls), QStringLiteral("10,20,310,220"));
        QCOMPARE(projectIni(QStringLiteral("FormWindowState"), cls), QStringLiteral("2"));

        // The stored state comes back maximized. The move to (40,50) is made before minimizing,
        // yet the rect stays "10,20,310,220" and the state is stored as "0".
        w = form.openWindow(cls);
        QVERIFY(w->frame()->isMaximized());
        w->frame()->showNormal();
        w->frame()->move(40, 50);
        w->frame()->showMinimized();
        w->frame()->close();
        deliverDeletes();
        QCOMPARE(projectIni(QStringLiteral("FormWindowState"), cls), QStringLiteral("0"));
        QCOMPARE(projectIni(QStringLiteral("FormRect"), cls), QStringLiteral("10,20,310,220"));

        // A value that is not four integers leaves the window where the frame puts it.
        WriteIniString(app().ProjectFile, QStringLiteral("FormRect"), cls, QStringLiteral("1,2,x,4"));
        w = form.openWindow(cls);
        QVERIFY(w->frame()->geometry().isValid());
        QVERIFY(w->frame()->geometry() != QRect(10, 20, 300, 200));
    }

    // A stored rectangle larger than the main window's client area, or beyond it, comes back
    // inside it when the menu command opens the window.
    void storedGeometryFitsTheArea_data() {
        // Values are left,top,right,bottom. The first is a 5000x4000 rectangle, the second 400x400
        // partly past a 900x700 main window, and the third lies wholly left of x = 0.
        QTest::addColumn<QString>("stored");
        QTest::newRow("larger than the area") << "-40,-30,4960,3970";
        QTest::newRow("beyond the right bottom") << "700,500,1100,900";
        QTest::newRow("left of the area") << "-300,10,-10,210";
    }

    // The stored rect is written before the form exists, and the window is opened through the menu
    // command, not openWindow().
    void storedGeometryFitsTheArea() {
        QFETCH(QString, stored);
        test::createProject(QStringLiteral("alpha"));
        WriteIniBool(app().ProjectFile, QStringLiteral("Main"), QStringLiteral("SaveWindowsParameters"),
                     true);
        WriteIniString(app().ProjectFile, QStringLiteral("FormRect"), QStringLiteral("TMDIChildSettings"),
                       stored);
        MainForm form;
        form.resize(900, 700);
        form.show();
        // Waiting until the form is exposed gives the MDI viewport its real size before the
        // window's geometry is fitted into it.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        action(form, "SettingsSettings")->trigger();
        QCOMPARE(childClasses(form), QStringList{QStringLiteral("TMDIChildSettings")});
        QWidget* frame = form.childWindows().first()->frame();
        const QRect area = form.mdiArea()->viewport()->rect();
        // The frame must lie within the viewport rect. On failure, the message prints both
        // rectangles with formRectText.
        QVERIFY2(
            area.contains(frame->geometry()),
            qPrintable(
                QStringLiteral("%1 outside %2").arg(formRectText(frame->geometry()), formRectText(area))));
        // The size check rules out a window shrunk to almost nothing just to fit inside the area.
        QVERIFY(frame->width() > 100 && frame->height() > 100);
    }

    void openWindowsComeBackInTheirOrder() {
        test::createProject(QStringLiteral("alpha"));
        WriteIniBool(app().ProjectFile, QStringLiteral("Main"), QStringLiteral("SaveWindowsBeforeExit"),
                     true);
        registerStandIn(QStringLiteral("TMDIChildReports"));
        {
            MainForm form;
            form.show();
            registerStandIn(QStringLiteral("TMDIChildReports"));
            action(form, "ReportsStrategyTester")->trigger();
            action(form, "ReportsStrategyTester")->trigger();
            action(form, "SettingsSettings")->trigger();
            // close() returns true and all child windows are gone once the form is closed.
            QVERIFY(form.close());
            QVERIFY(form.childWindows().isEmpty());
        }
        deliverDeletes();
        // Both open kinds are stored as "1", even though two report windows were open.
        // TMDILanguage, which was not open, is stored as "0" rather than left out.
        QCOMPARE(projectIni(QStringLiteral("Forms"), QStringLiteral("TMDIChildReports")),
                 QStringLiteral("1"));
        QCOMPARE(projectIni(QStringLiteral("Forms"), QStringLiteral("TMDIChildSettings")),
                 QStringLiteral("1"));
        QCOMPARE(projectIni(QStringLiteral("Forms"), QStringLiteral("TMDILanguage")), QStringLiteral("0"));

        app().firstActivation = true;
        MainForm form;
        registerStandIn(QStringLiteral("TMDIChildReports"));
        form.show();
        // The second form reopens one window of each stored kind, settings before reports.
        QCOMPARE(childClasses(form),
                 (QStringList{QStringLiteral("TMDIChildSettings"), QStringLiteral("TMDIChildReports")}));
    }

    void shutdownWrites() {
        test::createProject(QStringLiteral("alpha"));
        const QString settings = app().SettingsFile;
        // The Project value is blanked first, so reading "alpha" after close proves the close
        // wrote it.
        WriteIniString(settings, QStringLiteral("Main"), QStringLiteral("Project"), QString());
        {
            MainForm form;
            form.show();
            form.openWindow(QStringLiteral("TMDIChildSettings"));
            QVERIFY(form.close());
        }
        const QString main = QStringLiteral("Main");
        // The version string and two of its parts are written on close. GetVersionPart(3) is
        // compared with Version.Build and GetVersionPart(0) with Version.Major.
        QCOMPARE(ReadIniString(settings, main, QStringLiteral("Version")), GetVersionString());
        QCOMPARE(ReadIniInteger(settings, main, QStringLiteral("Version.Build"), -1), GetVersionPart(3));
        QCOMPARE(ReadIniInteger(settings, main, QStringLiteral("Version.Major"), -1), GetVersionPart(0));
        QCOMPARE(ReadIniString(settings, main, QStringLiteral("Project")), QStringLiteral("alpha"));
        QCOMPARE(ReadIniString(settings, main, QStringLiteral("ProjectFile")), app().ProjectFile);
        QCOMPARE(ReadIniString(settings, main, QStringLiteral("UserDir")), app().UserDir);
        // SaveWindowsBeforeExit is off: no list; the settings window stored its geometry on closing.
        QCOMPARE(projectIni(QStringLiteral("Forms"), QStringLiteral("TMDIChildSettings")),
                 QStringLiteral("<none>"));
        // The settings window itself wrote its window state as "0" while it was closed along with
        // the form.
        QCOMPARE(projectIni(QStringLiteral("FormWindowState"), QStringLiteral("TMDIChildSettings")),
                 QStringLiteral("0"));
    }

    void aboutBox() {
        QList<QUrl> opened;
        // The opener is replaced by one that records each URL and reports success, so no browser
        // starts. The previous opener is put back at the end.
        auto previous = setExternalUrlOpener([&](const QUrl& url) {
            opened.append(url);
            return true;
        });
        MainForm form;
        form.show();
        AboutBox* about = form.aboutBox();
        about->show();
        // The about box has a fixed 260x220 size and its captions in the current language.
        QCOMPARE(about->size(), QSize(260, 220));
        QCOMPARE(about->windowTitle(), QStringLiteral("About"));
        QCOMPARE(about->findChild<QLabel*>(QLatin1String(AboutBoxControls::version))->text(),
                 QStringLiteral("Version : ") + GetVersionString());
        QCOMPARE(about->findChild<QPushButton*>(QLatin1String(AboutBoxControls::close))->text(),
                 QStringLiteral("Close"));
        // The read's default is true, so a false result means CreateLanguageAbout has been stored
        // as false by this point.
        QVERIFY(!ReadIniBool(app().SettingsFile, QStringLiteral("Main"),
                             QStringLiteral("CreateLanguageAbout"), true));
        auto* link = about->findChild<QLabel*>(QLatin1String(AboutBoxControls::website));
        // Activating the website label's link hands the URL to the opener, which is why opened
        // holds exactly that one URL.
        emit link->linkActivated(QStringLiteral("https://quorvex.org"));
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://quorvex.org"))});
        // Close hides the box rather than destroying it, since the same pointer is shown again
        // below.
        test::click(about, AboutBoxControls::close);
        QVERIFY(!about->isVisible());

        // The next activation follows a language change.
        app().Lang = QStringLiteral("russian");
        about->show();
        QCOMPARE(about->windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(about->findChild<QPushButton*>(QLatin1String(AboutBoxControls::close))->text(),
                 QStringLiteral("Закрыть"));
        about->close();
        setExternalUrlOpener(previous);
    }

    void waitBoxAndDatabaseErrorBox() {
        // The wait box is made on the heap, because closing it schedules its own deletion. The
        // QPointer turns null once deferred deletes are delivered.
        auto* wait = new WaitBox;
        wait->showNow();
        QCOMPARE(wait->size(), QSize(120, 120));
        QVERIFY(wait->windowFlags() & Qt::FramelessWindowHint);
        QPointer<WaitBox> guard(wait);
        wait->close();
        deliverDeletes();
        QVERIFY(guard.isNull());

        // The handler that shows a message box is installed only for this one report, then the
        // previous handler is restored.
        auto previous = setDbErrorHandler(showDbErrorBox);
        reportDbError(QStringLiteral("no such table: nothing"));
        setDbErrorHandler(previous);
        // The error arrives as one message captioned "DataBase" whose text begins with "DataBase
        // Error!".
        QCOMPARE(m_dialogs->count(QStringLiteral("message")), 1);
        QCOMPARE(m_dialogs->calls[0].caption, QStringLiteral("DataBase"));
        QVERIFY(m_dialogs->calls[0].text.startsWith(QStringLiteral("DataBase Error!")));
    }
};

// QTEST_MAIN supplies main(): it creates the application object and runs each private slot,
// wrapped in init and cleanup.
QTEST_MAIN(TestShellMainForm)
#include "tst_shell_mainform.moc"
