#include "ui/app/GuiApp.h"

#include "core/app/DbErrors.h"
#include "core/app/MainTexts.h"
#include "core/app/Startup.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/Dialogs.h"
#include "ui/app/MainForm.h"

#include <QApplication>

namespace qvx {

int runGui(int argc, char** argv, const QString& homeDir) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvex"));
    setDbErrorHandler(showDbErrorBox);

    BusyCursorOn();
    const StartupResult started = RunStartup({homeDir});
    BusyCursorOff();
    if (!started.ok) {
        dialogs().message(nullptr, MessageText("headerapp"), started.error, Dialogs::Icon::Critical);
        return 1;
    }

    TMainForm mainForm;
    mainForm.showMaximized();
    return application.exec();
}

} // namespace qvx
