#pragma once

#include <QKeyEvent>

namespace platform {

// Return on the main keys or Enter on the number pad: both confirm an entry.
inline bool isEnterKey(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace platform
