#pragma once
// The set-up and tear-down the window tests share: a started home with the project "P" current in
// english, scripted dialogs and a real main window the tests drive.

#include "TestSupport.h"
#include "ui/shell/MainForm.h"

#include <QObject>
#include <QSize>

#include <memory>

namespace qvx::test {

class MainWindowTest : public QObject {
    Q_OBJECT

protected:
    // A fresh home, started, with the project "P" current and the english texts loaded; false
    // when start-up failed (the reason is in m_home->lastError).
    bool startHomeWithProject();
    // Scripted dialogs, then the main window, shown (resized to `size` first when it is valid).
    void showMainWindow(const QSize& size = QSize());
    // Closes every child window, delivers their deferred deletes, then drops the main window and
    // the dialogs.
    void closeMainWindow();

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<MainForm> m_form;
};

} // namespace qvx::test
