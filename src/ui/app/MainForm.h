/*
 * Declares the main window, which creates its MDI area as a child and hands it to callers.
 */
#pragma once

#include <QMainWindow>

class QMdiArea;

namespace qvx {

// The multiple-document frame.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return m_mdi; }

private:
    QMdiArea* m_mdi;
};

} // namespace qvx
