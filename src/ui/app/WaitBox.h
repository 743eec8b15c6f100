#pragma once
// The small picture shown while start-up runs: borderless, 120 by 120, centred, partly transparent.

#include <QWidget>

namespace qvx {

class WaitBox : public QWidget {
    Q_OBJECT
public:
    explicit WaitBox(QWidget* parent = nullptr);
    // Shows the box centred on the screen and paints it at once.
    void showNow();

protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace qvx
