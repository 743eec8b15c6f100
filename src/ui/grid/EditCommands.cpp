#include "ui/grid/EditCommands.h"

#include "ui/grid/DataGrid.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace qvx {

namespace {

template <typename Text> bool runOnText(EditCommand command, Text* text) {
    switch (command) {
    case EditCommand::Cut:
        text->cut();
        break;
    case EditCommand::Copy:
        text->copy();
        break;
    case EditCommand::Paste:
        text->paste();
        break;
    case EditCommand::SelectAll:
        text->selectAll();
        break;
    }
    return true;
}

} // namespace

bool runEditCommand(EditCommand command, QWidget* focus) {
    if (!focus) return false;
    // An editable combo box or a spin box keeps its text in a line edit of its own.
    if (qobject_cast<QComboBox*>(focus) || qobject_cast<QAbstractSpinBox*>(focus))
        if (auto* inner = focus->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) focus = inner;
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        // A read-only field still copies and selects, but nothing is cut or pasted into it.
        if (line->isReadOnly() && (command == EditCommand::Cut || command == EditCommand::Paste))
            return false;
        return runOnText(command, line);
    }
    if (auto* text = qobject_cast<QTextEdit*>(focus)) return runOnText(command, text);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) return runOnText(command, plain);
    for (QWidget* w = focus; w; w = w->parentWidget())
        if (auto* grid = qobject_cast<DataGrid*>(w)) return grid->editCommand(command);
    return false;
}

} // namespace qvx
