// The settings window: nine options from the right database each, every click written at once.

#include "TestSupport.h"

#include "core/base/AppState.h"
#include "core/settings/SettingsStore.h"
#include "ui/app/MdiChild.h"
#include "ui/shell/MainForm.h"
#include "ui/tools/SettingsWindowControls.h"

#include <QListWidget>
#include <QtTest>

using namespace qvx;

namespace {

// Looks up the option list by the object name in SettingsWindowControls::options, so a test
// reaches the widget without knowing the window's layout.
QListWidget* list(QWidget* w) {
    return w->findChild<QListWidget*>(QLatin1String(SettingsWindowControls::options));
}

// Turns the check states into one string with a character per item, in list order: '1' for checked
// and '0' for anything else. For example, checked, checked, unchecked gives "110". A test can then
// compare all nine options in a single QCOMPARE.
QString checks(QListWidget* l) {
    QString out;
    for (int i = 0; i < l->count(); ++i)
        out += l->item(i)->checkState() == Qt::Checked ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

int projectKeys() {
    int n = 0;
    for (const char* key : {"Reports/FetchAllOnOpen", "Optimization/FetchAllOnOpen", "Base/FetchAllOnOpen",
                            "Optimization/SaveFilterBeforeExit", "Reports/SaveFilterBeforeExit",
                            "Main/SaveWindowsBeforeExit", "Main/SaveWindowsParameters", "Main/AllReports"}) {
        const QStringList parts = QString::fromLatin1(key).split(QLatin1Char('/'));
        n += ReadIniString(app().ProjectFile, parts[0], parts[1], QStringLiteral("<none>")) !=
             QStringLiteral("<none>");
    }
    return n;
}

} // namespace

// Each test gets a fresh temporary home and scripted dialogs from init, and cleanup tears them
// down again.
class TestShellSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempHome> m_home;
    std::unique_ptr<test::ScriptedDialogs> m_dialogs;

private slots:
    // A failed start stops the test with the recorded error. The dialogs are created after the
    // home and are dropped before it.
    void init() {
        m_home = std::make_unique<test::TempHome>();
        QVERIFY2(m_home->start(), qPrintable(m_home->lastError));
        m_dialogs = std::make_unique<test::ScriptedDialogs>();
    }
    void cleanup() {
        // Windows closed during the test are only scheduled for deletion, so they are destroyed
        // here while the home and dialogs still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_dialogs.reset();
        m_home.reset();
    }

    // The shown defaults come from no stored key, and the first click writes every option at once.
    void defaultsThenWritesOnClick() {
        test::createProject(QStringLiteral("alpha"));
        MainForm form;
        form.show();
        MdiChild* w = form.openWindow(QStringLiteral("TMDIChildSettings"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Settings"));
        QListWidget* l = list(w);
        QCOMPARE(l->count(), 9);
        QCOMPARE(l->item(6)->text(), QStringLiteral("To save windows parameters before exit"));
        // By default the options at zero-based positions 5 and 8 are unchecked and all others are
        // checked, while the project holds none of the keys yet.
        QCOMPARE(checks(l), QStringLiteral("111110110"));
        QCOMPARE(projectKeys(), 0);

        // One change writes the whole set, not just the option clicked: the project goes from 0
        // keys to 8, and the defaults are stored too. Reports/FetchAllOnOpen is stored as true,
        // and the global file gets Main/SaveAllReports as "1".
        l->item(6)->setCheckState(Qt::Unchecked);
        QCOMPARE(projectKeys(), 8);
        QVERIFY(!ReadIniBool(app().ProjectFile, QStringLiteral("Main"),
                             QStringLiteral("SaveWindowsParameters"), true));
        QVERIFY(ReadIniBool(app().ProjectFile, QStringLiteral("Reports"), QStringLiteral("FetchAllOnOpen"),
                            false));
        QCOMPARE(ReadIniString(app().SettingsFile, QStringLiteral("Main"), QStringLiteral("SaveAllReports")),
                 QStringLiteral("1"));

        // From now on this project keeps no geometry.
        w->close();
        // The closed window is destroyed only when its deferred delete runs. The test checks
        // FormRect after that, because geometry saving is now off.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(ReadIniString(app().ProjectFile, QStringLiteral("FormRect"),
                               QStringLiteral("TMDIChildSettings"), QStringLiteral("<none>")),
                 QStringLiteral("<none>"));
    }

    // Option 7 is stored for all projects and option 5 per project. After switching to project
    // beta, position 5 goes back to its default 0, while position 7 keeps the 0 set under alpha.
    void wholeFolderImportIsGlobal() {
        test::createProject(QStringLiteral("alpha"));
        MainForm form;
        form.show();
        MdiChild* w = form.openWindow(QStringLiteral("TMDIChildSettings"));
        list(w)->item(7)->setCheckState(Qt::Unchecked);
        list(w)->item(5)->setCheckState(Qt::Checked);
        QCOMPARE(checks(list(w)), QStringLiteral("111111100"));

        // Creating the second project makes it current before the window is opened again, so the
        // new window reads beta's settings.
        test::createProject(QStringLiteral("beta"));
        w = form.openWindow(QStringLiteral("TMDIChildSettings"));
        QCOMPARE(checks(list(w)), QStringLiteral("111110100"));
    }

    // A language switch on an open window re-translates its title and item texts but keeps the
    // unchecked state of item 0.
    void russianKeepsTheChecks() {
        test::createProject(QStringLiteral("alpha"));
        MainForm form;
        form.show();
        MdiChild* w = form.openWindow(QStringLiteral("TMDIChildSettings"));
        list(w)->item(0)->setCheckState(Qt::Unchecked);
        app().Lang = QStringLiteral("russian");
        form.ApplyLanguageToChildren();
        QCOMPARE(w->windowTitle(), QStringLiteral("Настройки"));
        QCOMPARE(list(w)->item(5)->text(), QStringLiteral("Сохранять конфигурацию окон при выходе"));
        QCOMPARE(checks(list(w)), QStringLiteral("011110110"));
    }
};

QTEST_MAIN(TestShellSettings)
#include "tst_shell_settings.moc"
