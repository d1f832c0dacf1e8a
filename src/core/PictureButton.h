#pragma once

#include "core/DialogArt.h"

#include <QObject>
#include <QPixmap>

class QLabel;

// An image button made of two pictures of one size, as the picture dialogs use them: element 0
// the normal picture, element 1 its highlighted twin, laid exactly over it and hidden. Pointing
// at either element reports hovered(); a left click on either reports clicked().
class PictureButton : public QObject {
    Q_OBJECT
public:
    PictureButton(QLabel* normal, QLabel* twin, const QPixmap& normalPicture,
                  const QPixmap& twinPicture, QObject* parent = nullptr);
    // A button with the dialogs' drawn face of its caption and glyph, in the normal element's size.
    static PictureButton* drawn(QLabel* normal, QLabel* twin, const QString& caption,
                                dialogart::Glyph glyph, QColor accent, QObject* parent);

    // Shows the twin in place of the normal picture, or the normal picture again.
    void showTwin(bool on);
    bool twinShown() const;

    QLabel* normal() const { return normal_; }
    QLabel* twin() const { return twin_; }

signals:
    void hovered();
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* normal_;
    QLabel* twin_;
    QObject* pressed_ = nullptr;
};
