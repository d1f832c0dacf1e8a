#pragma once

#include "platform/MsgBox.h"

#include <QList>
#include <functional>

namespace support {

// Answers the program's message boxes for a test: each expected box is answered as told, every
// box is recorded, and a box nobody expected fails the test.
class ScriptedMessages {
public:
    using OnShow = std::function<void(const platform::MessageBoxCall&)>;

    ScriptedMessages();
    ~ScriptedMessages();
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    // The next box whose prompt contains `text` is answered with `answer`; `onShow` runs while
    // the box is up (to look at the windows behind it).
    ScriptedMessages& expect(const QString& text, int answer = platform::vbOK, OnShow onShow = {});

    const QList<platform::MessageBoxCall>& shown() const { return shown_; }
    // Fails the test for every expected box that was not shown; forgets the expectations.
    void verify();

private:
    struct Expectation {
        QString text;
        int answer;
        OnShow onShow;
        bool used = false;
    };
    int respond(const platform::MessageBoxCall& call);

    QList<Expectation> expected_;
    QList<platform::MessageBoxCall> shown_;
};

} // namespace support
