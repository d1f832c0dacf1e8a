/*
 * Draws a wizard character in a shaped window and runs the show, hide, play, speak and balloon
 * requests sent to it strictly in order. Each request is first written to a bounded log, then
 * queued if a character is loaded. Show, Hide and balloon toggles take effect at once, while Play
 * and Speak set busy_ and arm the single-shot step_ timer, whose timeout resumes the queue through
 * finishCurrent. The repeating frames_ timer redraws through tick, and clock_, restarted as each
 * Play or Speak begins, drives the animation phases. Each redraw paints into an offscreen image,
 * takes the window mask from that image's alpha, and lets paintEvent composite the image over the
 * window colour.
 */
#include "platform/AgentCharacter.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <QtMath>

namespace platform {
namespace {

// The figure and balloon rectangles below are laid out inside this fixed window size.
constexpr int kWidth = 330;
constexpr int kHeight = 236;
constexpr int kAnnounceMs = 1600;
constexpr int kIdleMs = 2400;
// The fast rate is used while announcing or speaking, the slow one for idle motion.
constexpr int kFastFrameMs = 40;
constexpr int kSlowFrameMs = 120;
constexpr int kKeptRequests = 500;

// A five-pointed star around a centre.
QPainterPath star(QPointF centre, double outer, double inner) {
    QPainterPath path;
    // Ten vertices alternate outer and inner radii 36 degrees apart, starting straight up at -90
    // degrees; for example, i = 1 sits at -54 degrees on the inner radius.
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF p(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

int speakingTime(const QString& text) {
    // Allows 70 ms per character with a floor of 1.5 s: 10 characters give 700, raised to 1500 ms,
    // and 30 characters give 2100 ms.
    return std::max(1500, 70 * int(text.size()));
}

} // namespace

AgentCharacter::AgentCharacter(QWidget* parent) : QWidget(parent) {
    // Only a top-level character gets the frameless, tool, always-on-top flags; as a child it
    // stays inside its parent.
    if (!parent)
        setWindowFlags(Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    // No translucency: without a compositing desktop (a thin client, a plain X session) a
    // translucent window shows a rectangle wherever it paints nothing. The window's shape is what
    // it draws, and every pixel inside it is painted opaque.
    setAutoFillBackground(false);
    // Qt does not clear the widget before painting, so paintEvent must cover every pixel itself.
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QString());
    // step_ fires once to end the current Play or Speak, while frames_ repeats to drive redraws.
    step_.setSingleShot(true);
    connect(&step_, &QTimer::timeout, this, &AgentCharacter::finishCurrent);
    connect(&frames_, &QTimer::timeout, this, &AgentCharacter::tick);
    clock_.start();
    // The base hide is called directly, so nothing is queued or logged; refresh then builds the
    // first frame and mask.
    QWidget::hide();
    refresh();
}

QSize AgentCharacter::sizeHint() const {
    return {kWidth, kHeight};
}

bool AgentCharacter::load(const QString& characterName) {
    // Only this one name is accepted, in any letter case; on failure the previous name and log
    // stay untouched.
    if (characterName.compare(QLatin1String("merlin"), Qt::CaseInsensitive) != 0)
        return false;
    name_ = characterName.toLower();
    log_.clear();
    return true;
}

// At the cap the oldest entry is dropped, so the log never holds more than 500 requests.
void AgentCharacter::note(const QString& request) {
    // The character runs all day: only the latest requests are kept.
    if (log_.size() >= kKeptRequests)
        log_.removeFirst();
    log_ << request;
}

void AgentCharacter::enqueue(Request request, const QString& logText) {
    // Logging happens even when nothing is loaded, but the request itself is then dropped.
    note(logText);
    if (!isLoaded())
        return;
    queue_.enqueue(std::move(request));
    // While a Play or Speak is running the request waits, and finishCurrent picks it up later.
    if (!busy_)
        runNext();
}

void AgentCharacter::showCharacter() {
    enqueue({Request::Show, {}}, QStringLiteral("Show"));
}

void AgentCharacter::hideCharacter() {
    enqueue({Request::Hide, {}}, QStringLiteral("Hide"));
}

void AgentCharacter::play(const QString& animation) {
    enqueue({Request::Play, animation}, QStringLiteral("Play ") + animation);
}

void AgentCharacter::speak(const QString& text) {
    enqueue({Request::Speak, text}, QStringLiteral("Speak ") + text);
}

void AgentCharacter::setBalloonStyle(int style) {
    // The style applies at once, as a property of the character.
    note(QStringLiteral("Balloon style %1").arg(style));
    balloonStyle_ = style;
}

// Because this is queued, a balloon change waits behind any running Play or Speak.
void AgentCharacter::setBalloonVisible(bool visible) {
    enqueue({visible ? Request::BalloonOn : Request::BalloonOff, {}},
            visible ? QStringLiteral("Balloon shown") : QStringLiteral("Balloon hidden"));
}

void AgentCharacter::stopAll() {
    note(QStringLiteral("Stop all"));
    queue_.clear();
    // Stopping step_ keeps finishCurrent from firing for the cancelled request; shown_ and
    // balloon_ are kept, so a later BalloonOn brings back the last text.
    step_.stop();
    busy_ = false;
    speaking_ = false;
    animation_.clear();
    balloonVisible_ = false;
    refresh();
}

void AgentCharacter::runNext() {
    // Immediate requests are handled one after another; the loop returns on the first Play or
    // Speak and clears busy_ only once the queue is empty.
    while (!queue_.isEmpty()) {
        const Request r = queue_.dequeue();
        switch (r.kind) {
        case Request::Show:
            shown_ = true;
            QWidget::show();
            raise();
            // Slow frames keep the bob and blink moving while idle.
            frames_.start(kSlowFrameMs);
            break;
        case Request::Hide:
            shown_ = false;
            balloonVisible_ = false;
            animation_.clear();
            frames_.stop();
            QWidget::hide();
            break;
        case Request::BalloonOff:
            balloonVisible_ = false;
            refresh();
            break;
        case Request::BalloonOn:
            // The balloon appears only if an earlier Speak left text to show.
            balloonVisible_ = !balloon_.isEmpty();
            refresh();
            break;
        case Request::Play:
            busy_ = true;
            animation_ = r.text;
            // Restarting the clock puts the wand-raise phase at zero, so the arm reaches full
            // height 350 ms later.
            clock_.restart();
            // An announce gets 40 ms frames for 1600 ms; any other name gets 120 ms frames for
            // 2400 ms.
            frames_.start(r.text == QLatin1String("announce") ? kFastFrameMs : kSlowFrameMs);
            step_.start(r.text == QLatin1String("announce") ? kAnnounceMs : kIdleMs);
            refresh();
            return;
        case Request::Speak:
            busy_ = true;
            speaking_ = true;
            balloon_ = r.text;
            // The balloon stays up after the speech ends, until BalloonOff, Hide or stopAll.
            balloonVisible_ = true;
            clock_.restart();
            frames_.start(kFastFrameMs);
            step_.start(speakingTime(r.text));
            refresh();
            return;
        }
    }
    busy_ = false;
}

void AgentCharacter::finishCurrent() {
    speaking_ = false;
    // Only announce is cleared; another name stays in animation_ but draws no differently.
    if (animation_ == QLatin1String("announce"))
        animation_.clear();
    // Frames drop back to the slow rate only while shown, so a hidden character keeps its timer
    // stopped.
    if (shown_)
        frames_.start(kSlowFrameMs);
    runNext();
    refresh();
}

void AgentCharacter::tick() {
    if (isVisible())
        refresh();
}

void AgentCharacter::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // The balloon counts as a target only while it is visible.
    if (figureRect().contains(at) || (balloonVisible_ && balloonRect().contains(at)))
        emit doubleClicked();
}

QRect AgentCharacter::figureRect() const {
    // This is 148 by 188 at (180, 46), which leaves a 2 px margin at the right and bottom edges.
    return {kWidth - 150, kHeight - 190, 148, 188};
}

QRect AgentCharacter::balloonRect() const {
    return {4, 4, 210, 88};
}

// Draws the current frame and takes its shape: the window is where the frame has paint, so that
// nothing of it is left to a compositor to see through.
void AgentCharacter::refresh() {
    // A fresh transparent image each time means nothing of the previous frame remains.
    frame_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    frame_.fill(Qt::transparent);
    {
        QPainter p(&frame_);
        p.setRenderHint(QPainter::Antialiasing);
        // The balloon is painted first so the figure overlaps the end of its tail.
        if (balloonVisible_)
            paintBalloon(p);
        paintWizard(p);
    }
    QImage shape(frame_.size(), QImage::Format_ARGB32);
    for (int y = 0; y < frame_.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(frame_.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(shape.scanLine(y));
        for (int x = 0; x < frame_.width(); ++x)
            to[x] = qAlpha(from[x]) > 0 ? qRgba(0, 0, 0, 255) : qRgba(0, 0, 0, 0);
    }
    // Outside the mask the window is neither shown nor hit by the mouse.
    setMask(QBitmap::fromImage(shape.createAlphaMask()));
    update();
}

void AgentCharacter::paintEvent(QPaintEvent*) {
    // The frame over the window's own colour: its soft edges and the shadow blend with that, not
    // with whatever a desktop without compositing leaves behind.
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.drawImage(0, 0, frame_);
}

void AgentCharacter::paintBalloon(QPainter& p) const {
    const QRect b = balloonRect();
    QPainterPath path;
    path.addRoundedRect(QRectF(b), 12, 12);
    QPainterPath tail;
    // The base runs from (163, 89) to (189, 89) on the balloon's bottom edge and points at (226,
    // 104) near the wizard's head; the union makes one outline.
    tail.moveTo(b.right() - 50, b.bottom() - 2);
    tail.lineTo(figureRect().left() + 46, figureRect().top() + 58);
    tail.lineTo(b.right() - 24, b.bottom() - 2);
    tail.closeSubpath();
    path = path.united(tail);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(255, 255, 225));
    p.drawPath(path);
    QFont font = p.font();
    font.setPointSizeF(10.5);
    p.setFont(font);
    p.setPen(QColor(20, 20, 20));
    p.drawText(b.adjusted(12, 8, -12, -8), Qt::AlignCenter | Qt::TextWordWrap, balloon_);
}

void AgentCharacter::paintWizard(QPainter& p) const {
    // t counts seconds since clock_ last restarted; bob is a sine with a 2.4 s period and a 1.8 px
    // swing.
    const double t = clock_.elapsed() / 1000.0;
    const bool announcing = animation_ == QLatin1String("announce");
    const double bob = std::sin(t * 2 * M_PI / 2.4) * 1.8;

    p.save();
    // All coordinates below are relative to the figure rectangle's top-left corner.
    p.translate(figureRect().topLeft());

    // Shadow on the ground.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 55));
    // The shadow is drawn before the bob translation, so it stays on the ground while the body
    // moves.
    p.drawEllipse(QPointF(62, 178), 48, 5);

    p.translate(0, bob);

    // Robe.
    QPainterPath robe;
    robe.moveTo(40, 84);
    robe.cubicTo(24, 118, 14, 150, 8, 174);
    robe.quadTo(62, 184, 116, 174);
    robe.cubicTo(110, 150, 100, 118, 84, 84);
    robe.quadTo(62, 76, 40, 84);
    QLinearGradient robeFill(0, 80, 120, 180);
    robeFill.setColorAt(0, QColor(78, 96, 214));
    robeFill.setColorAt(1, QColor(28, 36, 112));
    p.setPen(QPen(QColor(20, 26, 77), 1.5));
    p.setBrush(robeFill);
    p.drawPath(robe);
    p.setPen(QPen(QColor(236, 196, 70), 2.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath hem;
    hem.moveTo(9, 171);
    hem.quadTo(62, 181, 115, 171);
    p.drawPath(hem);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 222, 100));
    for (const QPointF c : {QPointF(34, 134), QPointF(78, 152), QPointF(58, 118), QPointF(92, 128),
                            QPointF(26, 160), QPointF(52, 160)})
        p.drawPath(star(c, 4, 1.8));

    // Left arm, resting.
    QPainterPath sleeve;
    sleeve.moveTo(42, 88);
    sleeve.cubicTo(30, 100, 24, 116, 22, 128);
    sleeve.lineTo(38, 130);
    sleeve.cubicTo(40, 116, 46, 102, 52, 92);
    p.setPen(QPen(QColor(20, 26, 77), 1.2));
    p.setBrush(QColor(60, 76, 190));
    p.drawPath(sleeve);
    p.setBrush(QColor(242, 201, 160));
    p.setPen(QPen(QColor(190, 140, 100), 1));
    p.drawEllipse(QPointF(30, 132), 5.5, 5);

    // Right arm with the wand: raised while announcing.
    double raise = 0;
    if (announcing) {
        // The phase ramps from 0 to 1 over 350 ms, taking the angle from 68 degrees (down and
        // right) to -50 degrees (up).
        const double phase = std::min(1.0, clock_.elapsed() / 350.0);
        raise = phase;
    }
    const double angle = 68 - raise * 118; // degrees from the x axis
    p.save();
    // The arm rotates about the shoulder at (80, 90): the sleeve runs along x to 36, the wand from
    // 36 to 62, and the white tip from 58 to 63.
    p.translate(80, 90);
    p.rotate(angle);
    QPainterPath arm;
    arm.moveTo(0, -7);
    arm.lineTo(36, -5);
    arm.lineTo(36, 5);
    arm.lineTo(0, 8);
    arm.closeSubpath();
    p.setPen(QPen(QColor(20, 26, 77), 1.2));
    p.setBrush(QColor(60, 76, 190));
    p.drawPath(arm);
    p.setPen(QPen(QColor(110, 70, 35), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(36, 0), QPointF(62, 0));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(58, 0), QPointF(63, 0));
    p.setBrush(QColor(242, 201, 160));
    p.setPen(QPen(QColor(190, 140, 100), 1));
    p.drawEllipse(QPointF(38, 0), 5.5, 5);
    if (announcing && raise >= 1.0) {
        // Sparkles bursting from the wand's tip.
        const double s = std::fmod(t * 1.6, 1.0);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 7; ++i) {
            const double a = (i * 2 * M_PI / 7) + t;
            const double r = 6 + s * 20;
            const QColor colour = i % 2 ? QColor(255, 236, 120, int(255 * (1 - s)))
                                        : QColor(255, 255, 255, int(255 * (1 - s)));
            p.setBrush(colour);
            p.drawPath(star(QPointF(66 + r * std::cos(a), r * std::sin(a)), 4, 1.6));
        }
    }
    // This undoes only the arm rotation; the outer save still holds the bob translation.
    p.restore();

    // Head and beard.
    p.setPen(QPen(QColor(190, 140, 100), 1));
    p.setBrush(QColor(242, 201, 160));
    p.drawEllipse(QPointF(62, 62), 15, 16);
    QPainterPath beard;
    beard.moveTo(46, 64);
    beard.cubicTo(46, 84, 52, 100, 62, 116);
    beard.cubicTo(72, 100, 78, 84, 78, 64);
    beard.quadTo(70, 74, 62, 72);
    beard.quadTo(54, 74, 46, 64);
    p.setPen(QPen(QColor(196, 196, 204), 1));
    p.setBrush(QColor(246, 246, 250));
    p.drawPath(beard);
    // Mouth, moving while speaking.
    if (speaking_) {
        // The mouth height swings between 1.2 and 3.6 px with a period of about 0.22 s.
        const double open = 1.2 + 2.4 * std::fabs(std::sin(t * 14));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 40, 40));
        p.drawEllipse(QPointF(62, 76), 4, open);
    }
    // Moustache.
    p.setPen(QPen(QColor(200, 200, 206), 1));
    p.setBrush(QColor(250, 250, 252));
    QPainterPath moustache;
    moustache.moveTo(62, 69);
    moustache.cubicTo(56, 66, 50, 70, 47, 74);
    moustache.cubicTo(53, 73, 58, 73, 62, 72);
    moustache.cubicTo(66, 73, 71, 73, 77, 74);
    moustache.cubicTo(74, 70, 68, 66, 62, 69);
    p.drawPath(moustache);
    // Nose and eyes; a blink now and then.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(226, 170, 130));
    p.drawEllipse(QPointF(62, 64), 3.5, 3);
    // The eyes close for 0.14 s out of every 3.7 s.
    const bool blink = std::fmod(t, 3.7) < 0.14;
    p.setPen(QPen(QColor(40, 30, 30), 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(QColor(40, 30, 30));
    if (blink) {
        p.drawLine(QPointF(54, 58), QPointF(58, 58));
        p.drawLine(QPointF(66, 58), QPointF(70, 58));
    } else {
        p.drawEllipse(QPointF(56, 57.5), 1.6, 2);
        p.drawEllipse(QPointF(68, 57.5), 1.6, 2);
    }
    // These are the eyebrows, drawn above the eyes.
    p.setPen(QPen(QColor(236, 236, 240), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(52, 53), QPointF(59, 52));
    p.drawLine(QPointF(65, 52), QPointF(72, 53));

    // Hat.
    QPainterPath cone;
    cone.moveTo(40, 48);
    cone.quadTo(52, 22, 78, 4);
    cone.lineTo(90, 12);
    cone.quadTo(76, 24, 84, 48);
    cone.closeSubpath();
    QLinearGradient hatFill(40, 0, 90, 50);
    hatFill.setColorAt(0, QColor(96, 112, 228));
    hatFill.setColorAt(1, QColor(34, 44, 128));
    p.setPen(QPen(QColor(20, 26, 77), 1.5));
    p.setBrush(hatFill);
    p.drawPath(cone);
    p.setBrush(QColor(46, 58, 154));
    p.drawEllipse(QPointF(62, 48), 30, 6.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 222, 100));
    p.drawPath(star(QPointF(60, 33), 5.5, 2.4));
    QPainterPath moon;
    moon.addEllipse(QPointF(74, 20), 4.5, 4.5);
    QPainterPath bite;
    bite.addEllipse(QPointF(76.5, 18.5), 4, 4);
    // The crescent is a circle with an offset circle cut away.
    p.drawPath(moon.subtracted(bite));

    // The painter is left as the caller passed it, without the figure offset or bob.
    p.restore();
}

} // namespace platform
