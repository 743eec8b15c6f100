#include "ui/app/FormParameters.h"

#include "core/app/AppState.h"
#include "core/app/SettingsStore.h"
#include "core/app/WindowPersistence.h"
#include "ui/app/MdiChild.h"

#include <QMdiSubWindow>

namespace qvx {

namespace {

// The frame around the child: its MDI sub-window, or the child itself outside a frame.
QWidget* frameOf(MdiChild* window) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) return sub;
    return window;
}

const QString kFormRect = QStringLiteral("FormRect");
const QString kFormWindowState = QStringLiteral("FormWindowState");

} // namespace

void SaveFormParameters(MdiChild* window) {
    QWidget* frame = frameOf(window);
    const int state = frame->isMinimized() ? 1 : frame->isMaximized() ? 2 : 0;
    SettingsBatch batch(app().ProjectFile, QStringLiteral("ini"));
    batch.write(kFormWindowState, window->className(), QString::number(state == 1 ? 0 : state));
    if (state == 0) batch.write(kFormRect, window->className(), formRectText(frame->geometry()));
    batch.commit();
}

void LoadFormParameters(MdiChild* window) {
    QWidget* frame = frameOf(window);
    const QString& file = app().ProjectFile;
    if (const auto rect = parseFormRect(ReadIniString(file, kFormRect, window->className())))
        frame->setGeometry(*rect);
    if (ReadIniInteger(file, kFormWindowState, window->className(), 0) == 2)
        frame->showMaximized();
    else if (frame->isMaximized() || frame->isMinimized())
        frame->showNormal();
}

} // namespace qvx
