#pragma once

#include "platform/widgets/BoxRule.h"

#include <QLineEdit>
#include <functional>

// The entry grid's floating editor, txtEntry. Typed letters turn into capitals; a quantity column
// takes digits and one decimal point only; a column may take no typing at all; a length limit
// stops typing and pasting at that many characters (the column's platform::BoxRule, which holds a
// paste or a drop as it holds the keys). A text the editor is given (its cell's, a lookup's) is
// shown exactly as given: only what is typed or pasted is checked. Enter and a double-click
// commit; the grid's navigation keys are offered to the grid first.
class EntryEditor : public QLineEdit {
    Q_OBJECT
public:
    struct Rules {
        bool numeric = false;
        bool noTyping = false;
        int maxLength = 0; // 0: no limit
    };

    explicit EntryEditor(QWidget* parent = nullptr);

    // Shows `text` as it is, letter case included (the line edit would check it as typed).
    void setText(const QString& text);

    void setRules(const Rules& rules);
    const Rules& rules() const { return rules_; }
    void setSelectOnFocus(bool select) { selectOnFocus_ = select; }
    // Asked for Home, End, Up, Down, Page Up and Page Down; true takes the key from the editor.
    void setNavigation(std::function<bool(int key)> navigate) { navigate_ = std::move(navigate); }

signals:
    // Enter or a double-click: the window's commit routine runs.
    void DblClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    static platform::BoxRule ruleOf(const Rules& rules);

    Rules rules_;
    bool selectOnFocus_ = true;
    std::function<bool(int)> navigate_;
};
