/*
 * PictureDialog is a frameless QDialog whose pictureButton() creates PictureButtons and keeps them
 * in buttons_. Hovering a button shows its twin. A mouse move on the bare face reaches
 * mouseMoveEvent, which returns every button to its normal picture. A click hands the shown
 * element's index to the caller's callback.
 */
#include "core/PictureDialog.h"

#include "core/PictureButton.h"
#include "core/WindowKit.h"

PictureDialog::PictureDialog(QWidget* parent, Keys keys) : QDialog(parent), keys_(keys) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setMouseTracking(true);
    // In ToDialog mode, the dialog takes the focus itself so that it hears the keys.
    if (keys_ == Keys::ToDialog)
        setFocusPolicy(Qt::StrongFocus);
}

void PictureDialog::loadOnFirstShow(std::function<void()> load) {
    // The size is fixed as it stands at the call, so the form must be laid out first.
    setFixedSize(size());
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen, std::move(load));
}

PictureButton* PictureDialog::pictureButton(QLabel* normal, QLabel* twin, const QString& caption,
                                            dialogart::Glyph glyph, QColor accent,
                                            std::function<void(int index)> click) {
    PictureButton* button = PictureButton::drawn(normal, twin, caption, glyph, accent, this);
    buttons_ << button;
    connect(button, &PictureButton::hovered, this, [button] { button->showTwin(true); });
    connect(button, &PictureButton::clicked, this,
            [button, click = std::move(click)] { click(button->twinShown() ? 1 : 0); });
    return button;
}

void PictureDialog::showTwinOf(const PictureButton* lit) {
    for (PictureButton* button : buttons_)
        button->showTwin(button == lit);
}

bool PictureDialog::focusNextPrevChild(bool next) {
    // Returning false in ToDialog mode leaves Tab unhandled here, so it reaches the dialog's key
    // handling like any other key.
    return keys_ == Keys::ToControls && QDialog::focusNextPrevChild(next);
}

void PictureDialog::mouseMoveEvent(QMouseEvent* event) {
    showTwinOf(nullptr);
    QDialog::mouseMoveEvent(event);
}
