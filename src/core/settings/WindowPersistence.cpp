/*
 * Converts child window bounds to and from their stored text, and keeps the project's Forms
 * section in step with which window kinds are open. The geometry and open-list switches come from
 * ProjectSettings. The open list is written through one SettingsBatch and read back per kind, and
 * both go through openWindowOrder, so class names outside that list are never stored or returned.
 */
#include "core/settings/WindowPersistence.h"
#include "core/settings/ProjectSettings.h"

#include "core/base/AppState.h"
#include "core/settings/SettingsStore.h"

namespace qvx {

QString formRectText(const QRect& rect) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(rect.left())
        .arg(rect.top())
        .arg(rect.left() + rect.width())
        .arg(rect.top() + rect.height());
}

std::optional<QRect> parseFormRect(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
    }
    // The stored right and bottom become width and height again: "10,20,110,70" gives a 100 by 50
    // rectangle at 10,20.
    const QRect rect(v[0], v[1], v[2] - v[0], v[3] - v[1]);
    if (rect.width() <= 0 || rect.height() <= 0) return std::nullopt;
    return rect;
}

bool saveWindowsParameters() {
    return ProjectSettings().saveWindowsParameters();
}

bool saveWindowsBeforeExit() {
    return ProjectSettings().saveWindowsBeforeExit();
}

const QStringList& openWindowOrder() {
    static const QStringList order = {
        QStringLiteral("TMDILanguage"),      QStringLiteral("TMDIChildSettings"),
        QStringLiteral("TMDIChildProjects"), QStringLiteral("TMDIChildAddFiles"),
        QStringLiteral("TMDIChildBase"),     QStringLiteral("TMDIChildCopyFiles"),
        QStringLiteral("TMDIChildReports"),  QStringLiteral("TMDIChildOptimization"),
    };
    return order;
}

void WriteOpenWindows(const QStringList& openClassNames) {
    const QString forms = QStringLiteral("Forms");
    SettingsBatch batch(app().ProjectFile, QStringLiteral("ini"));
    // Every kind is set to false first, so a kind closed since the last write is cleared. A later
    // true for the same key replaces it within the same transaction, and duplicates in
    // openClassNames just write true twice.
    for (const QString& name : openWindowOrder())
        batch.write(forms, name, boolToSettingText(false));
    for (const QString& name : openClassNames)
        if (openWindowOrder().contains(name)) batch.write(forms, name, boolToSettingText(true));
    batch.commit();
}

QStringList ReadOpenWindows() {
    QStringList open;
    const ProjectSettings project;
    for (const QString& name : openWindowOrder())
        if (project.windowWasOpen(name)) open.append(name);
    return open;
}

} // namespace qvx
