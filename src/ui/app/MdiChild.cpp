#include "ui/app/MdiChild.h"

#include "core/app/AppState.h"
#include "core/app/SettingsStore.h"

#include <QCloseEvent>

namespace qvx {

MdiChild::MdiChild(const QString& className, QWidget* parent)
    : QWidget(parent)
    , m_className(className)
{
    setObjectName(className);
    setAttribute(Qt::WA_DeleteOnClose);
}

void MdiChild::FormCreateLanguage() { WriteLangTable(langTable()); }

QString MdiChild::text(const char* key) const { return LangPack::current().text(langTable(), key); }

bool MdiChild::event(QEvent* e)
{
    if ((e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) && !m_activated) {
        m_activated = true;
        firstActivation();
    }
    return QWidget::event(e);
}

void MdiChild::firstActivation()
{
    const QString flag = languageFlag();
    const QString& settings = app().SettingsFile;
    if (!flag.isEmpty() && ReadIniBool(settings, QStringLiteral("Main"), flag, true)) {
        FormCreateLanguage();
        WriteIniBool(settings, QStringLiteral("Main"), flag, false);
    }
    FormChangeLanguage();
    FormActivate();
}

void MdiChild::closeEvent(QCloseEvent* e)
{
    if (!FormClose()) {
        e->ignore();
        return;
    }
    emit closed(this);
    QWidget::closeEvent(e);
}

} // namespace qvx
