#include "support/Screenshot.h"

#include <QPixmap>
#include <QWidget>

namespace support {

bool savePng(QWidget& widget, const QString& path) {
    widget.ensurePolished();
    return widget.grab().save(path, "PNG");
}

} // namespace support
