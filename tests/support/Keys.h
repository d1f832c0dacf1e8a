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

} // namespace support
