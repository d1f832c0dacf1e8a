/*
 * Draws the 16-pixel check-box pictures the entry grid shows. Each picture is a rounded frame with
 * a fill and an optional tick or cross. Each one is drawn once, on first use, and kept in a
 * function-local static, so every call returns the same QPixmap. ilsGrid picks one of three
 * pictures by index 1 to 3, and gives an empty pixmap for any other index.
 */
#include "core/entrygrid/GridPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace GridPictures {
namespace {

constexpr int kSize = 16;

enum class Mark { None, Tick, Cross };

QPixmap draw(const QColor& frame, const QColor& fill, Mark mark, const QColor& ink) {
    QPixmap picture(kSize, kSize);
    // A transparent start lets the grid show through at the rounded corners.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(frame, 1.2));
    p.setBrush(fill);
    // The 1.5 inset keeps the 1.2-pixel frame pen inside the 16 pixels.
    p.drawRoundedRect(QRectF(1.5, 1.5, kSize - 3, kSize - 3), 2.5, 2.5);
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (mark == Mark::Tick) {
        QPainterPath tick;
        tick.moveTo(4.2, 8.4);
        tick.lineTo(6.9, 11.2);
        tick.lineTo(11.9, 4.9);
        p.drawPath(tick);
    } else if (mark == Mark::Cross) {
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
    }
    return picture;
}

const QColor kFrame(0x70, 0x70, 0x70);
const QColor kGreen(0x1e, 0x8c, 0x32);
const QColor kRed(0xc8, 0x1e, 0x1e);

} // namespace

const QPixmap& imgUncheck() {
    static const QPixmap picture = draw(kFrame, Qt::white, Mark::None, Qt::black);
    return picture;
}

const QPixmap& imgCheck() {
    static const QPixmap picture = draw(kGreen, QColor(0xe6, 0xf5, 0xe8), Mark::Tick, kGreen);
    return picture;
}

const QPixmap& imgWrong() {
    static const QPixmap picture = draw(kRed, QColor(0xfb, 0xe6, 0xe6), Mark::Cross, kRed);
    return picture;
}

const QPixmap& ilsGrid(int index) {
    static const QPixmap notApplied = draw(kFrame, Qt::white, Mark::None, Qt::black);
    static const QPixmap applied = draw(kFrame, Qt::white, Mark::Tick, QColor(0x1f, 0x4e, 0xa8));
    static const QPixmap cancelled = draw(kFrame, QColor(0xee, 0xee, 0xee), Mark::Cross, kRed);
    static const QPixmap none;
    switch (index) {
    case 1:
        return notApplied;
    case 2:
        return applied;
    case 3:
        return cancelled;
    // Index 0, and any index outside 1 to 3, shows no picture.
    default:
        return none;
    }
}

} // namespace GridPictures
