#pragma once
// Base of every child window of the main frame: the one-time work of the first activation
// (seed the window's texts when its flag says so, restore its geometry, apply the texts), and the
// geometry save when it closes. Geometry is kept only while the project's
// Main/SaveWindowsParameters holds.

#include "core/i18n/LangTable.h"

#include <QWidget>

class QMdiSubWindow;

namespace qvx {

class MdiChild : public QWidget {
    Q_OBJECT
public:
    explicit MdiChild(const QString& className, QWidget* parent = nullptr);
    const QString& className() const { return m_className; }

    // The window's own texts (key, english, russian, fallback).
    virtual LangTable langTable() const { return {}; }
    // The settings flag ("CreateLanguageReports") that makes the first activation seed the texts.
    virtual QString languageFlag() const { return QString(); }
    // Writes the window's english rows, then its russian rows.
    void FormCreateLanguage();
    // Sets the window's texts from the current pack.
    virtual void FormChangeLanguage() {}
    // Runs once when a menu command of the main window has opened the window (after its first
    // activation), before the command applies the texts again: the place for loading data.
    virtual void FormOpen() {}

    // Text of one of this window's keys in the current pack.
    QString text(const char* key) const;
    // The MDI frame around this window; nullptr outside the main window.
    QMdiSubWindow* frame() const;
    bool isActivated() const { return m_activated; }

signals:
    void closed(MdiChild* child);

protected:
    // Runs once, at the first activation, after the texts were seeded and applied.
    virtual void FormActivate() {}
    // Runs from the close handler before the geometry is saved; return false to refuse closing.
    virtual bool FormClose() { return true; }

    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void firstActivation();
    QString m_className;
    bool m_activated = false;
    bool m_closed = false;
};

} // namespace qvx
