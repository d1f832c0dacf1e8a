/*
 * Paints the splash window by hand: a diagonal teal gradient, two translucent rings, a
 * cross-and-capsule mark at the top right, the title and subtitle, a green rule and a faint
 * border. The constructor sets the frameless splash flags and fixes the size from the form. It
 * centres the window on the primary screen's free area and starts the bar at 0 of 21. Other code
 * steps pb and writes lblLoading through the public pointers.
 */
#include "core/frmSplash.h"

#include "ui_frmSplash.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {

// A capsule lying across a green cross: the pharmacy's mark on the splash.
void drawMark(QPainter& p, const QPointF& centre, qreal size) {
    // Each bar is 36% of the mark's size across; for size 80 that is 28.8 pixels.
    const qreal arm = size * 0.18;
    QPainterPath cross;
    cross.addRoundedRect(QRectF(centre.x() - arm, centre.y() - size / 2, 2 * arm, size), 4, 4);
    cross.addRoundedRect(QRectF(centre.x() - size / 2, centre.y() - arm, size, 2 * arm), 4, 4);
    // WindingFill and simplified() merge the two overlapping bars into one outline. Under the
    // default odd-even fill, the centre square where they cross would be left empty.
    cross.setFillRule(Qt::WindingFill);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2b, 0xb6, 0x73));
    p.drawPath(cross.simplified());

    p.save();
    // The capsule is centred 22% of the size down and to the right of the cross's centre and
    // tilted 35 degrees anticlockwise. save and restore keep that transform off later drawing.
    p.translate(centre + QPointF(size * 0.22, size * 0.22));
    p.rotate(-35);
    const QRectF capsule(-size * 0.36, -size * 0.12, size * 0.72, size * 0.24);
    QPainterPath body;
    body.addRoundedRect(capsule, size * 0.12, size * 0.12);
    p.setPen(QPen(QColor(0x0b, 0x3a, 0x4f), 2));
    p.setBrush(Qt::white);
    p.drawPath(body);
    QPainterPath half;
    // Only the right half is coloured. It is a rounded rect from x 0 to the capsule's right end,
    // and the added rect squares off its left corners so the colour meets the white half in a
    // straight seam.
    half.addRoundedRect(QRectF(0, capsule.top(), capsule.width() / 2, capsule.height()),
                        size * 0.12, size * 0.12);
    half.addRect(QRectF(0, capsule.top(), size * 0.12, capsule.height()));
    half.setFillRule(Qt::WindingFill);
    p.setBrush(QColor(0xf2, 0xb1, 0x34));
    p.drawPath(half.simplified());
    p.restore();
}

} // namespace

frmSplash::frmSplash(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::frmSplash>()) {
    ui->setupUi(this);
    lblLoading = ui->lblLoading;
    pb = ui->pb;
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(size());
    pb->setMinimum(0);
    pb->setMaximum(21);
    pb->setValue(0);
    // Without a primary screen the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frmSplash::~frmSplash() = default;

void frmSplash::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, width(), height());
    bg.setColorAt(0, QColor(0x0b, 0x4f, 0x6c));
    bg.setColorAt(1, QColor(0x14, 0x80, 0x8f));
    p.fillRect(rect(), bg);

    // Soft rings behind the mark.
    p.setPen(QPen(QColor(255, 255, 255, 22), 26));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(width() - 84, 96), 112, 112);
    p.drawEllipse(QPointF(width() - 84, 96), 56, 56);
    drawMark(p, QPointF(width() - 84, 96), 80);

    p.setPen(Qt::white);
    QFont title = font();
    title.setPointSizeF(21);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRectF(28, 58, width() - 160, 44), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Pharmacy Dispensing"));
    QFont sub = font();
    sub.setPointSizeF(10.5);
    p.setFont(sub);
    p.setPen(QColor(0xd6, 0xee, 0xf2));
    p.drawText(QRectF(30, 104, width() - 180, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Hospital Pharmacy Workstation"));

    p.setPen(QPen(QColor(0x2b, 0xb6, 0x73), 3));
    p.drawLine(QPointF(30, 138), QPointF(150, 138));

    p.setPen(QColor(255, 255, 255, 60));
    p.setBrush(Qt::NoBrush);
    // Shrinking by one pixel keeps the right and bottom border lines inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
