#pragma once
// Helpers of the window tests: child widgets by name, button clicks and scripted dialogs, on top
// of the helpers every test shares.

#include "CoreTestSupport.h"
#include "ui/app/Dialogs.h"

#include <QWidget>

#include <deque>
#include <functional>

namespace qvx::test {

// The child widget of `w` named `name`; the test run stops when there is none.
template <typename T> T* child(QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    if (!c) qFatal("no child %s", qPrintable(name));
    return c;
}
// Clicks the push button named `button`.
void click(QWidget* w, const QString& button);
// Answers dialogs from a script and records what was asked.
class ScriptedDialogs : public Dialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    struct Call {
        QString kind; // "message", "openFile", "openFiles", "saveFile", "folder", "inputText"
        QString caption;
        QString text;
    };
    QList<Call> calls;
    std::deque<Answer> answers;        // for message(); Ok / Yes by default when empty
    std::deque<QString> paths;         // for openFile, saveFile, folder, inputText; empty (cancel) when none
    std::deque<QStringList> pathLists; // for openFiles

    Answer message(QWidget*, const QString& caption, const QString& text, Icon, Buttons buttons) override;
    QString openFile(QWidget*, const QString& caption, const QString& dir, const QString& filter) override;
    QStringList openFiles(QWidget*, const QString& caption, const QString& dir,
                          const QString& filter) override;
    QString saveFile(QWidget*, const QString& caption, const QString& dir, const QString& filter) override;
    QString folder(QWidget*, const QString& caption, const QString& dir) override;
    bool inputText(QWidget*, const QString& caption, const QString& label, QString& value) override;

    int count(const QString& kind) const;
};

} // namespace qvx::test
