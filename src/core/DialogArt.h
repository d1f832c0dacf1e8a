#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

// The pictures of the core's picture dialogs, drawn by the program itself: button faces with
// their highlighted twins, the hands of the confirmation dialogs and the window backgrounds.
namespace dialogart {

enum class Glyph { Check, Search, Cross, Key };

// A button face of the given size: a rounded plate with a round badge carrying the glyph and
// the caption beside it. The highlighted twin is the same face lit up, with a glowing rim.
QPixmap buttonPicture(const QSize& size, const QString& caption, Glyph glyph, QColor accent,
                      bool highlighted);

// An open hand held up: "stop".
void paintHand(QPainter& p, const QRectF& box);
// A hand with the index finger raised: "wait, check this".
void paintRaisedFinger(QPainter& p, const QRectF& box);

// A dialog's face: a soft vertical gradient with a thin frame.
void paintFace(QPainter& p, const QRect& rect, QColor top, QColor bottom, QColor frame);

// Puts a window in the middle of the screen it is on.
void centreOnScreen(QWidget& window);
// Puts a window in the middle of its owner, or of the screen when it has none.
void centreOnOwner(QWidget& window);

} // namespace dialogart
