#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace platform {

// An animated character that announces things in a word balloon: a small wizard drawn in code,
// shown frameless over its parent window. Requests (show, play, speak, balloon) queue up and run
// one after the other, as a character acts; stopAll() drops the ones not yet done.
class AgentCharacter : public QWidget {
    Q_OBJECT
public:
    explicit AgentCharacter(QWidget* parent = nullptr);

    // Loads a character by name; only the built-in "merlin" is known.
    bool load(const QString& characterName);
    QString characterName() const { return name_; }
    bool isLoaded() const { return !name_.isEmpty(); }

    void showCharacter();
    void hideCharacter();
    void stopAll();
    // "announce" raises the wand with sparkles; "idle1_1" breathes and blinks; any other name
    // plays a short idle.
    void play(const QString& animation);
    void speak(const QString& text);
    void setBalloonStyle(int style);
    void setBalloonVisible(bool visible);

    // The requests made since load or clearRequests() (the latest 500), in words ("Show", "Play
    // announce", "Speak You have ...", "Balloon style 1", "Balloon hidden", "Hide", "Stop all").
    const QStringList& requests() const { return log_; }
    void clearRequests() { log_.clear(); }
    // What the character does now.
    bool isShown() const { return shown_; }
    QString balloonText() const { return balloonVisible_ ? balloon_ : QString(); }
    QString animation() const { return animation_; }
    int pendingRequests() const { return int(queue_.size()); }

    QSize sizeHint() const override;

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Request {
        enum Kind { Show, Hide, Play, Speak, BalloonOff, BalloonOn } kind;
        QString text;
    };
    void note(const QString& request);
    void enqueue(Request request, const QString& logText);
    void runNext();
    void finishCurrent();
    void tick();
    void refresh();
    QRect figureRect() const;
    QRect balloonRect() const;
    void paintBalloon(QPainter& p) const;
    void paintWizard(QPainter& p) const;

    QString name_;
    QStringList log_;
    QQueue<Request> queue_;
    bool busy_ = false;
    bool shown_ = false;
    bool balloonVisible_ = false;
    int balloonStyle_ = 0;
    QString balloon_;
    QString animation_;
    bool speaking_ = false;
    QTimer step_;   // ends the current request
    QTimer frames_; // repaints while something moves
    QElapsedTimer clock_;
    QImage frame_; // what the window shows now; its shape is the window's
};

} // namespace platform
