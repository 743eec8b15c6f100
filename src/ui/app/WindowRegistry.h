#pragma once
// The kinds of child window the main window can open. Each window class adds itself in
// registerBuiltInWindowKinds() (ui/shell/WindowKinds.cpp), so the menu code never names a window class.

#include <QList>
#include <QString>

#include <functional>

namespace qvx {

class MdiChild;

struct WindowKind {
    QString className;        // "TMDIChildReports": also the Subsection of window persistence
    bool needsProject = true; // the command first checks for a current project
    // Informational: every child window restores its own geometry at its first activation (the
    // settings window is the one whose Part says so explicitly); the command never does it twice.
    bool restoresItself = false;
    std::function<MdiChild*()> create;
};

class WindowRegistry {
public:
    static WindowRegistry& instance();
    void add(const WindowKind& kind); // replaces a kind of the same class name
    const WindowKind* find(const QString& className) const;
    const QList<WindowKind>& kinds() const { return m_kinds; }

private:
    QList<WindowKind> m_kinds;
};

} // namespace qvx
