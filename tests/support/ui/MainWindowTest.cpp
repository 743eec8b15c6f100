/*
 * Sets up and tears down what the window tests share: a fresh, started home with project "P" and
 * the english texts, then scripted dialogs and the real main form. closeMainWindow undoes
 * showMainWindow, so a window must be shown first.
 */
#include "MainWindowTest.h"

#include "core/base/AppState.h"
#include "core/i18n/MainTexts.h"

#include <QCoreApplication>
#include <QEvent>

namespace qvx::test {

bool MainWindowTest::startHomeWithProject() {
    m_home = std::make_unique<TempHome>();
    if (!m_home->start()) return false;
    createProject(QStringLiteral("P"));
    app().Lang = QStringLiteral("english");
    LoadMessageTexts(app().Lang);
    return true;
}

void MainWindowTest::showMainWindow(const QSize& size) {
    // The dialogs register themselves when constructed, so any dialog the form opens while being
    // built is already answered by the script.
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_form = std::make_unique<MainForm>();
    if (size.isValid()) m_form->resize(size);
    m_form->show();
}

void MainWindowTest::closeMainWindow() {
    m_form->CloseAllChildren();
    // Deferred deletes left by closing the children are delivered while the form and the dialogs
    // still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_form.reset();
    m_dialogs.reset();
}

} // namespace qvx::test
