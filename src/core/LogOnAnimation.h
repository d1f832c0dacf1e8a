#pragma once

#include <QTimer>
#include <QWidget>

// The log-on window's small animation: a capsule turning in a soft halo. It plays while shown;
// a click on it is reported.
class LogOnAnimation : public QWidget {
    Q_OBJECT
public:
    explicit LogOnAnimation(QWidget* parent = nullptr);

    // One step of the animation (the timer's work).
    void tick();
    int frame() const { return frame_; }

    static constexpr int kFrames = 36;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer timer_;
    int frame_ = 0;
    bool pressed_ = false;
};
