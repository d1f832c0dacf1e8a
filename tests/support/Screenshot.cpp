/*
 * Saves widget pictures as PNG files in a folder named by PHARMACY_SCREENSHOTS; lookingFolder
 * resolves and creates that folder, and the other helpers build on it.
 */
#include "support/Screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace support {

bool savePng(QWidget& widget, const QString& path) {
    // Polishing first applies the style, so the grab matches what the screen would show.
    widget.ensurePolished();
    return widget.grab().save(path, "PNG");
}

QString lookingFolder(const QString& subfolder) {
    const QString wanted = qEnvironmentVariable("PHARMACY_SCREENSHOTS");
    if (wanted.isEmpty())
        return {};
    const QString folder = subfolder.isEmpty() ? wanted : QDir(wanted).filePath(subfolder);
    QDir().mkpath(folder);
    return folder;
}

QString lookingFolderOr(const QString& otherwise, const QString& subfolder) {
    const QString folder = lookingFolder(subfolder);
    if (!folder.isEmpty())
        return folder;
    QDir().mkpath(otherwise);
    return otherwise;
}

bool keepPicture(QWidget& widget, const QString& name, const QString& subfolder) {
    const QString folder = lookingFolder(subfolder);
    // With no folder set, nothing is written and the result is still true.
    return folder.isEmpty() ||
           savePng(widget, QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace support
