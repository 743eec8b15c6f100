#include "ui/project/ProjectNameEdit.h"

#include <QKeyEvent>
#include <QTimer>

namespace qvx {

ProjectNameEdit::ProjectNameEdit(QWidget* parent)
    : QLineEdit(parent) {}

bool ProjectNameEdit::acceptsKey(QChar c, bool hasText, bool hasSelection) {
    const char16_t u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u == 8 || u == 127) return true;
    if (u >= '0' && u <= '9') return hasText && !hasSelection;
    return false;
}

void ProjectNameEdit::keyPressEvent(QKeyEvent* e) {
    const QString typed = e->text();
    // Shortcuts (paste, select all) and keys without a character (arrows, Home) are not typing.
    const bool shortcut = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
    if (!shortcut && typed.size() == 1) {
        const QChar c = typed[0];
        const bool character = c.isPrint() || c.unicode() == 8 || c.unicode() == 127;
        if (character && !acceptsKey(c, !text().isEmpty(), hasSelectedText())) {
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void ProjectNameEdit::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
    // After the click has placed the cursor, so that the selection stays.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

} // namespace qvx
