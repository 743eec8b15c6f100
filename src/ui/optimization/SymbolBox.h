#pragma once
// The import panel's symbol box: editable, and it says when the user leaves it (a drop-down
// opening is no leaving), so the typed symbol can be remembered.

#include <QComboBox>

namespace qvx {

class SymbolBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
signals:
    void exited();

protected:
    void focusOutEvent(QFocusEvent* e) override;
};

} // namespace qvx
