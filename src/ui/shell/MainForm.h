#pragma once
// The multiple-document frame: menu, toolbar and status bar, the commands that open child
// windows, the language of the frame, window persistence and the shutdown writes.

#include <QList>
#include <QMainWindow>
#include <QPair>

#include "ui/app/MainWindowAccess.h"

class QMdiArea;
class QMenu;

namespace qvx {

class MainArea;
class MdiChild;
class AboutBox;

// The object names of the frame's bars (its commands are named in MainForm.cpp's menu table).
struct MainFormControls {
    static constexpr const char* toolbar = "ToolBar1";
    static constexpr const char* statusBar = "StatusBar1";
};

class MainForm : public QMainWindow, public MainWindowAccess {
    Q_OBJECT
public:
    explicit MainForm(QWidget* parent = nullptr);
    ~MainForm() override;
    // The one main window of the process (nullptr when none exists).
    static MainForm* instance();

    QMdiArea* mdiArea() const;
    MainArea* mainArea() const { return m_mdi; }
    AboutBox* aboutBox() const { return m_about; }

    // The command that opens a window of `className`: the project check (for kinds that need a
    // project), then a new window, its first activation, FormOpen and its texts. Returns the new
    // window, or nullptr when none was opened.
    MdiChild* openWindow(const QString& className) override;
    // Puts a child window into the frame and shows it (its first activation runs now).
    void addChild(MdiChild* child);
    // The child windows, in the frame's creation order.
    QList<MdiChild*> childWindows() const override;

    QWidget* frameWidget() override;
    bool requireProject() override;
    static bool hasOpenProject();

    bool CloseAllChildren() override;
    bool CloseOtherChildren(MdiChild* keep = nullptr) override;
    void ApplyMainLanguage(const QString& language) override;
    void ApplyLanguageToChildren() override;
    void updateCaption() override;

    void SaveOpenWindows();
    void RestoreOpenWindows();

    // Every activation; the first one also applies the language and re-opens windows.
    void FormActivate();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void createActions();
    void fillWindowMenu();

    MainArea* m_mdi;
    AboutBox* m_about = nullptr;
    QMenu* m_windowMenu = nullptr;
    QList<QAction*> m_windowFixed;
    QList<QPair<QAction*, const char*>> m_texts; // action and its text key
};

} // namespace qvx
