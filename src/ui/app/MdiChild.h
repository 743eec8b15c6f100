#pragma once
// Base of every child window of the main frame: the one-time work of the first activation
// (seed the window's texts when its flag says so, apply them, restore geometry), and the
// geometry save when it closes.

#include "core/app/LangTable.h"

#include <QWidget>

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

    // Text of one of this window's keys in the current pack.
    QString text(const char* key) const;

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
};

} // namespace qvx
