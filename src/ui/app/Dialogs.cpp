/*
 * Supplies the Qt implementation of the dialog interface, a switch to install another one, and a
 * counter of modal loops in progress. Each Qt dialog call runs inside a ModalLoopScope, so the
 * counter is above zero while a dialog's loop is on the stack. showDbErrorBox builds its text and
 * goes through whichever implementation dialogs() returns.
 */
#include "ui/app/Dialogs.h"

#include "core/i18n/MainTexts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace qvx {

namespace {

class QtDialogs final : public Dialogs {
public:
    Answer message(QWidget* parent, const QString& caption, const QString& text, Icon icon,
                   Buttons buttons) override {
        // Without a parent the box attaches to the active window, if any, so it stays over what
        // the user is looking at.
        QMessageBox box(parent ? parent : QApplication::activeWindow());
        box.setWindowTitle(caption);
        box.setText(text);
        switch (icon) {
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        }
        switch (buttons) {
        case Buttons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case Buttons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case Buttons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        }
        // Counts this box's exec() loop as running until the answer is mapped and the function
        // returns.
        const ModalLoopScope running;
        switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        // Ok and every result not listed above come back as Ok.
        default:
            return Answer::Ok;
        }
    }
    QString openFile(QWidget* parent, const QString& caption, const QString& dir,
                     const QString& filter) override {
        const ModalLoopScope running;
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    }
    QStringList openFiles(QWidget* parent, const QString& caption, const QString& dir,
                          const QString& filter) override {
        const ModalLoopScope running;
        return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
    }
    QString saveFile(QWidget* parent, const QString& caption, const QString& dir,
                     const QString& filter) override {
        const ModalLoopScope running;
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    }
    QString folder(QWidget* parent, const QString& caption, const QString& dir) override {
        const ModalLoopScope running;
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    }
    bool inputText(QWidget* parent, const QString& caption, const QString& label, QString& value) override {
        bool ok = false;
        const ModalLoopScope running;
        const QString answer = QInputDialog::getText(parent, caption, label, QLineEdit::Normal, value, &ok);
        // On cancel the caller's value keeps the start text.
        if (ok) value = answer;
        return ok;
    }
};

// Set by setDialogs and not owned; nullptr means the built-in Qt dialogs.
Dialogs* g_installed = nullptr;
// Changed only by ModalLoopScope's constructor and destructor, and read through
// ModalLoopScope::running.
int g_modalLoops = 0;

} // namespace

Dialogs& dialogs() {
    // Built on first use and kept to program exit, so the fallback exists whenever
    // setDialogs(nullptr) is called.
    static QtDialogs qtDialogs;
    return g_installed ? *g_installed : qtDialogs;
}

void setDialogs(Dialogs* d) {
    g_installed = d;
}

ModalLoopScope::ModalLoopScope() {
    ++g_modalLoops;
}

ModalLoopScope::~ModalLoopScope() {
    --g_modalLoops;
}

int ModalLoopScope::running() {
    return g_modalLoops;
}

void showDbErrorBox(const QString& detail) {
    QString text = MessageText("msgdberror");
    // The detail follows the standard text after one blank line; an empty detail adds nothing.
    if (!detail.isEmpty()) text += QStringLiteral("\n\n") + detail;
    dialogs().message(nullptr, MessageText("headerdb"), text, Dialogs::Icon::Information);
}

} // namespace qvx
