/*
 * Reads and writes one child window's rectangle and window state in the project file. The file is
 * the one that is current when the object is built, and keys are looked up by the window's class
 * name.
 */
#include "ui/app/WindowGeometrySettings.h"

#include "core/base/AppState.h"
#include "core/settings/SettingsStore.h"

namespace qvx {

namespace {

const QString kFormRect = QStringLiteral("FormRect");
const QString kFormWindowState = QStringLiteral("FormWindowState");

} // namespace

WindowGeometrySettings::WindowGeometrySettings(QString className)
    : SettingsGroup(app().ProjectFile)
    , m_className(std::move(className)) {}

QString WindowGeometrySettings::rect() const {
    return text(kFormRect, m_className);
}

int WindowGeometrySettings::state() const {
    return integer(kFormWindowState, m_className, 0);
}

void WindowGeometrySettings::store(int state, const QString& rect) const {
    SettingsBatch batch(file(), QStringLiteral("ini"));
    batch.write(kFormWindowState, m_className, QString::number(state));
    // With an empty rect only the state is written, so the rectangle stored earlier is kept.
    if (!rect.isEmpty()) batch.write(kFormRect, m_className, rect);
    batch.commit();
}

} // namespace qvx
