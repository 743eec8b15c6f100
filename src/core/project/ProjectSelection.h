#pragma once
// Choosing the current project: the projects of the user folder, names typed by the user, and
// bringing a project file from elsewhere into the user folder.

#include <QString>
#include <QStringList>

namespace qvx {

// Full paths of the project files of the user folder (no subfolders), in name order. Only names
// that end in ".prj" count: "a.prj.old" is not a project.
QStringList ListProjectFiles(const QString& userDir);
// A project file's name without its first ".prj" ("a.prj" -> "a").
QString projectNameFromFileName(const QString& fileName);
// The project name of a typed or pasted text: its file-name part (anything up to the last path
// separator dropped) without the first ".prj", made safe as a file name. Empty when nothing usable
// remains ("", ".", "..").
QString projectNameFromText(const QString& text);
// Main/ProjectFile and Main/Project of the settings database := the current project.
void StoreCurrentProject();

// True when `path` is an SQLite database we can read; otherwise `error` says why.
bool isProjectDatabase(const QString& path, QString* error = nullptr);
bool isSameFile(const QString& a, const QString& b);
// Copies `source` over `target` as a whole (written beside it, then renamed), so a failure never
// leaves a half-written project. Copying a file onto itself does nothing and succeeds.
bool copyProjectFile(const QString& source, const QString& target, QString* error = nullptr);

} // namespace qvx
