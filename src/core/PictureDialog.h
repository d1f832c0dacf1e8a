#pragma once

#include "core/DialogArt.h"

#include <QDialog>
#include <QList>
#include <functional>

class PictureButton;
class QLabel;

// A dialog drawn as one picture: no frame, caption or close box, a fixed size, centred on the
// screen and loaded at its first showing. Its image buttons show their highlighted twin while
// the mouse is on them and their normal picture again once the mouse is over the face. It closes
// only by its own answer.
class PictureDialog : public QDialog {
    Q_OBJECT
public:
    // Who hears the keys: the dialog's boxes, Tab moving between them, or the dialog itself, which
    // has no control that takes the focus and hears Tab like any other key.
    enum class Keys { ToControls, ToDialog };

public slots:
    // Only the dialog's own answer closes it: reject(), which QDialog's Esc and closing the
    // window ask for, does nothing.
    void reject() override {}

protected:
    PictureDialog(QWidget* parent, Keys keys);

    // Call once the form is set up: fixes the dialog's size, and runs `load` at its first showing
    // after centring it.
    void loadOnFirstShow(std::function<void()> load);
    // An image button drawn with its caption and glyph over the labels `normal` and `twin`;
    // a click reports the element clicked (1 when the twin was showing) to `click`.
    PictureButton* pictureButton(QLabel* normal, QLabel* twin, const QString& caption,
                                 dialogart::Glyph glyph, QColor accent,
                                 std::function<void(int index)> click);
    // Shows the twin of `lit` and the normal picture of every other button (of all, for none).
    void showTwinOf(const PictureButton* lit);

    bool focusNextPrevChild(bool next) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Keys keys_;
    QList<PictureButton*> buttons_;
};
