#pragma once
// The client area of the main window: the MDI area that holds the child windows, with the
// background picture drawn centred behind them once the main window has been activated.

#include <QMdiArea>

namespace qvx {

class MainArea : public QMdiArea {
    Q_OBJECT
public:
    explicit MainArea(QWidget* parent = nullptr);
    void setPictureVisible(bool visible);
    bool isPictureVisible() const { return m_picture; }

    // Window arrangement beyond QMdiArea's own cascade.
    void tileInRows();    // each child as wide as the area, stacked top to bottom
    void tileInColumns(); // each child as high as the area, side by side
    void minimizeAll();
    void arrangeMinimized(); // line up the minimized children along the bottom edge

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QList<QMdiSubWindow*> visibleNormalWindows() const;
    bool m_picture = false;
};

} // namespace qvx
