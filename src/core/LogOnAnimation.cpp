/*
 * A translucent, clickable widget that animates a turning capsule and three circling tablets
 * inside a pulsing halo. A 70 ms timer advances frame_, wrapping at kFrames, and each paint
 * derives every motion from that one counter, so all parts stay in step and the cycle repeats
 * exactly. The timer runs only while the widget is shown. clicked() is emitted for a left press
 * followed by a left release inside the widget.
 */
#include "core/LogOnAnimation.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

LogOnAnimation::LogOnAnimation(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    timer_.setInterval(70);
    connect(&timer_, &QTimer::timeout, this, &LogOnAnimation::tick);
}

void LogOnAnimation::tick() {
    frame_ = (frame_ + 1) % kFrames;
    update();
}

void LogOnAnimation::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    timer_.start();
}

void LogOnAnimation::hideEvent(QHideEvent* event) {
    timer_.stop();
    QWidget::hideEvent(event);
}

void LogOnAnimation::mousePressEvent(QMouseEvent* event) {
    // Any press other than a left one clears pressed_, cancelling a click that was under way.
    pressed_ = event->button() == Qt::LeftButton;
}

void LogOnAnimation::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the widget cancels the click, and pressed_ is cleared either way.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit clicked();
}

void LogOnAnimation::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // The radius is half the shorter side less 2 pixels, which keeps the halo off the widget's
    // border.
    const qreal radius = qMin(width(), height()) / 2.0 - 2;
    // phase runs from 0 up to, but never reaching, 2π over one cycle of kFrames frames.
    const qreal phase = 2 * M_PI * frame_ / kFrames;

    // A halo that breathes.
    QRadialGradient halo(centre, radius);
    // As the sine swings from -1 to 1, glow moves between 70 and 110 alpha, and the centre adds 60
    // to it.
    const int glow = 70 + int(40 * (1 + qSin(phase)) / 2);
    halo.setColorAt(0, QColor(255, 255, 255, glow + 60));
    halo.setColorAt(0.7, QColor(190, 240, 225, glow));
    halo.setColorAt(1, QColor(190, 240, 225, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(centre, radius, radius);

    // Three small tablets circling.
    for (int i = 0; i < 3; ++i) {
        const qreal a = phase + i * 2 * M_PI / 3;
        // The tablets sit at 72% of the radius, 120 degrees apart, and turn with phase.
        const QPointF at = centre + QPointF(qCos(a), qSin(a)) * radius * 0.72;
        p.setBrush(QColor(255, 255, 255, 220));
        p.setPen(QPen(QColor(0x1b, 0x6f, 0x86), 1));
        p.drawEllipse(at, radius * 0.11, radius * 0.11);
    }

    // The capsule, turning.
    p.save();
    p.translate(centre);
    // The capsule makes exactly one full turn per cycle of kFrames frames.
    p.rotate(frame_ * 360.0 / kFrames);
    const qreal len = radius * 1.05, thick = radius * 0.42;
    const QRectF capsule(-len / 2, -thick / 2, len, thick);
    QPainterPath body;
    body.addRoundedRect(capsule, thick / 2, thick / 2);
    p.setPen(QPen(QColor(0x0b, 0x3a, 0x4f), 1.5));
    p.setBrush(Qt::white);
    p.drawPath(body);
    QPainterPath half;
    // The coloured right half is a rounded rectangle from the centre outward, plus a
    // square-cornered piece at the join, so the seam at the centre is straight. Winding fill and
    // simplified() merge the two pieces.
    half.addRoundedRect(QRectF(0, capsule.top(), len / 2, thick), thick / 2, thick / 2);
    half.addRect(QRectF(0, capsule.top(), thick / 2, thick));
    half.setFillRule(Qt::WindingFill);
    p.setBrush(QColor(0xf2, 0xb1, 0x34));
    p.drawPath(half.simplified());
    p.setPen(QPen(QColor(255, 255, 255, 170), 2, Qt::SolidLine, Qt::RoundCap));
    // The highlight stroke lies on the left half, above the axis, so it turns with the capsule.
    p.drawLine(QPointF(-len * 0.32, -thick * 0.18), QPointF(-len * 0.12, -thick * 0.18));
    p.restore();
}
