#pragma once

#include <QString>
#include <Qt>

class QLineEdit;

namespace support {

// Sends a key to the widget that has the focus (else the active window), as the keyboard does.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Types each character of `text` into whatever has the focus at that moment.
void type(const QString& text);
// Types `text` over the whole text of a box, as a user who selects it and types, without Enter.
void typeOver(QLineEdit& box, const QString& text);

// The ways a text comes into a box besides its keys.
enum class Into {
    CtrlV,       // from the clipboard by Ctrl+V
    ShiftInsert, // from the clipboard by Shift+Insert
    ContextMenu, // from the clipboard by the box's own menu's Paste
    Drop,        // dragged from another program and dropped on it
    Scan,        // set by the program, as a scanner's text is
};
inline constexpr Into kEveryWayInto[] = {Into::CtrlV, Into::ShiftInsert, Into::ContextMenu,
                                         Into::Drop, Into::Scan};
const char* nameOf(Into way);
// Puts `text` into the box that way: over its whole text (the box's text selected first), or,
// for a drop, where it lands.
void putInto(QLineEdit& box, const QString& text, Into way);

} // namespace support
