#pragma once

#include <QStringList>

class QLineEdit;
class QWidget;

namespace support {

// The captions of a window's shown labels, buttons, check boxes, radio buttons and group boxes
// that their widgets are too small to show whole, as "objectName: text". Empty when all fit.
QStringList cutCaptions(QWidget& window);

// The headings and shown values of a window's shown tables, trees and lists that their columns
// are too narrow to show whole, and the columns that the right edge of their view cuts through,
// as "objectName column n "heading": ...". Empty when every heading and shown value fits.
QStringList cutCells(QWidget& window);

// The captions of a window's shown labels that stand apart from the box they name (their buddy),
// as "objectName: text": on the box's line, the caption's text ends further before the box than
// the box is wide. Empty when every caption stands by its box.
QStringList captionsApart(QWidget& window);

// The box's whole text lies inside it, the end where the cursor goes after typing as well as the
// beginning (a box too narrow scrolls its beginning off to show the cursor).
bool showsWholeText(QLineEdit& box);

} // namespace support
