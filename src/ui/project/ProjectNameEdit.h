#pragma once
// The projects window's new-name box.

#include <QLineEdit>

namespace qvx {

// The new-name box: letters and "_" always, digits only after some text that is not selected, so
// a typed name never begins with a digit. A click selects the whole text. Pasting is not filtered.
class ProjectNameEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ProjectNameEdit(QWidget* parent = nullptr);
    static bool acceptsKey(QChar c, bool hasText, bool hasSelection);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};

} // namespace qvx
