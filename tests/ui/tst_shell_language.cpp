// The language window: the languages of the `lng` table, exactly one checked, and Select reaching
// the main window and every open child window at once.

#include "TestSupport.h"

#include "core/base/AppState.h"
#include "core/db/Sqlite.h"
#include "core/i18n/MainTexts.h"
#include "core/settings/SettingsStore.h"
#include "ui/app/LanguageWindow.h"
#include "ui/shell/MainForm.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace qvx;

namespace {

using Controls = LanguageWindowControls;

// Looks the language list up by the object name the window exports in LanguageWindowControls;
// findChild yields nullptr if the window has no such list.
QListWidget* list(QWidget* w) {
    return w->findChild<QListWidget*>(QLatin1String(Controls::languages));
}

// Collects the text of every checked row in row order; an empty result means nothing is checked.
QStringList checkedLines(QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->checkState() == Qt::Checked) out.append(l->item(i)->text());
    return out;
}

// Checks each row whose text equals the language but unchecks no other row, leaving exclusivity to
// the window, then presses Select.
void selectLanguage(MdiChild* w, const QString& language) {
    QListWidget* l = list(w);
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->text() == language) l->item(i)->setCheckState(Qt::Checked);
    test::click(w, Controls::select);
}

} // namespace

class TestShellLanguage : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempHome> m_home;
    // Records the dialogs the code under test raises; oneLineStaysChecked reads its message count
    // and the text of the first call.
    std::unique_ptr<test::ScriptedDialogs> m_dialogs;

private slots:
    void init() {
        m_home = std::make_unique<test::TempHome>();
        QVERIFY2(m_home->start(), qPrintable(m_home->lastError));
        m_dialogs = std::make_unique<test::ScriptedDialogs>();
    }
    // Posted deferred deletes are flushed first, so windows scheduled with deleteLater are
    // destroyed before the scripted dialogs and the temporary home are torn down.
    void cleanup() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_dialogs.reset();
        m_home.reset();
    }

    void switchReachesEveryOpenWindow() {
        test::createProject(QStringLiteral("alpha"));
        MainForm form;
        form.show();
        MdiChild* projects = form.openWindow(QStringLiteral("TMDIChildProjects"));
        MdiChild* settings = form.openWindow(QStringLiteral("TMDIChildSettings"));
        MdiChild* language = form.openWindow(QStringLiteral("TMDILanguage"));
        QCOMPARE(language->windowTitle(), QStringLiteral("Select language"));
        // A fresh home holds two languages, english and russian, with english checked.
        QCOMPARE(list(language)->count(), 2);
        QCOMPARE(checkedLines(list(language)), QStringList{QStringLiteral("english")});

        // After Select, the expected outcome is the new language in app state, in the
        // Languages/Lang ini key, and in every open window's texts.
        selectLanguage(language, QStringLiteral("russian"));
        QCOMPARE(app().Lang, QStringLiteral("russian"));
        QCOMPARE(ReadIniString(app().SettingsFile, QStringLiteral("Languages"), QStringLiteral("Lang")),
                 QStringLiteral("russian"));
        // The project name comes from the project created at the start of this test.
        QCOMPARE(form.windowTitle(), QStringLiteral("Quorvex для MetaTrader4 [Проект : alpha]"));
        QCOMPARE(form.findChild<QAction*>(QStringLiteral("MenuFileAction"))->text(), QStringLiteral("Файл"));
        QCOMPARE(form.findChild<QAction*>(QStringLiteral("FileNew"))->text(), QStringLiteral("Создать"));
        QCOMPARE(projects->windowTitle(), QStringLiteral("Проекты (выбор или создание проекта)"));
        QCOMPARE(settings->windowTitle(), QStringLiteral("Настройки"));
        QCOMPARE(MessageText("headerapp"), QStringLiteral("Приложение"));
        // Select closes the language window; the others stay.
        QCOMPARE(form.childWindows().size(), 2);
    }

    // A pack that defines only headerapp: that key takes the pack's text while other keys such as
    // headerdb, the File menu and the main title keep their english texts.
    void packWithOnlyHeaderapp() {
        WriteLng(app().SettingsFile, QStringLiteral("klingon"), QStringLiteral("headerapp"),
                 QStringLiteral("tlhIngan"));
        MainForm form;
        form.show();
        MdiChild* language = form.openWindow(QStringLiteral("TMDILanguage"));
        QListWidget* l = list(language);
        QStringList names;
        for (int i = 0; i < l->count(); ++i)
            names.append(l->item(i)->text());
        // Rows are expected in alphabetical order, so the new pack lands between the two built-in
        // languages.
        QCOMPARE(names, (QStringList{QStringLiteral("english"), QStringLiteral("klingon"),
                                     QStringLiteral("russian")}));
        selectLanguage(language, QStringLiteral("klingon"));
        QCOMPARE(MessageText("headerapp"), QStringLiteral("tlhIngan"));
        QCOMPARE(MessageText("headerdb"), QStringLiteral("DataBase"));
        QCOMPARE(form.findChild<QAction*>(QStringLiteral("MenuFileAction"))->text(), QStringLiteral("File"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Quorvex for MetaTrader"));
    }

    // With english as the only row, unchecking it must be refused with one message, the check
    // restored and the chosen index left at 0.
    void oneLineStaysChecked() {
        // (The window would otherwise seed its own russian rows at its first activation.)
        WriteIniBool(app().SettingsFile, QStringLiteral("Main"), QStringLiteral("CreateLanguageLanguage"),
                     false);
        // Removing the russian rows leaves the english rows alone in the table.
        SqliteDb(app().SettingsFile).exec(QStringLiteral("delete from lng where Section='russian'"));
        MainForm form;
        form.show();
        MdiChild* language = form.openWindow(QStringLiteral("TMDILanguage"));
        QListWidget* l = list(language);
        QCOMPARE(l->count(), 1);
        l->item(0)->setCheckState(Qt::Unchecked);
        QCOMPARE(m_dialogs->count(QStringLiteral("message")), 1);
        QCOMPARE(m_dialogs->calls[0].text, QStringLiteral("There are not selected language."));
        QCOMPARE(checkedLines(l), QStringList{QStringLiteral("english")});
        QCOMPARE(LanguageWindow::chosenIndex(), 0);
    }

    void emptyTableClosesTheWindow() {
        MainForm form;
        form.show();
        // Every row is deleted after the form exists but before the window opens, so the window
        // finds an empty table.
        SqliteDb(app().SettingsFile).exec(QStringLiteral("delete from lng"));
        WriteIniBool(app().SettingsFile, QStringLiteral("Main"), QStringLiteral("CreateLanguageLanguage"),
                     false);
        QPointer<MdiChild> language = form.openWindow(QStringLiteral("TMDILanguage"));
        QVERIFY(language);
        // QTRY_VERIFY polls the event loop; the window passes once it has been deleted, which
        // nulls the QPointer, or merely hidden.
        QTRY_VERIFY(language.isNull() || !language->isVisible());
        QTRY_VERIFY(form.childWindows().isEmpty());
    }
};

// QTEST_MAIN supplies main, creates the application object and runs every private slot, with init
// and cleanup around each test.
QTEST_MAIN(TestShellLanguage)
#include "tst_shell_language.moc"
