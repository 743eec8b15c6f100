/*
 * Runs the program's start-up: signal handling, the application object, the wait box and hourglass
 * around RunStartup, then the maximized main window and the event loop.
 */
#include "ui/app/GuiApp.h"

#include "core/app/DbErrors.h"
#include "core/app/MainTexts.h"
#include "core/app/Startup.h"
#include "ui/app/AppIcons.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/Dialogs.h"
#include "ui/app/MainForm.h"
#include "ui/app/QuitSignals.h"
#include "ui/app/WaitBox.h"

#include <QApplication>
#include <QScreen>

namespace qvx {

int runGui(int argc, char** argv, const QString& homeDir) {
    // Installed before the QApplication exists; the main window starts watching the signal pipe
    // only at watchQuitSignals below.
    installQuitSignals();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvex"));
    QApplication::setWindowIcon(appIcon());
    setDbErrorHandler(showDbErrorBox);

    BusyCursorOn();
    auto* wait = new TWaitBox;
    wait->showNow();
    const StartupResult started = RunStartup({homeDir});
    BusyCursorOff();
    wait->close(); // deletes itself
    // A failed start-up shows its error in a critical box and exits with status 1 without opening
    // the main window.
    if (!started.ok) {
        dialogs().message(nullptr, MessageText("headerapp"), started.error, Dialogs::Icon::Critical);
        return 1;
    }

    TMainForm mainForm;
    watchQuitSignals(&mainForm);
    // Without a window manager "maximized" means nothing: start at the full available size.
    if (QScreen* screen = QGuiApplication::primaryScreen()) mainForm.setGeometry(screen->availableGeometry());
    mainForm.showMaximized();
    return application.exec();
}

} // namespace qvx
