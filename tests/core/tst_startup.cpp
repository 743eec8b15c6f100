/*
 * Drives the application start-up against a throwaway home folder and checks what it leaves in the
 * SQLite settings file: the seeded language texts and report keyword rows, the version marks that
 * decide when seeding runs again, the reopening of the last project, and the errors a start
 * reports when the folder or settings file cannot be used. Each test builds its own test::TempHome
 * and calls start() one or more times. Settings are read back through the Ini and Lng helpers or
 * through raw SQL counts. Later starts in a test depend on what earlier starts and edits wrote, so
 * their order inside a test matters.
 */
#include "CoreTestSupport.h"

#include "core/app/Startup.h"
#include "core/base/AppState.h"
#include "core/db/Sqlite.h"
#include "core/i18n/MainTexts.h"
#include "core/platform/Platform.h"
#include "core/reports/ReportKeywords.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/Version.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

using namespace qvx;

namespace {

// Runs a single-value query on the settings file, opened read-only, and returns the first column
// of the first row as an int; every caller passes a count(*) query, which always yields exactly
// one row.
int count(const QString& file, const QString& sql) {
    SqliteDb db(file, SqliteDb::Mode::ReadOnly);
    auto st = db.prepare(sql);
    st.step();
    return int(st.int64(0));
}

// Section that holds the start-up keys such as CurrentUser, UserDir, Project, the language flags
// and the Version parts.
const QString kMain = QStringLiteral("Main");

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    // After a first start the user folder is the home path plus the current user name with a
    // trailing slash. The settings file holds 63 english and 62 russian text rows, and the one
    // russian row not seeded is msgselectfoldersforcopy.
    void firstStartSeedsEverything() {
        test::TempHome home;
        QVERIFY(home.start());
        const AppState& s = app();
        QCOMPARE(s.UserDir, home.path() + QLatin1Char('/') + s.CurrentUser + QLatin1Char('/'));
        QVERIFY(QFileInfo(s.SettingsFile).isFile());
        const QString f = s.SettingsFile;
        QCOMPARE(count(f, QStringLiteral("select count(*) from lng where Section='english'")), 63);
        QCOMPARE(count(f, QStringLiteral("select count(*) from lng where Section='russian'")), 62);
        QCOMPARE(count(f, QStringLiteral("select count(*) from lng where Section='russian' and "
                                         "Subsection='msgselectfoldersforcopy'")),
                 0);
        // CreateLanguage is stored as 0 after the first start, while each per-window flag named by
        // perWindowLanguageFlags() is stored as 1.
        QCOMPARE(ReadIniString(f, kMain, QStringLiteral("CreateLanguage")), QStringLiteral("0"));
        for (int i = 0; i < kPerWindowLanguageFlagCount; ++i)
            QCOMPARE(ReadIniString(f, kMain, QLatin1String(perWindowLanguageFlags()[i])),
                     QStringLiteral("1"));
        QCOMPARE(ReadIniString(f, kMain, QStringLiteral("CurrentUser")), s.CurrentUser);
        QCOMPARE(ReadIniString(f, kMain, QStringLiteral("UserDir")), s.UserDir);

        // The keyword rows: the page keyword, then the 43 fields in their order, Server empty.
        QCOMPARE(ReadIniString(f, QStringLiteral("Reports"), QStringLiteral("KeyWord")),
                 QStringLiteral("Strategy Tester"));
        // ReadSection returns the key/value pairs of STRField in table ini in stored order, and
        // the checks rely on that order: Name first, Server second with an empty value,
        // AverageConsLosses last at index 42.
        const auto fields = ReadSection(f, QStringLiteral("ini"), QStringLiteral("STRField"));
        QCOMPARE(fields.size(), 43);
        QCOMPARE(fields[0].first, QStringLiteral("Name"));
        QCOMPARE(fields[1].first, QStringLiteral("Server"));
        QCOMPARE(fields[1].second, QString());
        // English and russian lead, the further terminal languages follow.
        QVERIFY2(fields[2].second.startsWith(QStringLiteral("Symbol<|Символ<|Symbole<|Símbolo<|Sembol<")),
                 qPrintable(fields[2].second));
        QCOMPARE(fields[42].first, QStringLiteral("AverageConsLosses"));
        // Exactly one KeyWord row exists under Reports, so seeding does not add the page keyword
        // twice.
        QCOMPARE(count(f, QStringLiteral(
                              "select count(*) from ini where Section='Reports' and Subsection='KeyWord'")),
                 1);
    }

    void secondStartSeedsNothingButNewerVersionReseeds() {
        test::TempHome home;
        QVERIFY(home.start());
        const QString f = app().SettingsFile;
        // The stored version is written so that the next start compares it with the running
        // version and finds nothing newer; user edits must then be left alone.
        WriteVersion(f);
        // Texts and keyword rows edited by the user survive a start of the same version...
        WriteLng(f, QStringLiteral("english"), QStringLiteral("headerapp"), QStringLiteral("Edited"));
        WriteIniString(f, QStringLiteral("STRField"), QStringLiteral("Symbol"), QStringLiteral("Mine<"));
        WriteIniString(f, QStringLiteral("STRField"), QStringLiteral("MyField"), QStringLiteral("Mine<"));
        // CreateLanguageReports set to false stays 0 across a same-version start and is set back
        // to 1 by the reseeding start below.
        WriteIniBool(f, kMain, QStringLiteral("CreateLanguageReports"), false);
        QVERIFY(home.start());
        QCOMPARE(ReadLng(f, QStringLiteral("english"), QStringLiteral("headerapp")),
                 QStringLiteral("Edited"));
        QCOMPARE(ReadIniString(f, kMain, QStringLiteral("CreateLanguageReports")), QStringLiteral("0"));

        // ...and are written back when the stored build is one below the running one.
        WriteIniInteger(f, kMain, QStringLiteral("Version.Build"), GetVersionPart(3) - 1);
        QVERIFY(home.start());
        QCOMPARE(ReadLng(f, QStringLiteral("english"), QStringLiteral("headerapp")),
                 QStringLiteral("Application"));
        // The user's own alternative stays first; the seeded ones it lacked follow it.
        QCOMPARE(ReadIniString(f, QStringLiteral("STRField"), QStringLiteral("Symbol")),
                 QStringLiteral("Mine<|") + QString::fromUtf8(seededReportFields()[2].pattern));
        QCOMPARE(ReadIniString(f, kMain, QStringLiteral("CreateLanguageReports")), QStringLiteral("1"));
        const auto fields = ReadSection(f, QStringLiteral("ini"), QStringLiteral("STRField"));
        // 44 rows: the 43 seeded ones plus the user's MyField, which reseeding leaves last.
        QCOMPARE(fields.size(), 44);
        QCOMPARE(fields.last().first, QStringLiteral("MyField")); // the user's row keeps its place
        // 125 = 63 english + 62 russian, so the edited english row was overwritten rather than
        // added as a second row.
        QCOMPARE(count(f, QStringLiteral("select count(*) from lng")), 125);
    }

    // A database seeded before the further languages: once, at the next start, each row gets the
    // alternatives it lacks after what it holds; the user's alternative and order stay, and a later
    // edit of the user is not undone by later starts.
    void oldKeywordTableGetsFurtherLanguagesOnce() {
        test::TempHome home;
        QVERIFY(home.start());
        const QString f = app().SettingsFile;
        WriteVersion(f);
        // ReportLanguages in Main marks that the further languages were merged into the keyword
        // rows; clearing it makes the next start treat the file as one seeded before them.
        const QString mark = QStringLiteral("ReportLanguages");
        // The last argument is the value returned when the key is absent, so a positive result
        // proves the first start wrote the mark.
        QVERIFY(ReadIniInteger(f, kMain, mark, 0) > 0);
        WriteIniString(f, kMain, mark, QString());
        const QString section = QStringLiteral("STRField");
        // Symbol holds the user's order (russian first) and a foreign alternative; Period holds
        // only english and russian; Server is empty.
        WriteIniString(f, section, QStringLiteral("Symbol"), QStringLiteral("Символ<|Mine<|Symbol<"));
        WriteIniString(f, section, QStringLiteral("Period"), QStringLiteral("Period<|Период<"));
        WriteIniString(f, section, QStringLiteral("Server"), QString());

        QVERIFY(home.start());
        const QString symbol = ReadIniString(f, section, QStringLiteral("Symbol"));
        QVERIFY2(symbol.startsWith(QStringLiteral("Символ<|Mine<|Symbol<|Symbole<|Símbolo<|Sembol<")),
                 qPrintable(symbol));
        // Symbol< appears once, so an alternative already present is not added again.
        QCOMPARE(symbol.count(QStringLiteral("Symbol<")), 1);
        // Period lacked only the further languages, so after the merge it equals the full seeded
        // pattern at index 3.
        QCOMPARE(ReadIniString(f, section, QStringLiteral("Period")),
                 QString::fromUtf8(seededReportFields()[3].pattern));
        // Server, empty in the seed as well, stays empty.
        QCOMPARE(ReadIniString(f, section, QStringLiteral("Server")), QString());
        // The merge adds no rows; the section keeps its 43.
        QCOMPARE(ReadSection(f, QStringLiteral("ini"), section).size(), 43);

        // Done once: the user's later removal of a language stays removed.
        WriteIniString(f, section, QStringLiteral("Symbol"), QStringLiteral("Mine<"));
        // The merging start set the mark again, so this start does not merge a second time and the
        // lone Mine< stays.
        QVERIFY(home.start());
        QCOMPARE(ReadIniString(f, section, QStringLiteral("Symbol")), QStringLiteral("Mine<"));
    }

    // Each row gives the stored Version parts and whether IsNewerVersion should report the running
    // version as newer than them.
    void isNewerVersionComparesPartByPart_data() {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<bool>("newer");
        const QList<int> running = {GetVersionPart(0), GetVersionPart(1), GetVersionPart(2),
                                    GetVersionPart(3)};
        QTest::newRow("same") << running << false;
        // An empty list writes no version keys, as in a file that never stored a version.
        QTest::newRow("nothing stored") << QList<int>{} << true;
        QList<int> older = running;
        older[3] -= 1;
        QTest::newRow("build below") << older << true;
        // Not an ordered comparison: a larger major with a smaller minor still counts as newer.
        QList<int> odd = running;
        odd[0] += 1;
        odd[1] -= 1;
        QTest::newRow("major above, minor below") << odd << true;
        QList<int> above = running;
        above[2] += 1;
        // A stored release above the running one is not newer; with the odd row this fits a rule
        // where the running version is newer when any one of its parts is above the stored part.
        QTest::newRow("release above") << above << false;
    }

    void isNewerVersionComparesPartByPart() {
        QFETCH(QList<int>, stored);
        QFETCH(bool, newer);
        QTemporaryDir dir;
        const QString f = dir.filePath(QStringLiteral("settings"));
        // CreateSettingsTables builds an empty settings database in a fresh folder, so only the
        // keys written next are present.
        QVERIFY(CreateSettingsTables(f));
        const char* keys[] = {"Version.Major", "Version.Minor", "Version.Release", "Version.Build"};
        for (int i = 0; i < stored.size(); ++i)
            WriteIniInteger(f, kMain, QLatin1String(keys[i]), stored[i]);
        QCOMPARE(IsNewerVersion(f), newer);
        // A part index past the build (4) yields 0, and the version string joins the four parts
        // with dots.
        QCOMPARE(GetVersionPart(4), 0);
        QCOMPARE(GetVersionString(), QStringLiteral("%1.%2.%3.%4")
                                         .arg(GetVersionPart(0))
                                         .arg(GetVersionPart(1))
                                         .arg(GetVersionPart(2))
                                         .arg(GetVersionPart(3)));
    }

    // A project created after the first start is reopened by the second start, and its
    // Terminal/Tester folder exists under the user folder.
    void lastProjectReopenedOrForgotten() {
        test::TempHome home;
        QVERIFY(home.start());
        test::createProject(QStringLiteral("alpha"));
        QVERIFY(home.start());
        QCOMPARE(app().Project, QStringLiteral("alpha"));
        QVERIFY(QFileInfo(app().UserDir + QStringLiteral("alpha/Terminal/Tester")).isDir());

        QVERIFY(QFile::remove(app().ProjectFile));
        // The recorder is created before the third start so that any database error raised by it
        // is collected.
        test::DbErrorRecorder errors;
        QVERIFY(home.start());
        QVERIFY(app().Project.isEmpty());
        QVERIFY(app().ProjectFile.isEmpty());
        // The default x would come back if the key were missing; an empty result means Project was
        // written as empty.
        QCOMPARE(ReadIniString(app().SettingsFile, kMain, QStringLiteral("Project"), QStringLiteral("x")),
                 QString());
        QVERIFY(errors.errors.isEmpty());
    }

    // Two unusable settings paths: a 2600-byte text file (26 bytes repeated 100 times) and a
    // directory.
    void badSettingsFileStopsWithClearErrorAndIsKept_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("asDirectory");
        QTest::newRow("text file") << QByteArray("hello, I am not a database").repeated(100) << false;
        QTest::newRow("directory") << QByteArray() << true;
    }

    void badSettingsFileStopsWithClearErrorAndIsKept() {
        QFETCH(QByteArray, content);
        QFETCH(bool, asDirectory);
        test::TempHome home;
        // The settings path is built by hand as home, login name, settings, because start() is
        // never allowed to succeed here.
        const QString userDir = home.path() + QLatin1Char('/') + qvx::GetUserLoginName();
        QVERIFY(QDir().mkpath(userDir));
        const QString settings = userDir + QStringLiteral("/settings");
        if (asDirectory) {
            QVERIFY(QDir().mkpath(settings));
        } else {
            QFile f(settings);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // start() must fail, name the settings path in lastError, and for the text file leave its
        // bytes unchanged.
        QVERIFY(!home.start());
        QVERIFY(home.lastError.contains(settings));
        if (!asDirectory) {
            QFile f(settings);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), content);
        }
    }

    // A first start that cannot write its settings (a full disk, here a file-size limit) stops with
    // a clear message and leaves no empty settings file for the next start to take as its own.
    void firstStartOnAFullDiskLeavesNoSettings() {
        test::TempHome home;
        // The soft file-size limit is set to 0 so that any write to the settings file fails;
        // SIGXFSZ, which the kernel sends when a write exceeds it, is ignored so that the write
        // returns an error instead of ending the test process.
        rlimit saved{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = 0;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &limited) == 0);
        const bool started = home.start();
        // Limit and handler are restored before any check, since a failing QVERIFY returns from
        // the function and would leave them in force for later tests.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        QVERIFY(!started);
        QVERIFY2(home.lastError.contains(QStringLiteral("settings")), qPrintable(home.lastError));
        const QString userDir = home.path() + QLatin1Char('/') + qvx::GetUserLoginName();
        // No file, hidden ones included, may remain in the user folder; the folder itself may
        // exist.
        QCOMPARE(QDir(userDir).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(home.start()); // with room again, the next start makes it whole
    }

    void readOnlyHomeStopsWithClearError() {
        // Root is not stopped by folder permissions, so the start would succeed and the check
        // would be meaningless.
        if (geteuid() == 0) QSKIP("root ignores folder permissions");
        test::TempHome home;
        // The owner keeps only read and execute on the home folder, so the user folder cannot be
        // created in it; write is given back at the end.
        QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QVERIFY(!home.start());
        QVERIFY(home.lastError.contains(QStringLiteral("user folder")));
        QFile::setPermissions(home.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void messageTextsFallBack() {
        test::TempHome home;
        QVERIFY(home.start());
        // Before loading, the built-in fallbacks stand in (start-up error boxes read them).
        app().messages.clear();
        // The built-in msgnodata differs from the seeded english text, which lets the test tell a
        // built-in text from a loaded one.
        QCOMPARE(MessageText("msgnodata"), QStringLiteral("There are not any data. Please add reports."));
        LoadMessageTexts(QStringLiteral("english"));
        QCOMPARE(MessageText("msgnodata"),
                 QStringLiteral("There are not any data. Please add reports or clear filter."));
        LoadMessageTexts(QStringLiteral("russian"));
        QCOMPARE(MessageText("headerapp"), QStringLiteral("Приложение"));
        // msgselectfoldersforcopy has no russian row, as the first test counts, so this value does
        // not come from the russian section.
        QCOMPARE(MessageText("msgselectfoldersforcopy"),
                 QStringLiteral("- [Select folders and files for copy.]"));
        // A pack that holds only headerapp shows that text and the fallbacks elsewhere.
        WriteLng(app().SettingsFile, QStringLiteral("klingon"), QStringLiteral("headerapp"),
                 QStringLiteral("nuqneH"));
        LoadMessageTexts(QStringLiteral("klingon"));
        QCOMPARE(MessageText("headerapp"), QStringLiteral("nuqneH"));
        QCOMPARE(MessageText("mainformcaption"), QStringLiteral("Quorvex for MetaTrader"));
        QCOMPARE(MessageText("msgselectfilesforcopy"), QStringLiteral(" Select SET files for copy:"));
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
