#include "core/app/Startup.h"
#include "core/settings/AppSettings.h"

#include "core/app/ReportOptimizationPages.h"
#include "core/base/AppState.h"
#include "core/base/DbErrors.h"
#include "core/db/Sqlite.h"
#include "core/i18n/MainTexts.h"
#include "core/platform/Platform.h"
#include "core/project/ProjectDb.h"
#include "core/reports/ReportKeywords.h"
#include "core/reports/TradeTypeWords.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/Version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace qvx {

namespace {

const char* const kWindowFlags[kPerWindowLanguageFlagCount] = {
    "CreateLanguageReports",  "CreateLanguageOptimization", "CreateLanguageAbout",
    "CreateLanguageAddFiles", "CreateLanguageBase",         "CreateLanguageCopyFiles",
    "CreateLanguageLanguage", "CreateLanguageProjects",     "CreateLanguageSettings",
};

const QString kCreateIni = QStringLiteral("CREATE TABLE ini (id integer PRIMARY KEY AUTOINCREMENT NOT NULL "
                                          "ON CONFLICT Ignore, Section varchar(255), "
                                          "Subsection varchar(255), Value varchar(255))");
const QString kCreateLng = QStringLiteral("CREATE TABLE lng (id integer PRIMARY KEY AUTOINCREMENT NOT NULL "
                                          "ON CONFLICT Ignore, Section varchar(20), "
                                          "Subsection varchar(255), Value varchar(255))");

// A settings file that exists must be a database we can read; anything else would make every
// setting silently fall back to its default.
QString checkSettingsFile(const QString& file) {
    try {
        SqliteDb db(file, SqliteDb::Mode::ReadOnly);
        db.prepare(QStringLiteral("select count(*) from sqlite_master")).step();
        return QString();
    } catch (const SqlError& e) {
        return QStringLiteral("The settings database %1 cannot be read (%2). It was left unchanged; move it "
                              "away to start with new settings.")
            .arg(QDir::toNativeSeparators(file), e.message());
    }
}

} // namespace

const char* const* perWindowLanguageFlags() {
    return kWindowFlags;
}

QString resolveHomeDir(const QString& homeOption) {
    QString home = homeOption;
    if (home.isEmpty()) home = qEnvironmentVariable("QUORVEX_HOME");
    if (home.isEmpty()) home = QDir::currentPath();
    home = QDir::cleanPath(QDir(home).absolutePath());
    if (home.size() > 1 && home.endsWith(QLatin1Char('/'))) home.chop(1);
    return home;
}

bool CreateSettingsTables(const QString& settingsFile) {
    bool ok = true;
    try {
        SqliteDb db(settingsFile, SqliteDb::Mode::ReadWriteCreate);
        for (const auto& [table, sql] :
             {std::pair{QStringLiteral("ini"), kCreateIni}, std::pair{QStringLiteral("lng"), kCreateLng}}) {
            try {
                if (!db.tableExists(table)) db.exec(sql);
            } catch (const SqlError& e) {
                reportDbError(QStringLiteral("%1: %2").arg(settingsFile, e.message()));
                ok = false;
            }
        }
    } catch (const SqlError& e) {
        reportDbError(QStringLiteral("%1: %2").arg(settingsFile, e.message()));
        ok = false;
    }
    return ok;
}

StartupResult RunStartup(const StartupOptions& options) {
    AppState& s = app();
    s.firstActivation = true;
    // Numbers are written and read with "." whatever the user's locale says.
    QLocale::setDefault(QLocale::c());
    installReportOptimizationPages();

    s.CurrentDir = resolveHomeDir(options.homeDir);
    s.CurrentUser = GetUserLoginName();
    s.Version = GetVersionString();
    s.UserDir = s.CurrentDir + QLatin1Char('/') + s.CurrentUser + QLatin1Char('/');
    s.SettingsFile = s.UserDir + QStringLiteral("settings");

    if (!QFileInfo(s.UserDir).isDir() && !QDir().mkpath(s.UserDir))
        return {
            false,
            QStringLiteral("The user folder %1 cannot be created.").arg(QDir::toNativeSeparators(s.UserDir))};

    const QFileInfo settingsInfo(s.SettingsFile);
    if (settingsInfo.exists() && !settingsInfo.isFile())
        return {false, QStringLiteral("%1 is not a file: the settings database cannot be kept there.")
                           .arg(QDir::toNativeSeparators(s.SettingsFile))};
    const QString main = QStringLiteral("Main");
    if (!settingsInfo.exists()) {
        if (!CreateSettingsTables(s.SettingsFile) || !QFileInfo(s.SettingsFile).isFile()) {
            // What was made of it goes: an empty file would pass for a settings database next time.
            for (const QString& suffix : {QString(), QStringLiteral("-journal")})
                QFile::remove(s.SettingsFile + suffix);
            return {false, QStringLiteral("The settings database %1 cannot be created.")
                               .arg(QDir::toNativeSeparators(s.SettingsFile))};
        }
        AppSettings(s.SettingsFile).setSeedLanguages(true);
    } else {
        if (const QString problem = checkSettingsFile(s.SettingsFile); !problem.isEmpty())
            return {false, problem};
        CreateSettingsTables(s.SettingsFile); // a file emptied by hand gets its tables back
    }

    const AppSettings settings(s.SettingsFile);
    if (IsNewerVersion(s.SettingsFile)) settings.setSeedLanguages(true);

    if (settings.seedLanguages()) {
        CreateMainLanguage();
        SeedReportKeywords();
        SeedTradeTypeWords();
        SettingsBatch flags(s.SettingsFile, QStringLiteral("ini"));
        flags.write(main, QStringLiteral("CreateLanguage"), boolToSettingText(false));
        for (const char* flag : kWindowFlags)
            flags.write(main, QLatin1String(flag), boolToSettingText(true));
        // The numbers of the version seeded for, in the same commit: runs that never reach a clean
        // exit (command-line verbs, a killed program) must not seed again over the texts and keyword
        // rows the user edited since. The version text stays the clean exit's to write.
        for (int i = 0; i < 4; ++i)
            flags.write(main, versionPartKey(i), QString::number(GetVersionPart(i)));
        flags.commit();
    }
    // Keyword rows of a database seeded before further terminal languages were known get their
    // labels appended once.
    UpgradeReportKeywords();
    UpgradeTradeTypeWords();

    settings.setCurrentUser(s.CurrentUser);
    settings.setUserDir(s.UserDir);

    s.Project = settings.projectName();
    s.ProjectFile = settings.projectFile();
    if (!s.ProjectFile.isEmpty() && QFileInfo(s.ProjectFile).isFile()) {
        CreateProjectFolders();
        UpgradeProjectBase();
    } else {
        s.setProject(QString(), QString());
        settings.setProject(QString(), QString());
    }
    return {};
}

} // namespace qvx
