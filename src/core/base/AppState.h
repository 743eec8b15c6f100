#pragma once
// Process-wide state set at start-up: who the user is, where the user folder lies, which project
// and language are current, and the shared message texts.

#include <QHash>
#include <QString>

namespace qvx {

struct AppState {
    QString CurrentDir;               // no trailing separator
    QString CurrentUser;              // login name
    QString Version;                  // "a.b.c.d"
    QString UserDir;                  // CurrentDir/CurrentUser/, with a trailing separator
    QString SettingsFile;             // UserDir + "settings"
    QString Project;                  // current project name, empty when none
    QString ProjectFile;              // full path of its database, empty when none
    QString Lang;                     // current language pack
    QHash<QString, QString> messages; // the shared message texts, loaded by LoadMessageTexts
    bool firstActivation = true;

    bool hasProject() const { return !Project.isEmpty() && !ProjectFile.isEmpty(); }
    // The project folder: UserDir + Project, no trailing separator.
    QString projectFolder() const { return UserDir + Project; }
    QString projectFileFor(const QString& name) const { return UserDir + name + QStringLiteral(".prj"); }
    void setProject(const QString& name, const QString& file) {
        Project = name;
        ProjectFile = file;
    }
};

AppState& app();

} // namespace qvx
