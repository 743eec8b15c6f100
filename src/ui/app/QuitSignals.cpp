#include "ui/app/QuitSignals.h"

#include "ui/app/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qvx {

namespace {

int g_pipe[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe, read back by the event loop.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[0], &byte, 1);
}

// Answers every open popup and modal box as Escape would (a message box with its escape button,
// else its default one), so that the code waiting on each box goes on and leaves its window.
void answerOpenBoxes() {
    for (int guard = 0; guard < 32; ++guard) {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            continue;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (box->close()) continue;
            if (QPushButton* button = box->defaultButton())
                button->click();
            else
                box->done(0);
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    }
}

// The main window closes only once the answered boxes' loops have returned: while one is still on
// the stack, closing would delete the window (and the box) that code is waiting on.
void closeWhenUnwound(QPointer<QWidget> target, int triesLeft) {
    if (!target) return;
    answerOpenBoxes();
    if (ModalLoopScope::running() > 0 && triesLeft > 0) {
        QTimer::singleShot(20, target, [target, triesLeft] { closeWhenUnwound(target, triesLeft - 1); });
        return;
    }
    target->close();
}

} // namespace

bool installQuitSignals() {
    if (g_pipe[0] >= 0) return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0) return false;
    for (int fd : g_pipe) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}

void watchQuitSignals(QWidget* window) {
    if (g_pipe[1] < 0) return;
    auto* notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, window);
    QPointer<QWidget> target(window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [target] {
        char buffer[64];
        while (::read(g_pipe[1], buffer, sizeof buffer) > 0) {
        }
        // About two seconds for the boxes' loops to return.
        closeWhenUnwound(target, 100);
    });
}

} // namespace qvx
