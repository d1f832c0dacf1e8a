/*
 * Draws the board's pictures in code with QPainter, so no image files are needed. Each picture is
 * a lambda that paints on a 24 by 24 grid, and render turns it into a QIcon holding pixmaps at 16,
 * 24, 32 and 48 pixels. Small helpers (paper, pill, check, cross, person, peso, coin) draw shared
 * pieces that two static tables combine: one keyed by toolbar button index, the other by tree key.
 * toolbarIcon and speechIcon render on every call, while treeIcon keeps each result in a static
 * hash. An index or key with no drawing yields a null icon.
 */
#include "board/BoardIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace board::icons {
namespace {

using Draw = std::function<void(QPainter&)>;

// Every picture is drawn on a 24 x 24 grid and rendered at the sizes the widgets ask for.
QIcon render(const Draw& draw) {
    // QIcon chooses among its added pixmaps by the size a widget asks for. Each of the four sizes
    // gets its own pixmap drawn at that size, so none of them has to be scaled from another.
    QIcon icon;
    for (const int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // This maps the 24-unit grid onto the pixmap. At 16 px the factor is 16/24 ≈ 0.667, so
        // grid point (24, 24) lands on (16, 16); at 48 px the factor is 2. Every coordinate and
        // pen width in the drawings is in grid units.
        p.scale(size / 24.0, size / 24.0);
        draw(p);
        // The painter is ended so that painting on the pixmap is finished before the icon takes
        // it.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// All outlined strokes use round caps and joins. The default width of 1 grid unit comes out as
// about 0.67 px at 16 px and 2 px at 48 px.
QPen outline(const QColor& colour, double width = 1.0) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Draws a rounded white sheet and, unless lines is false, ruled lines every 3 units. The first
// line sits 3.5 below the top, and lines continue while they stay more than 2 above the bottom.
// For QRectF(3.5, 2.5, 14, 19), the bottom is 21.5, so lines fall at y = 6, 9, 12, 15 and 18; 21
// is not below 19.5. Each line is inset 2.5 from both sides.
void paper(QPainter& p, const QRectF& r, bool lines = true) {
    p.setPen(outline(QColor(110, 120, 135)));
    p.setBrush(QColor(252, 252, 255));
    p.drawRoundedRect(r, 1.2, 1.2);
    if (!lines)
        return;
    p.setPen(outline(QColor(150, 170, 200), 1.0));
    for (double y = r.top() + 3.5; y < r.bottom() - 2; y += 3)
        p.drawLine(QPointF(r.left() + 2.5, y), QPointF(r.right() - 2.5, y));
}

// Draws a capsule centred on centre and turned by angle degrees. The whole rounded body is painted
// white first, then its left half is painted over in colour. save and restore keep the translation
// and rotation from reaching later drawing.
void pill(QPainter& p, QPointF centre, double angle, double length = 12, double width = 5,
          const QColor& colour = QColor(214, 58, 58)) {
    p.save();
    p.translate(centre);
    p.rotate(angle);
    const QRectF body(-length / 2, -width / 2, length, width);
    QPainterPath capsule;
    capsule.addRoundedRect(body, width / 2, width / 2);
    p.setPen(outline(QColor(90, 40, 40), 0.8));
    p.setBrush(Qt::white);
    p.drawPath(capsule);
    QPainterPath half;
    // This rectangle spans x from -length/2 to 0 in the capsule's own rotated frame. Intersecting
    // it with the capsule gives the coloured half with its rounded end kept.
    half.addRect(QRectF(-length / 2, -width / 2, length / 2, width));
    p.setBrush(colour);
    p.drawPath(capsule.intersected(half));
    p.restore();
}

// Draws a tick along one path twice: first a white stroke 4.2 × scale wide, then a green one 2.4 ×
// scale wide. This leaves a white rim of 0.9 × scale on each side, so the tick stays visible over
// paper or a coin.
void check(QPainter& p, QPointF at, double scale = 1.0) {
    QPainterPath path;
    path.moveTo(at + QPointF(0, 3) * scale);
    path.lineTo(at + QPointF(3, 6) * scale);
    path.lineTo(at + QPointF(9, -1) * scale);
    p.setPen(QPen(QColor(255, 255, 255), 4.2 * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(QPen(QColor(36, 150, 60), 2.4 * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

// Draws an X with the same white-under-red layering as check. half is the offset from the centre
// to each arm's end on both axes, so half = 4.2 gives arms spanning 8.4 units each way.
void cross(QPainter& p, QPointF centre, double half) {
    p.setPen(QPen(Qt::white, 4.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
    p.drawLine(centre + QPointF(half, -half), centre + QPointF(-half, half));
    p.setPen(QPen(QColor(210, 40, 40), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
    p.drawLine(centre + QPointF(half, -half), centre + QPointF(-half, half));
}

// Draws head and shoulders relative to at, scaled by scale. The shoulders reach 10 × scale below
// at, and the head is centred 3.5 × scale above it. The body outline is the shirt colour darkened
// by darker(160).
void person(QPainter& p, QPointF at, double scale, const QColor& shirt) {
    p.save();
    p.translate(at);
    p.scale(scale, scale);
    p.setPen(outline(shirt.darker(160), 0.9));
    p.setBrush(shirt);
    QPainterPath body;
    body.moveTo(-7, 10);
    body.cubicTo(-7, 3, -4, 1, 0, 1);
    body.cubicTo(4, 1, 7, 3, 7, 10);
    body.closeSubpath();
    p.drawPath(body);
    p.setPen(outline(QColor(170, 120, 80), 0.9));
    p.setBrush(QColor(244, 204, 164));
    p.drawEllipse(QPointF(0, -3.5), 3.8, 4);
    p.restore();
}

// Draws one bold character centred in r. The font's pixel size is 80% of r's height truncated to
// an int, in grid units because the painter is already scaled. An 18-unit box gives 14 and a
// 13-unit box gives 10.
void peso(QPainter& p, const QRectF& r, const QColor& ink) {
    QFont font;
    font.setBold(true);
    font.setPixelSize(int(r.height() * 0.8));
    p.setFont(font);
    p.setPen(ink);
    p.drawText(r, Qt::AlignCenter, QString(QChar(0x20B1)));
}

// The gradient is centred at (10, 9), up and left of the disc's centre at (12, 12), so the light
// side sits at the upper left. The disc has radius 9.5, and the character fills its 18-unit
// square.
void coin(QPainter& p) {
    QRadialGradient fill(QPointF(10, 9), 11);
    fill.setColorAt(0, QColor(255, 236, 140));
    fill.setColorAt(1, QColor(214, 160, 30));
    p.setPen(outline(QColor(150, 105, 20), 1.2));
    p.setBrush(fill);
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    peso(p, QRectF(3, 3, 18, 18), QColor(120, 80, 10));
}

// Built once on the first call, as a function-local static. Indexes 3, 6, 13 and 15 have no entry,
// so toolbarIcon returns a null icon for them.
const QHash<int, Draw>& toolbarDrawings() {
    static const QHash<int, Draw> drawings = {
        {1, // process pending requests: the clipboard of requests, ticked
         [](QPainter& p) {
             p.setPen(outline(QColor(120, 80, 40)));
             p.setBrush(QColor(176, 122, 64));
             p.drawRoundedRect(QRectF(3.5, 3, 15, 19), 2, 2);
             paper(p, QRectF(5.5, 5.5, 11, 14.5));
             p.setPen(outline(QColor(90, 95, 105)));
             p.setBrush(QColor(180, 186, 196));
             p.drawRoundedRect(QRectF(8, 1.5, 6, 3.5), 1, 1);
             check(p, QPointF(11, 12.5), 1.05);
         }},
        {2, // automatic dispensing: a gear and a capsule
         [](QPainter& p) {
             // The gear is drawn about (10, 10). Each of the eight teeth is rotated inside its own
             // save/restore, so the rotations stay 45 degrees apart instead of adding up. A tooth
             // spans radius 4.5 to 8.5, and the body of radius 6 covers its inner end. The outer
             // restore removes the translation before the capsule is placed.
             p.save();
             p.translate(10, 10);
             p.setPen(outline(QColor(70, 80, 95)));
             p.setBrush(QColor(150, 160, 176));
             for (int i = 0; i < 8; ++i) {
                 p.save();
                 p.rotate(i * 45);
                 p.drawRect(QRectF(-1.8, -8.5, 3.6, 4));
                 p.restore();
             }
             p.drawEllipse(QPointF(0, 0), 6, 6);
             p.setBrush(QColor(240, 242, 246));
             p.drawEllipse(QPointF(0, 0), 2.4, 2.4);
             p.restore();
             pill(p, QPointF(16, 17), -35, 12, 5.5);
         }},
        {4, // manual posting: a form and a pencil
         [](QPainter& p) {
             paper(p, QRectF(3.5, 2.5, 13, 18.5));
             // The pencil is built along a vertical axis and then turned 45 degrees about (16,
             // 13). The body runs from -9 to 4, the eraser from -11 to -8.5, and the tip reaches
             // 8.
             p.save();
             p.translate(16, 13);
             p.rotate(45);
             p.setPen(outline(QColor(120, 90, 20)));
             p.setBrush(QColor(250, 200, 60));
             p.drawRect(QRectF(-2, -9, 4, 13));
             p.setBrush(QColor(240, 150, 150));
             p.drawRect(QRectF(-2, -11, 4, 2.5));
             QPainterPath tip;
             tip.moveTo(-2, 4);
             tip.lineTo(0, 8);
             tip.lineTo(2, 4);
             tip.closeSubpath();
             p.setBrush(QColor(236, 206, 160));
             p.drawPath(tip);
             p.restore();
         }},
        {5, // employees' medicines: an employee with a capsule
         [](QPainter& p) {
             person(p, QPointF(10, 11), 1.1, QColor(70, 120, 200));
             p.setPen(outline(QColor(60, 60, 60), 0.8));
             p.setBrush(QColor(255, 255, 255));
             p.drawRect(QRectF(6.5, 16, 4, 3));
             pill(p, QPointF(17.5, 17.5), -45, 10, 5);
         }},
        {7, // returned medicines: a bottle with an arrow coming back
         [](QPainter& p) {
             p.setPen(outline(QColor(150, 80, 20)));
             p.setBrush(QColor(238, 150, 50));
             p.drawRoundedRect(QRectF(11, 8, 10, 13.5), 2, 2);
             p.setBrush(Qt::white);
             p.drawRoundedRect(QRectF(10.5, 4.5, 11, 4), 1, 1);
             p.setBrush(QColor(255, 250, 235));
             p.drawRect(QRectF(12.5, 12, 7, 5));
             QPainterPath arrow;
             arrow.moveTo(9, 6.5);
             arrow.cubicTo(2, 6.5, 2, 17, 8.5, 17);
             p.setPen(QPen(QColor(40, 150, 70), 2.4, Qt::SolidLine, Qt::RoundCap));
             p.setBrush(Qt::NoBrush);
             p.drawPath(arrow);
             QPainterPath head;
             head.moveTo(7, 13.5);
             head.lineTo(11, 17);
             head.lineTo(7, 20.5);
             p.setPen(QPen(QColor(40, 150, 70), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.drawPath(head);
         }},
        {8, // correction entry: a form with a red correction
         [](QPainter& p) {
             paper(p, QRectF(3.5, 2.5, 14, 19));
             p.setPen(QPen(QColor(210, 40, 40), 1.6, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(5.5, 9.5), QPointF(15.5, 9.5));
             p.save();
             p.translate(17.5, 14);
             p.rotate(40);
             p.setPen(outline(QColor(120, 20, 20)));
             p.setBrush(QColor(214, 50, 50));
             p.drawRect(QRectF(-1.8, -8, 3.6, 12));
             p.setBrush(QColor(250, 230, 220));
             QPainterPath tip;
             tip.moveTo(-1.8, 4);
             tip.lineTo(0, 7.5);
             tip.lineTo(1.8, 4);
             tip.closeSubpath();
             p.drawPath(tip);
             p.restore();
         }},
        {9, // a patient's drug profile
         [](QPainter& p) {
             paper(p, QRectF(9.5, 3.5, 12, 17));
             person(p, QPointF(8, 12), 0.95, QColor(60, 150, 130));
         }},
        {10, // list of posted medicines
         [](QPainter& p) {
             paper(p, QRectF(3.5, 2.5, 17, 19.5), false);
             // Four rows sit 4.3 units apart, at y = 6.5, 10.8, 15.1 and 19.4. Even rows get a red
             // capsule and odd rows a blue one, each followed by a line from x 12 to 18.
             for (int i = 0; i < 4; ++i) {
                 const double y = 6.5 + i * 4.3;
                 pill(p, QPointF(8, y), 0, 5.5, 2.8,
                      i % 2 ? QColor(60, 120, 210) : QColor(214, 58, 58));
                 p.setPen(outline(QColor(120, 130, 150), 1.2));
                 p.drawLine(QPointF(12, y), QPointF(18, y));
             }
         }},
        {11, // drug inquiry: a lens over a capsule
         [](QPainter& p) {
             pill(p, QPointF(9, 9), -30, 12, 5.5);
             p.setPen(QPen(QColor(60, 70, 90), 2.2));
             // An alpha of 110 makes the lens translucent, so the capsule drawn first shows
             // through it.
             p.setBrush(QColor(180, 220, 255, 110));
             p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
             p.setPen(QPen(QColor(60, 70, 90), 3.4, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(15, 15), QPointF(21, 21));
         }},
        {12, // log off: a door and the way out
         [](QPainter& p) {
             p.setPen(outline(QColor(90, 60, 30)));
             p.setBrush(QColor(160, 110, 60));
             p.drawRect(QRectF(3.5, 2.5, 11, 19));
             p.setBrush(QColor(250, 220, 100));
             p.drawEllipse(QPointF(12, 12.5), 1.1, 1.1);
             QPainterPath arrow;
             arrow.moveTo(10, 12);
             arrow.lineTo(21, 12);
             p.setPen(QPen(QColor(40, 150, 70), 2.6, Qt::SolidLine, Qt::RoundCap));
             p.drawPath(arrow);
             QPainterPath head;
             head.moveTo(17.5, 8.5);
             head.lineTo(21, 12);
             head.lineTo(17.5, 15.5);
             p.setPen(QPen(QColor(40, 150, 70), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.drawPath(head);
         }},
        {14, // transcription notes: a prescription
         [](QPainter& p) {
             paper(p, QRectF(4.5, 2.5, 15, 19), false);
             QFont font;
             font.setBold(true);
             font.setItalic(true);
             font.setPixelSize(9);
             p.setFont(font);
             p.setPen(QColor(40, 80, 170));
             p.drawText(QRectF(5.5, 3.5, 10, 9), Qt::AlignCenter, QStringLiteral("Rx"));
             p.setPen(outline(QColor(150, 170, 200), 1.0));
             // Lines fall at y = 14, 16.6 and 19.2; the next step, 21.8, is not below 20.
             for (double y = 14; y < 20; y += 2.6)
                 p.drawLine(QPointF(7, y), QPointF(17, y));
         }},
        {16, // assessment entry: a priced slip
         [](QPainter& p) {
             paper(p, QRectF(3.5, 2.5, 14, 19));
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(40, 150, 70));
             p.drawEllipse(QPointF(16, 16), 6.5, 6.5);
             peso(p, QRectF(9.5, 9.5, 13, 13), Qt::white);
         }},
        {17, // a paid assessment to process
         [](QPainter& p) {
             coin(p);
             check(p, QPointF(12, 13), 0.95);
         }},
        {18, // revoke an assessment
         [](QPainter& p) {
             paper(p, QRectF(3.5, 2.5, 14, 19));
             cross(p, QPointF(16, 16), 4.2);
         }},
    };
    return drawings;
}

// Tree pictures, keyed by the strings that treeIcon is given. Like the toolbar table, it is built
// once on the first call.
const QHash<QString, Draw>& treeDrawings() {
    static const QHash<QString, Draw> drawings = {
        {QStringLiteral("CommOn"),
         [](QPainter& p) {
             p.setPen(outline(QColor(60, 70, 90)));
             p.setBrush(QColor(90, 100, 120));
             p.drawRoundedRect(QRectF(2.5, 3.5, 19, 13.5), 1.5, 1.5);
             QLinearGradient screen(0, 5, 0, 15);
             screen.setColorAt(0, QColor(120, 200, 255));
             screen.setColorAt(1, QColor(40, 120, 210));
             p.setBrush(screen);
             p.setPen(Qt::NoPen);
             p.drawRect(QRectF(4.5, 5.5, 15, 9.5));
             p.setPen(outline(QColor(60, 70, 90)));
             p.setBrush(QColor(150, 160, 176));
             p.drawRect(QRectF(9, 17, 6, 2.5));
             p.drawRect(QRectF(6, 19.5, 12, 2));
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(80, 230, 100));
             p.drawEllipse(QPointF(17, 8), 1.6, 1.6);
         }},
        {QStringLiteral("AllPatients"),
         [](QPainter& p) {
             person(p, QPointF(15, 11), 1.0, QColor(90, 160, 110));
             person(p, QPointF(9, 13), 1.05, QColor(70, 120, 200));
         }},
        {QStringLiteral("Patient"),
         [](QPainter& p) { person(p, QPointF(12, 12), 1.15, QColor(70, 120, 200)); }},
        {QStringLiteral("AllStations"),
         [](QPainter& p) {
             p.setPen(outline(QColor(100, 100, 110)));
             p.setBrush(QColor(236, 236, 240));
             p.drawRect(QRectF(3.5, 6.5, 17, 15));
             p.setBrush(QColor(140, 190, 240));
             // Draws two rows of three windows, 5 units apart across and 4 units apart down.
             for (int r = 0; r < 2; ++r)
                 for (int c = 0; c < 3; ++c)
                     p.drawRect(QRectF(5.5 + c * 5, 13 + r * 4, 3, 2.5));
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(210, 40, 40));
             // These two overlapping rectangles form a red cross, standing up above the building's
             // roof at y 6.5.
             p.drawRect(QRectF(10.5, 1.5, 3, 9));
             p.drawRect(QRectF(7.5, 4.5, 9, 3));
         }},
        {QStringLiteral("Station"),
         [](QPainter& p) {
             p.setPen(outline(QColor(70, 80, 95)));
             p.setBrush(QColor(150, 160, 176));
             p.drawRect(QRectF(2.5, 8, 2, 12));
             p.drawRect(QRectF(19.5, 12, 2, 8));
             p.setBrush(QColor(250, 250, 252));
             p.drawRoundedRect(QRectF(4, 12.5, 16, 4), 1, 1);
             p.setBrush(QColor(120, 170, 230));
             p.drawRoundedRect(QRectF(10, 10, 10, 3), 1, 1);
             p.setBrush(QColor(255, 255, 255));
             p.drawEllipse(QPointF(7.5, 10.5), 2.5, 1.8);
         }},
        {QStringLiteral("Peso"), [](QPainter& p) { coin(p); }},
        {QStringLiteral("PesoCancelled"),
         [](QPainter& p) {
             coin(p);
             p.setPen(QPen(QColor(210, 40, 40), 2.4, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(5, 19), QPointF(19, 5));
         }},
        {QStringLiteral("TrashEmpty"),
         [](QPainter& p) {
             p.setPen(outline(QColor(80, 90, 105)));
             p.setBrush(QColor(190, 198, 210));
             QPainterPath bin;
             bin.moveTo(5.5, 7);
             bin.lineTo(7, 21.5);
             bin.lineTo(17, 21.5);
             bin.lineTo(18.5, 7);
             bin.closeSubpath();
             p.drawPath(bin);
             p.drawRoundedRect(QRectF(4, 4.5, 16, 2.5), 1, 1);
             p.drawRect(QRectF(10, 2.5, 4, 2));
             p.setPen(outline(QColor(120, 130, 145)));
             // Three vertical ribs run down the bin's front.
             for (const double x : {9.5, 12.0, 14.5})
                 p.drawLine(QPointF(x, 9.5), QPointF(x, 19.5));
         }},
    };
    return drawings;
}

} // namespace

// There is no cache here: each call renders all four sizes again.
QIcon toolbarIcon(int index) {
    const auto& drawings = toolbarDrawings();
    const auto it = drawings.constFind(index);
    return it == drawings.constEnd() ? QIcon() : render(*it);
}

// The tree is rebuilt with every station; each picture is drawn once.
QIcon treeIcon(const QString& key) {
    // The cache lives for the whole run. A key with no drawing is stored too, as a null icon, so
    // any key is looked up in the table and rendered at most once.
    static QHash<QString, QIcon> drawn;
    const auto found = drawn.constFind(key);
    if (found != drawn.constEnd())
        return *found;
    const auto& drawings = treeDrawings();
    const auto it = drawings.constFind(key);
    const QIcon icon = it == drawings.constEnd() ? QIcon() : render(*it);
    drawn.insert(key, icon);
    return icon;
}

// Renders anew on each call. Both states share the speaker shape; on adds two sound waves and off
// adds a red X to the speaker's right.
QIcon speechIcon(bool on) {
    return render([on](QPainter& p) {
        p.setPen(outline(QColor(50, 60, 80)));
        p.setBrush(QColor(90, 100, 125));
        QPainterPath speaker;
        speaker.moveTo(3, 9);
        speaker.lineTo(7, 9);
        speaker.lineTo(12, 4.5);
        speaker.lineTo(12, 19.5);
        speaker.lineTo(7, 15);
        speaker.lineTo(3, 15);
        speaker.closeSubpath();
        p.drawPath(speaker);
        p.setBrush(Qt::NoBrush);
        if (on) {
            p.setPen(QPen(QColor(40, 140, 220), 1.8, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arc angles in sixteenths of a degree. Starting at -50 × 16 with a span of
            // 100 × 16 gives arcs from -50° to +50°, opening to the right. Their squares are
            // centred at (13, 12) and (14, 12), with widths 8 and 14.
            p.drawArc(QRectF(9, 8, 8, 8), -50 * 16, 100 * 16);
            p.drawArc(QRectF(7, 5, 14, 14), -50 * 16, 100 * 16);
        } else {
            p.setPen(QPen(QColor(210, 40, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(15, 9), QPointF(21, 15));
            p.drawLine(QPointF(21, 9), QPointF(15, 15));
        }
    });
}

} // namespace board::icons
