#include "ui/shell/GuiApp.h"

#include "core/app/StartArguments.h"
#include "core/app/Startup.h"
#include "core/base/DbErrors.h"
#include "core/i18n/MainTexts.h"
#include "ui/app/AppIcons.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/Dialogs.h"
#include "ui/app/QuitSignals.h"
#include "ui/app/WaitBox.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/StartFiles.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

namespace qvx {

int runGui(int argc, char** argv, const StartArguments& start) {
    installQuitSignals();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvex"));
    // Ties the windows to the installed menu entry (its icon, its name in the task bar).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.quorvex.Quorvex"));
    QApplication::setWindowIcon(appIcon());
    setDbErrorHandler(showDbErrorBox);

    BusyCursorOn();
    auto* wait = new WaitBox;
    wait->showNow();
    const StartupResult started = RunStartup({start.home});
    BusyCursorOff();
    wait->close(); // deletes itself
    if (!started.ok) {
        dialogs().message(nullptr, MessageText("headerapp"), started.error, Dialogs::Icon::Critical);
        return 1;
    }

    MainForm mainForm;
    watchQuitSignals(&mainForm);
    // Without a window manager "maximized" means nothing: start at the full available size.
    if (QScreen* screen = QGuiApplication::primaryScreen()) mainForm.setGeometry(screen->availableGeometry());
    mainForm.showMaximized();
    // Once the event loop runs, so that the questions it may ask have a shown window to sit on.
    QTimer::singleShot(0, &mainForm, [&mainForm, start] { openStartFiles(&mainForm, start); });
    return application.exec();
}

} // namespace qvx
