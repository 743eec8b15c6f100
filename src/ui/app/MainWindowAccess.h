#pragma once
// What the child windows and the project commands need of the main window. The main window lives
// at the top of the widgets layer (ui/shell) and includes every window kind; the windows reach it
// through this interface, so they never include it back.

#include <QList>
#include <QString>

class QWidget;

namespace qvx {

class MdiChild;

class MainWindowAccess {
public:
    // The one main window of the process (nullptr when none exists).
    static MainWindowAccess* instance();

    virtual ~MainWindowAccess();

    // The main window as the parent of dialogs.
    virtual QWidget* frameWidget() = 0;
    // False (after the headerapp / msgproject box and opening the projects window) when there is
    // no current project whose file exists.
    virtual bool requireProject() = 0;
    // The command that opens a window of `className` (see MainForm::openWindow); nullptr when none
    // was opened.
    virtual MdiChild* openWindow(const QString& className) = 0;
    // The child windows, in the frame's creation order.
    virtual QList<MdiChild*> childWindows() const = 0;
    // Asks every child window to close; false when one refused.
    virtual bool CloseAllChildren() = 0;
    // The same, keeping `keep` (the active child window when nullptr).
    virtual bool CloseOtherChildren(MdiChild* keep = nullptr) = 0;
    virtual void ApplyMainLanguage(const QString& language) = 0;
    virtual void ApplyLanguageToChildren() = 0;
    // mainformcaption, and " [Project : name]" while a project is current.
    virtual void updateCaption() = 0;

protected:
    // The main window registers itself while it exists.
    MainWindowAccess();
    MainWindowAccess(const MainWindowAccess&) = delete;
    MainWindowAccess& operator=(const MainWindowAccess&) = delete;
};

} // namespace qvx
