/*
 * Emits exited on every focus loss except the one caused by its own popup opening.
 */
#include "ui/optimization/SymbolBox.h"

#include <QFocusEvent>

namespace qvx {

void SymbolBox::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason) emit exited();
}

} // namespace qvx
