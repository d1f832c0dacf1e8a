/*
 * Wraps QTextToSpeech so that alerts go through one engine made on demand, or become SpeechCall
 * records for a test's observer. While an observer is set, no engine is made. engine() tries to
 * make the engine once only; a try that fails through no sound output, no engine plugin or an
 * engine in its error state leaves later calls silent.
 */
#include "platform/Speech.h"

#include <QFileInfo>
#include <QTextToSpeech>
#include <QVoice>

namespace platform {
namespace {

SpeechObserver observer;

bool report(SpeechCall::Kind kind, const QString& text = {}, int voice = 0) {
    if (!observer)
        return false;
    observer(SpeechCall{kind, text, voice});
    return true;
}

// A sound server or a sound card: without either the engine would only report errors.
bool hasSoundOutput() {
    // Checked in order: a sound device folder, a PulseAudio server named in the environment, then
    // a PulseAudio or PipeWire socket in the user's runtime folder.
    if (QFileInfo::exists(QStringLiteral("/dev/snd")))
        return true;
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && (QFileInfo::exists(runtime + QStringLiteral("/pulse/native")) ||
                                  QFileInfo::exists(runtime + QStringLiteral("/pipewire-0")));
}

} // namespace

void setSpeechObserver(SpeechObserver o) {
    observer = std::move(o);
}

Speech::Speech(QObject* parent) : QObject(parent) {}

Speech::~Speech() = default;

QTextToSpeech* Speech::engine() {
    // tried_ keeps a failed try from being repeated on each alert.
    if (observer || tried_)
        return engine_;
    tried_ = true;
    if (!hasSoundOutput() || QTextToSpeech::availableEngines().isEmpty())
        return nullptr;
    engine_ = new QTextToSpeech(this);
    // An engine that starts in its error state is dropped, so isAvailable() reports false.
    if (engine_->state() == QTextToSpeech::Error) {
        delete engine_;
        engine_ = nullptr;
    }
    return engine_;
}

void Speech::prepare() {
    engine();
}

bool Speech::isAvailable() {
    return engine() != nullptr;
}

void Speech::selectVoice(int number) {
    if (report(SpeechCall::SelectVoice, {}, number))
        return;
    if (QTextToSpeech* e = engine()) {
        const QList<QVoice> voices = e->availableVoices();
        // Numbers count from 1: 1 picks voices[0], while 0, a negative number or one beyond the
        // count leaves the voice unchanged.
        if (number >= 1 && number <= voices.size())
            e->setVoice(voices.at(number - 1));
    }
}

void Speech::speak(const QString& text) {
    if (report(SpeechCall::Speak, text))
        return;
    if (QTextToSpeech* e = engine())
        e->say(text);
}

void Speech::stop() {
    if (report(SpeechCall::Stop))
        return;
    // Uses engine_ directly, so stopping never makes an engine.
    if (engine_)
        engine_->stop();
}

} // namespace platform
