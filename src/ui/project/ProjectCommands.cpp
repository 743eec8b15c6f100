/*
 * Opens projects for the main window. OpenCurrentProject opens the project named in the app state
 * after closing the other child windows. OpenProjectFile asks for a .prj file, starting from the
 * last folder used, and passes it to OpenProjectFromPath. OpenProjectFromPath checks the file,
 * copies it into the user folder and makes it current. projectNameFits tells whether a project
 * name gives a file name and path within the file system's limits.
 */
#include "ui/project/ProjectCommands.h"

#include "core/base/AppState.h"
#include "core/base/DbErrors.h"
#include "core/i18n/MainTexts.h"
#include "core/project/ProjectDb.h"
#include "core/project/ProjectSelection.h"
#include "core/settings/AppSettings.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/Dialogs.h"
#include "ui/app/MainWindowAccess.h"
#include "ui/project/ProjectsWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <unistd.h>

namespace qvx {

void OpenCurrentProject(MdiChild* keep) {
    const AppState& s = app();
    // Returns with nothing closed when either the name or the file is empty.
    if (s.Project.isEmpty() || s.ProjectFile.isEmpty()) return;
    MainWindowAccess* main = MainWindowAccess::instance();
    // keep is the one child window left open, such as the projects window that called this.
    if (main) main->CloseOtherChildren(keep);
    OpenProject();
    if (main) main->updateCaption();
}

void OpenProjectFile(MainWindowAccess* mainForm) {
    QWidget* const parent = mainForm ? mainForm->frameWidget() : nullptr;
    BusyCursorScope busy;
    AppState& s = app();
    const AppSettings settings;
    const QString lastBase = QStringLiteral("LastBase");
    // With UserDir "/home/u/" and Project "Demo", the fallback start is "/home/u/Demo/".
    const QString projectFolder = s.Project.isEmpty() ? s.UserDir : s.UserDir + s.Project + QLatin1Char('/');
    const QString start = settings.lastFolder(lastBase, projectFolder);
    const QString caption = LangPack::current().text(mainMenuTexts(), "MainMenu.Items[0][1].Caption");
    const QString picked =
        dialogs().openFile(parent, caption, start, QStringLiteral("Project Files (*.prj)"));
    if (picked.isEmpty()) return;
    settings.setLastFolder(lastBase, QFileInfo(picked).absolutePath() + QLatin1Char('/'));
    OpenProjectFromPath(mainForm, picked);
}

bool OpenProjectFromPath(MainWindowAccess* mainForm, const QString& picked) {
    QWidget* const parent = mainForm ? mainForm->frameWidget() : nullptr;
    AppState& s = app();
    const QFileInfo source(picked);
    // Only an existing file with the exact suffix prj is taken; anything else returns false with
    // no message.
    if (!source.isFile() || source.suffix() != QLatin1String("prj")) return false;

    // Nothing is copied or replaced unless the file really is a database.
    QString error;
    if (!isProjectDatabase(picked, &error)) {
        reportDbError(error);
        return false;
    }
    const QString target = s.UserDir + source.fileName();
    // The question is asked only when a different file would be overwritten; picking the file
    // already in the user folder goes straight to the copy.
    if (QFileInfo::exists(target) && !isSameFile(picked, target)) {
        // Seeded first so the lookup of Projects.MsgReplace finds the window's texts.
        ProjectsWindow::seedTextsIfFlagged();
        const QString question = LangPack::current()
                                     .text(ProjectsWindow::texts(), "Projects.MsgReplace")
                                     .arg(QDir::toNativeSeparators(target));
        if (!dialogs().askYesNo(parent, MessageText("headerapp"), question)) return false;
    }
    if (!copyProjectFile(picked, target, &error)) {
        dialogs().message(parent, MessageText("headerapp"), error, Dialogs::Icon::Warning);
        return false;
    }

    const QString fileName = source.fileName();
    // Drops the last four characters, the ".prj" suffix, so "Demo.prj" gives "Demo".
    s.setProject(fileName.left(fileName.size() - 4), target);
    if (mainForm) mainForm->CloseAllChildren();
    // The children are closed before the upgrade runs on the new project.
    UpgradeProjectBase();
    // The choice is written by the main window when it closes.
    AppSettings().setProject(QString(), QString());
    if (mainForm) mainForm->updateCaption();
    return true;
}

bool projectNameFits(const QString& userDir, const QString& name) {
    const QByteArray dir = QFile::encodeName(userDir);
    // The limit is asked of the user folder, or of the root while that folder does not exist. A
    // result of zero or less falls back to NAME_MAX.
    long nameMax = ::pathconf(QFileInfo::exists(userDir) ? dir.constData() : "/", _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = NAME_MAX;
    const QByteArray file = QFile::encodeName(name + QStringLiteral(".prj"));
    // Both the encoded file name and the whole path are checked, with +1 for the separator between
    // them. With a limit of 255, a 251-byte name plus ".prj" fits, but 252 bytes gives 256 and
    // fails.
    return file.size() <= nameMax && dir.size() + file.size() + 1 < PATH_MAX;
}

} // namespace qvx
