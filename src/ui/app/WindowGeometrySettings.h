#pragma once
// A child window's geometry in the current project's settings, under the window's class name:
// FormRect/<class> ("Left,Top,Right,Bottom") and FormWindowState/<class> (0 normal, 2 maximized).

#include "core/settings/SettingsGroup.h"

namespace qvx {

class WindowGeometrySettings : public SettingsGroup {
public:
    explicit WindowGeometrySettings(QString className);

    QString rect() const; // empty when none is stored
    int state() const;    // 0 when none is stored
    // The state and, when `rect` is not empty, the rectangle, in one transaction.
    void store(int state, const QString& rect) const;

private:
    QString m_className;
};

} // namespace qvx
