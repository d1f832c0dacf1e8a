/*
 * Implements the entry grid's floating editor on top of QLineEdit. Typing is held to a
 * platform::BoxRule built from the column's Rules. Key, mouse and focus events are intercepted for
 * committing, grid navigation and selection.
 */
#include "core/entrygrid/EntryEditor.h"

#include "platform/widgets/BoxRule.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

EntryEditor::EntryEditor(QWidget* parent) : QLineEdit(parent) {
    // Until setRules is called the editor takes any characters, as capitals, with no length limit.
    platform::holdToRule(*this, ruleOf({}));
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
}

// Typed letters are capitals in every column.
platform::BoxRule EntryEditor::ruleOf(const Rules& rules) {
    using Characters = platform::BoxRule::Characters;
    return {.characters = rules.noTyping  ? Characters::None
                          : rules.numeric ? Characters::Number
                                          : Characters::Any,
            .maxLength = rules.maxLength,
            .capitals = true,
            .refused = {}};
}

void EntryEditor::setRules(const Rules& rules) {
    rules_ = rules;
    platform::changeRule(*this, ruleOf(rules));
}

void EntryEditor::setText(const QString& text) {
    platform::giveText(*this, text);
}

void EntryEditor::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        emit DblClick();
        return;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Only unmodified keys are offered, so Shift+Home and the like keep their line-edit
        // selection; a key the navigation declines falls through to QLineEdit.
        if (event->modifiers() == Qt::NoModifier && navigate_ && navigate_(event->key())) {
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void EntryEditor::mouseDoubleClickEvent(QMouseEvent* event) {
    // The line edit handles the double-click first, selecting a word, before the commit signal
    // goes out.
    QLineEdit::mouseDoubleClickEvent(event);
    emit DblClick();
}

void EntryEditor::mouseReleaseEvent(QMouseEvent* event) {
    // No middle-button paste of the selection: text comes in by typing or from the lookups.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void EntryEditor::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A mouse click keeps the cursor where it was clicked; only keyboard or program focus selects
    // the whole text.
    if (selectOnFocus_ && event->reason() != Qt::MouseFocusReason)
        selectAll();
}
