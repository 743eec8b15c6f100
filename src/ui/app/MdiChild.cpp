#include "ui/app/MdiChild.h"

#include "core/settings/AppSettings.h"
#include "core/settings/WindowPersistence.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/FormParameters.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

namespace qvx {

MdiChild::MdiChild(const QString& className, QWidget* parent)
    : QWidget(parent)
    , m_className(className) {
    setObjectName(className);
    setAttribute(Qt::WA_DeleteOnClose);
}

void MdiChild::FormCreateLanguage() {
    WriteLangTable(langTable());
}

QString MdiChild::text(const char* key) const {
    return LangPack::current().text(langTable(), key);
}

QMdiSubWindow* MdiChild::frame() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

bool MdiChild::event(QEvent* e) {
    if ((e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) && !m_activated) {
        m_activated = true;
        firstActivation();
    }
    return QWidget::event(e);
}

void MdiChild::firstActivation() {
    BusyCursorScope busy;
    const QString flag = languageFlag();
    const AppSettings settings;
    if (!flag.isEmpty() && settings.windowSeedsTexts(flag)) {
        FormCreateLanguage();
        settings.setWindowSeedsTexts(flag, false);
    }
    if (saveWindowsParameters()) LoadFormParameters(this);
    FormChangeLanguage();
    FormActivate();
}

void MdiChild::closeEvent(QCloseEvent* e) {
    // The frame closes its widget, and a direct close() closes the frame: handle it once.
    if (m_closed) {
        QWidget::closeEvent(e);
        return;
    }
    if (!FormClose()) {
        e->ignore();
        return;
    }
    m_closed = true;
    if (m_activated && saveWindowsParameters()) SaveFormParameters(this);
    emit closed(this);
    QWidget::closeEvent(e);
    // Closing the window alone would leave an empty frame behind.
    // (A frame that is already closing ignores this.)
    if (QMdiSubWindow* sub = frame(); sub && sub->widget() == this) sub->close();
}

} // namespace qvx
