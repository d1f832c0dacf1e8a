#pragma once

#include <QStringList>

class QWidget;

namespace support {

// The captions of a window's shown labels, buttons, check boxes, radio buttons and group boxes
// that their widgets are too small to show whole, as "objectName: text". Empty when all fit.
QStringList cutCaptions(QWidget& window);

} // namespace support
