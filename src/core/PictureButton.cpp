/*
 * Watches the mouse events of two stacked labels, of which showTwin keeps exactly one visible. A
 * move on either emits hovered(). A left press on either, then a left release inside the label
 * that receives it, emits clicked(). The filter consumes these events, so they never reach the
 * labels or their parents.
 */
#include "core/PictureButton.h"

#include <QLabel>
#include <QMouseEvent>

PictureButton::PictureButton(QLabel* normal, QLabel* twin, const QPixmap& normalPicture,
                             const QPixmap& twinPicture, QObject* parent)
    : QObject(parent), normal_(normal), twin_(twin) {
    for (QLabel* label : {normal_, twin_}) {
        label->setMouseTracking(true);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    }
    normal_->setPixmap(normalPicture);
    twin_->setPixmap(twinPicture);
    // The twin lies exactly over its button.
    twin_->setGeometry(normal_->geometry());
    twin_->raise();
    // Every button starts on its normal picture.
    showTwin(false);
}

PictureButton* PictureButton::drawn(QLabel* normal, QLabel* twin, const QString& caption,
                                    dialogart::Glyph glyph, QColor accent, QObject* parent) {
    return new PictureButton(
        normal, twin, dialogart::buttonPicture(normal->size(), caption, glyph, accent, false),
        dialogart::buttonPicture(normal->size(), caption, glyph, accent, true), parent);
}

void PictureButton::showTwin(bool on) {
    twin_->setVisible(on);
    normal_->setVisible(!on);
}

bool PictureButton::twinShown() const {
    // isHidden() reads the explicit state, so the answer holds even before the dialog is shown.
    return !twin_->isHidden();
}

bool PictureButton::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
        emit hovered();
        // Consuming the move keeps it from reaching the dialog, whose own mouseMoveEvent would
        // clear the highlight.
        return true;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            pressed_ = watched;
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool click =
            mouse->button() == Qt::LeftButton && pressed_ &&
            static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint());
        // Cleared on every release, so a release without a press of its own never clicks.
        pressed_ = nullptr;
        if (click)
            emit clicked();
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
