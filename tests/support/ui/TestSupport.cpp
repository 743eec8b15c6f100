/*
 * Answers the program's dialogs from queues a test fills. The object registers itself through
 * setDialogs for its lifetime and records each call's kind, caption and text or folder in calls.
 * Each dialog takes the front of its queue. An empty queue gives a default instead of blocking: Ok
 * or Yes for messages, an empty path (a cancel) for the file and folder dialogs, and false for
 * inputText.
 */
#include "TestSupport.h"

#include <QPushButton>

namespace qvx::test {

void click(QWidget* w, const QString& button) {
    child<QPushButton>(w, button)->click();
}

ScriptedDialogs::ScriptedDialogs() {
    setDialogs(this);
}
// The registration is cleared on destruction, so the script must outlive every dialog call made
// while it is in use.
ScriptedDialogs::~ScriptedDialogs() {
    setDialogs(nullptr);
}

Dialogs::Answer ScriptedDialogs::message(QWidget*, const QString& caption, const QString& text, Icon,
                                         Buttons buttons) {
    calls.append({QStringLiteral("message"), caption, text});
    if (!answers.empty()) {
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    // With no scripted answer, Ok and OkCancel get Ok and every other button set gets Yes; YesNo,
    // for example, gets Yes.
    return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
}

namespace {
QString takePath(std::deque<QString>& paths) {
    if (paths.empty()) return QString();
    QString p = paths.front();
    paths.pop_front();
    return p;
}
} // namespace

QString ScriptedDialogs::openFile(QWidget*, const QString& caption, const QString& dir, const QString&) {
    calls.append({QStringLiteral("openFile"), caption, dir});
    return takePath(paths);
}

QStringList ScriptedDialogs::openFiles(QWidget*, const QString& caption, const QString& dir, const QString&) {
    calls.append({QStringLiteral("openFiles"), caption, dir});
    if (pathLists.empty()) return {};
    QStringList p = pathLists.front();
    pathLists.pop_front();
    return p;
}

QString ScriptedDialogs::saveFile(QWidget*, const QString& caption, const QString& dir, const QString&) {
    calls.append({QStringLiteral("saveFile"), caption, dir});
    return takePath(paths);
}

QString ScriptedDialogs::folder(QWidget*, const QString& caption, const QString& dir) {
    calls.append({QStringLiteral("folder"), caption, dir});
    return takePath(paths);
}

// inputText shares the paths queue with the file and folder dialogs, so a test queues its text
// there in the order the dialogs are asked. An empty queue means cancel and leaves value
// unchanged.
bool ScriptedDialogs::inputText(QWidget*, const QString& caption, const QString& label, QString& value) {
    calls.append({QStringLiteral("inputText"), caption, label});
    if (paths.empty()) return false;
    value = takePath(paths);
    return true;
}

int ScriptedDialogs::count(const QString& kind) const {
    int n = 0;
    for (const Call& c : calls)
        n += c.kind == kind;
    return n;
}

} // namespace qvx::test
