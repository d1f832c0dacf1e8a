#include "core/entrygrid/EntryEditor.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QValidator>

namespace {

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Checks what a change adds to the editor's text, whichever way it comes (typing, pasting,
// dropping): the added characters turn into capitals and must suit the column's rules. Taking
// characters away is always allowed, so a text the editor was given that breaks the rules can
// still be corrected.
class CellTextValidator : public QValidator {
public:
    explicit CellTextValidator(EntryEditor* editor) : QValidator(editor), editor_(editor) {}

    State validate(QString& input, int& pos) const override {
        const QString& before = editor_->acceptedText();
        const qsizetype shorter = std::min(before.size(), input.size());
        qsizetype prefix = 0;
        while (prefix < shorter && before.at(prefix) == input.at(prefix))
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < shorter - prefix &&
               before.at(before.size() - 1 - suffix) == input.at(input.size() - 1 - suffix))
            ++suffix;
        const QString added = input.mid(prefix, input.size() - prefix - suffix);
        if (added.isEmpty())
            return Acceptable;

        const EntryEditor::Rules& rules = editor_->rules();
        if (rules.noTyping)
            return Invalid;
        const QString upper = added.toUpper();
        const QString result = input.left(prefix) + upper + input.right(suffix);
        if (rules.numeric) {
            for (const QChar c : upper)
                if (!isAsciiDigit(c) && c != u'.')
                    return Invalid;
            if (result.count(QLatin1Char('.')) > 1)
                return Invalid;
        }
        if (rules.maxLength > 0 && result.size() > rules.maxLength)
            return Invalid;
        pos += int(result.size() - input.size());
        input = result;
        return Acceptable;
    }

private:
    EntryEditor* editor_;
};

} // namespace

EntryEditor::EntryEditor(QWidget* parent) : QLineEdit(parent) {
    setValidator(new CellTextValidator(this));
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
}

void EntryEditor::setText(const QString& text) {
    // Nothing is added to what the check has already accepted.
    accepted_ = text;
    QLineEdit::setText(text);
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
    if (selectOnFocus_ && event->reason() != Qt::MouseFocusReason)
        selectAll();
}
