#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QTextToSpeech;

namespace platform {

// One request made of the speech engine: what tests see instead of sound.
struct SpeechCall {
    enum Kind { SelectVoice, Speak, Stop };
    Kind kind = Speak;
    QString text;  // Speak: the words
    int voice = 0; // SelectVoice: the voice's number (1 the first)
};

// Spoken alerts through the desktop's text-to-speech engine. Silent where no engine or no sound
// output exists; the engine is made on first use, or earlier by prepare().
class Speech : public QObject {
    Q_OBJECT
public:
    explicit Speech(QObject* parent = nullptr);
    ~Speech() override;

    // Makes the engine now, so that the first alert does not wait for it.
    void prepare();
    // Chooses the engine's voice by number, 1 the first; a number beyond the voices keeps the
    // current one.
    void selectVoice(int number);
    void speak(const QString& text);
    void stop();

    // An engine and a sound output exist.
    bool isAvailable();

private:
    QTextToSpeech* engine();

    QTextToSpeech* engine_ = nullptr;
    bool tried_ = false;
};

// Tests: every request goes to the observer and no engine is made.
using SpeechObserver = std::function<void(const SpeechCall&)>;
void setSpeechObserver(SpeechObserver observer);

} // namespace platform
