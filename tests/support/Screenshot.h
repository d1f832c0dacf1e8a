#pragma once

#include <QString>

class QWidget;

namespace support {

// Renders a window into a PNG file, to look at it. True when the file was written.
bool savePng(QWidget& widget, const QString& path);

// Where tests keep pictures and prints to look at: the folder PHARMACY_SCREENSHOTS names (and
// `subfolder` in it), made when missing; empty when the variable is not set.
QString lookingFolder(const QString& subfolder = {});
// The looking folder, or `otherwise` (made when missing) when none is set: for a test that reads
// its picture back whether or not anyone looks at it.
QString lookingFolderOr(const QString& otherwise, const QString& subfolder = {});
// Keeps a picture of the window as <name>.png in the looking folder; nothing when none is set.
// False when the picture could not be written.
bool keepPicture(QWidget& widget, const QString& name, const QString& subfolder = {});

} // namespace support
