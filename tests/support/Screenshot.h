#pragma once

#include <QString>

class QWidget;

namespace support {

// Renders a window into a PNG file, to look at it. True when the file was written.
bool savePng(QWidget& widget, const QString& path);

} // namespace support
