#pragma once

#include <QWidget>

class QToolButton;

namespace platform {

// An up-down spinner standing beside a text box: two small arrow buttons, one above the other,
// that report their clicks and leave the text to their owner. It never takes the focus, so the
// text box keeps it while the arrows are clicked; holding an arrow repeats its click.
class UpDownControl : public QWidget {
    Q_OBJECT
public:
    explicit UpDownControl(QWidget* parent = nullptr);

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

signals:
    void UpClick();
    void DownClick();

private:
    QToolButton* up_;
    QToolButton* down_;
};

} // namespace platform
