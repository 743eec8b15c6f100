#pragma once
// Every modal question, message box, file and folder dialog goes through this interface, so tests
// can install a scripted one and assert on what was asked.

#include <QString>
#include <QStringList>

class QWidget;

namespace qvx {

class Dialogs {
public:
    enum class Icon { Information, Warning, Critical, Question };
    enum class Answer { Yes, No, Cancel, Ok };
    enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };

    virtual ~Dialogs() = default;

    virtual Answer message(QWidget* parent, const QString& caption, const QString& text, Icon icon,
                           Buttons buttons = Buttons::Ok) = 0;
    // Empty when cancelled.
    virtual QString openFile(QWidget* parent, const QString& caption, const QString& dir,
                             const QString& filter) = 0;
    virtual QStringList openFiles(QWidget* parent, const QString& caption, const QString& dir,
                                  const QString& filter) = 0;
    virtual QString saveFile(QWidget* parent, const QString& caption, const QString& dir,
                             const QString& filter) = 0;
    virtual QString folder(QWidget* parent, const QString& caption, const QString& dir) = 0;
    // False when cancelled; `value` holds the start text and receives the answer.
    virtual bool inputText(QWidget* parent, const QString& caption, const QString& label, QString& value) = 0;

    // Shortcuts for the boxes every window uses.
    void information(QWidget* parent, const QString& caption, const QString& text) {
        message(parent, caption, text, Icon::Information);
    }
    bool askYesNo(QWidget* parent, const QString& caption, const QString& text) {
        return message(parent, caption, text, Icon::Question, Buttons::YesNo) == Answer::Yes;
    }
};

// The installed dialogs (the Qt implementation unless a test installed another).
Dialogs& dialogs();
// Installs `d` (not owned; nullptr restores the Qt implementation).
void setDialogs(Dialogs* d);

// Marks a modal box's loop as running while alive. A quit signal answers the open boxes and closes
// the windows only once every such loop has returned: the code waiting on a box still runs in
// the window that opened it.
class ModalLoopScope {
public:
    ModalLoopScope();
    ~ModalLoopScope();
    ModalLoopScope(const ModalLoopScope&) = delete;
    ModalLoopScope& operator=(const ModalLoopScope&) = delete;
    static int running();
};

// Shows the database error box: caption headerdb, text msgdberror.
void showDbErrorBox(const QString& detail);

} // namespace qvx
