/*
 * Draws the core's dialog pictures with QPainter: button-face pixmaps built from a gradient plate,
 * a badge and a glyph; two hand pictures whose outlines are unions of rounded rectangles filled by
 * fillSkin; a gradient window face; and helpers that centre a window. Every shape is placed by
 * fractions of the box it is given, so each picture scales with the size the caller asks for.
 * paintHand and paintRaisedFinger save and restore the caller's painter, while paintFace leaves
 * its pen and brush set on it.
 */
#include "core/DialogArt.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>
#include <QWidget>

namespace dialogart {
namespace {

const QColor kSkin(0xf6, 0xcf, 0xa4);
const QColor kSkinShade(0xe6, 0xae, 0x7c);
const QColor kSkinLine(0x9c, 0x63, 0x35);

// All coordinates are fractions of r, and the stroke is 14% of its width with round caps and
// joins, so a 20-pixel box gives a 2.8-pixel line.
void drawGlyph(QPainter& p, Glyph glyph, const QRectF& r, const QColor& colour) {
    QPen pen(colour, r.width() * 0.14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal x = r.left(), y = r.top(), w = r.width(), h = r.height();
    switch (glyph) {
    case Glyph::Check: {
        QPainterPath path;
        path.moveTo(x + w * 0.20, y + h * 0.52);
        path.lineTo(x + w * 0.42, y + h * 0.74);
        path.lineTo(x + w * 0.80, y + h * 0.28);
        p.drawPath(path);
        break;
    }
    case Glyph::Search: {
        const QRectF lens(x + w * 0.16, y + h * 0.14, w * 0.50, h * 0.50);
        p.drawEllipse(lens);
        p.drawLine(QPointF(x + w * 0.58, y + h * 0.58), QPointF(x + w * 0.84, y + h * 0.84));
        break;
    }
    case Glyph::Cross:
        p.drawLine(QPointF(x + w * 0.27, y + h * 0.27), QPointF(x + w * 0.73, y + h * 0.73));
        p.drawLine(QPointF(x + w * 0.73, y + h * 0.27), QPointF(x + w * 0.27, y + h * 0.73));
        break;
    case Glyph::Key: {
        // The key is drawn thinner, at 11% of the width. pen is a local copy, so the new width
        // only takes effect once it is set on the painter again.
        pen.setWidthF(w * 0.11);
        p.setPen(pen);
        p.drawEllipse(QRectF(x + w * 0.12, y + h * 0.30, w * 0.36, h * 0.36));
        p.drawLine(QPointF(x + w * 0.48, y + h * 0.48), QPointF(x + w * 0.88, y + h * 0.48));
        p.drawLine(QPointF(x + w * 0.76, y + h * 0.48), QPointF(x + w * 0.76, y + h * 0.66));
        p.drawLine(QPointF(x + w * 0.88, y + h * 0.48), QPointF(x + w * 0.88, y + h * 0.62));
        break;
    }
    }
}

// The gradient runs diagonally across the whole box rather than the path, so every part of the
// shape shades alike. The outline is 1.8% of the box width but never under 1.2 pixels.
void fillSkin(QPainter& p, const QPainterPath& path, const QRectF& box) {
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, kSkin.lighter(104));
    g.setColorAt(1, kSkinShade);
    p.setBrush(g);
    p.setPen(QPen(kSkinLine, qMax(1.2, box.width() * 0.018), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPath(path);
}

} // namespace

QPixmap buttonPicture(const QSize& size, const QString& caption, Glyph glyph, QColor accent,
                      bool highlighted) {
    // The pixmap is built at a fixed ratio of 2, so a 120×32 request holds 240×64 pixels while all
    // drawing below uses logical coordinates.
    const qreal dpr = 2;
    QPixmap pix(size * dpr);
    pix.setDevicePixelRatio(dpr);
    // Filled transparent so the corners outside the rounded plate show whatever lies beneath the
    // button.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The plate is inset 1.5 pixels on every side so the rim, half of which falls outside the
    // path, is not cut off at the pixmap's edge.
    const QRectF plate = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1.5, 1.5, -1.5, -1.5);
    // The corner radius is a third of the plate height, capped at 8: a 21-pixel plate gets 7.
    const qreal radius = qMin<qreal>(8, plate.height() / 3);
    QLinearGradient face(plate.topLeft(), plate.bottomLeft());
    if (highlighted) {
        face.setColorAt(0, accent.lighter(135));
        face.setColorAt(1, accent);
        p.setPen(QPen(QColor(0xff, 0xd8, 0x4a), 2.4));
    } else {
        face.setColorAt(0, QColor(0xfb, 0xfc, 0xfd));
        face.setColorAt(1, QColor(0xe3, 0xe8, 0xee));
        p.setPen(QPen(QColor(0x8a, 0x96, 0xa3), 1.2));
    }
    p.setBrush(face);
    p.drawRoundedRect(plate, radius, radius);

    // The badge with the glyph.
    const qreal badgeSize = plate.height() - 8;
    // The badge is a square of the plate height less 8, placed 4 below the top, so it keeps 4
    // pixels above and below and sits vertically centred.
    const QRectF badge(plate.left() + 5, plate.top() + 4, badgeSize, badgeSize);
    p.setPen(Qt::NoPen);
    p.setBrush(highlighted ? QColor(Qt::white) : accent);
    p.drawEllipse(badge);
    // The glyph fills the badge less 12% on each side. The colours swap for the highlighted twin:
    // a white badge with a darkened accent glyph instead of an accent badge with a white glyph.
    drawGlyph(
        p, glyph,
        badge.adjusted(badgeSize * 0.12, badgeSize * 0.12, -badgeSize * 0.12, -badgeSize * 0.12),
        highlighted ? accent.darker(115) : QColor(Qt::white));

    QFont font = QGuiApplication::font();
    font.setBold(true);
    // The text is 40% of the plate height, held between 11 and 16 pixels: a 29-pixel plate gives
    // 11, a 45-pixel one 16.
    font.setPixelSize(qBound(11, int(plate.height() * 0.40), 16));
    p.setFont(font);
    p.setPen(highlighted ? QColor(Qt::white) : QColor(0x23, 0x2f, 0x3c));
    // The caption starts 8 pixels right of the badge and, with width reduced by 14, ends 6 pixels
    // short of the plate's right edge.
    const QRectF text(badge.right() + 8, plate.top(), plate.right() - badge.right() - 14,
                      plate.height());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, caption);
    return pix;
}

void paintHand(QPainter& p, const QRectF& box) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = box.width(), h = box.height();
    const qreal x = box.left(), y = box.top();

    QPainterPath hand;
    // The fingers, palm, wrist and thumb overlap. Winding fill plus simplified() below merges them
    // into one outline, so the skin stroke draws no inner edges.
    hand.setFillRule(Qt::WindingFill);
    // Four fingers, the middle one the longest.
    const qreal fingerW = w * 0.15;
    // The fraction of the height where each finger starts; a smaller value is higher, so the
    // second finger is the tallest.
    const qreal tops[4] = {0.16, 0.04, 0.08, 0.20};
    for (int i = 0; i < 4; ++i) {
        // Fingers start 20% in and step by their width plus a 1.2% gap: the fourth begins at 0.686
        // of the width.
        const qreal fx = x + w * 0.20 + i * (fingerW + w * 0.012);
        // The height is chosen so every finger ends at 0.67 of the box height, below the palm's
        // top at 0.44, which makes them overlap.
        hand.addRoundedRect(QRectF(fx, y + h * tops[i], fingerW, h * 0.62 - h * tops[i] + h * 0.05),
                            fingerW / 2, fingerW / 2);
    }
    // Palm and wrist.
    hand.addRoundedRect(QRectF(x + w * 0.19, y + h * 0.44, w * 0.64, h * 0.40), w * 0.16, w * 0.16);
    hand.addRect(QRectF(x + w * 0.30, y + h * 0.78, w * 0.42, h * 0.20));
    // Thumb, leaning out to the left.
    QPainterPath thumb;
    // The thumb is built around the origin so that the rotation below pivots on its base.
    thumb.addRoundedRect(QRectF(-fingerW / 2, -h * 0.30, fingerW, h * 0.34), fingerW / 2,
                         fingerW / 2);
    QTransform t;
    // QTransform applies the rotation before the translation, so the thumb turns 38 degrees
    // counter-clockwise about its base, tipping its top left, and only then moves to the hand.
    t.translate(x + w * 0.22, y + h * 0.68);
    t.rotate(-38);
    hand.addPath(t.map(thumb));
    fillSkin(p, hand.simplified(), box);

    // Creases between the fingers.
    p.setPen(QPen(kSkinLine.lighter(125), qMax(1.0, w * 0.012), Qt::SolidLine, Qt::RoundCap));
    for (int i = 1; i < 4; ++i) {
        // Each crease sits in the middle of the 1.2% gap before finger i, half a gap left of that
        // finger's edge.
        const qreal cx = x + w * 0.20 + i * (fingerW + w * 0.012) - w * 0.006;
        // A crease starts 12% of the height below the lower of the two neighbouring fingertips, so
        // it begins where both fingers exist: between fingers 0 and 1 the tops are 0.16 and 0.04,
        // so it starts at 0.28.
        p.drawLine(QPointF(cx, y + h * (tops[i] > tops[i - 1] ? tops[i] : tops[i - 1]) + h * 0.12),
                   QPointF(cx, y + h * 0.50));
    }
    // Cuff.
    p.setPen(Qt::NoPen);
    // The cuff is drawn last, over the bottom of the wrist.
    p.setBrush(QColor(0x2e, 0x6d, 0xa4));
    p.drawRoundedRect(QRectF(x + w * 0.26, y + h * 0.90, w * 0.50, h * 0.10), 3, 3);
    p.restore();
}

void paintRaisedFinger(QPainter& p, const QRectF& box) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = box.width(), h = box.height();
    const qreal x = box.left(), y = box.top();

    QPainterPath hand;
    hand.setFillRule(Qt::WindingFill);
    const qreal fingerW = w * 0.17;
    // The raised index finger.
    hand.addRoundedRect(QRectF(x + w * 0.30, y + h * 0.02, fingerW, h * 0.56), fingerW / 2,
                        fingerW / 2);
    // The fist.
    hand.addRoundedRect(QRectF(x + w * 0.24, y + h * 0.40, w * 0.56, h * 0.42), w * 0.14, w * 0.14);
    hand.addRect(QRectF(x + w * 0.32, y + h * 0.78, w * 0.40, h * 0.20));
    fillSkin(p, hand.simplified(), box);

    // The folded fingers as knuckles across the fist.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kSkinLine.lighter(120), qMax(1.0, w * 0.014), Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        const qreal ky = y + h * (0.47 + i * 0.095);
        // Angles are in sixteenths of a degree: starting at 90 and sweeping -180 draws the right
        // half of each ellipse. Rows fall at 0.47, 0.565 and 0.66 of the height.
        p.drawArc(QRectF(x + w * 0.50, ky, w * 0.28, h * 0.10), 90 * 16, -180 * 16);
    }
    // The thumb folded over the fist.
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(x + w * 0.20, y + h * 0.57, w * 0.38, h * 0.12), h * 0.06,
                         h * 0.06);
    // The thumb is filled on its own rather than merged into the fist, so its outline shows. Being
    // drawn after the knuckles, it covers them where they overlap.
    fillSkin(p, thumb, box);
    // Nail of the raised finger.
    p.setPen(QPen(kSkinLine.lighter(130), 1));
    p.setBrush(QColor(0xfb, 0xe4, 0xcf));
    p.drawRoundedRect(QRectF(x + w * 0.33, y + h * 0.05, fingerW * 0.64, h * 0.08), 3, 3);
    // Cuff.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2e, 0x6d, 0xa4));
    p.drawRoundedRect(QRectF(x + w * 0.28, y + h * 0.90, w * 0.48, h * 0.10), 3, 3);
    p.restore();
}

void paintFace(QPainter& p, const QRect& rect, QColor top, QColor bottom, QColor frame) {
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(rect, g);
    p.setPen(QPen(frame, 1));
    p.setBrush(Qt::NoBrush);
    // The 1-pixel frame is shrunk by one on the right and bottom so it stays inside rect.
    p.drawRect(rect.adjusted(0, 0, -1, -1));
}

void centreOnScreen(QWidget& window) {
    // Falls back to the primary screen when the window has not been placed on one yet. With no
    // screen at all, the window stays where it is.
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen)
        window.move(screen->availableGeometry().center() - window.rect().center());
}

void centreOnOwner(QWidget& window) {
    // The owner is the top-level window of the parent widget. A hidden owner counts as none, so
    // the window centres on the screen instead.
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    if (owner && owner->isVisible())
        window.move(owner->geometry().center() - window.rect().center());
    else
        centreOnScreen(window);
}

} // namespace dialogart
