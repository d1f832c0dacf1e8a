/*
 * Answers the program's message boxes during a test: while an instance lives, the platform sends
 * every box to respond, which records it, matches it to the first unused expectation and returns
 * that expectation's answer; verify reports expectations left unmet.
 */
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace support {
namespace {
// What a box nobody expected is answered with: the answer that abandons an action.
int cautiousAnswer(int buttons) {
    // The backing-out answer for each button set; OK-only boxes get OK.
    switch (buttons) {
    case platform::vbOKCancel:
    case platform::vbYesNoCancel:
    case platform::vbRetryCancel:
        return platform::vbCancel;
    case platform::vbYesNo:
        return platform::vbNo;
    case platform::vbAbortRetryIgnore:
        return platform::vbAbort;
    default:
        return platform::vbOK;
    }
}
} // namespace

ScriptedMessages::ScriptedMessages() {
    platform::setMsgBoxResponder(
        [this](const platform::MessageBoxCall& call) { return respond(call); });
}

ScriptedMessages::~ScriptedMessages() {
    platform::setMsgBoxResponder(nullptr);
}

ScriptedMessages& ScriptedMessages::expect(const QString& text, int answer, OnShow onShow) {
    expected_.append({text, answer, std::move(onShow)});
    return *this;
}

int ScriptedMessages::respond(const platform::MessageBoxCall& call) {
    shown_.append(call);
    // Expectations are searched in the order added and each is used once, so two with the same
    // text answer two successive boxes.
    for (auto& e : expected_) {
        if (!e.used && call.prompt.contains(e.text)) {
            e.used = true;
            if (e.onShow)
                e.onShow(call);
            return e.answer;
        }
    }
    ADD_FAILURE() << "Unexpected message box: \"" << call.prompt.toStdString() << "\" (title \""
                  << call.title.toStdString() << "\", icon " << call.icon << ")";
    return cautiousAnswer(call.buttons);
}

void ScriptedMessages::verify() {
    for (const auto& e : expected_)
        if (!e.used)
            ADD_FAILURE() << "Expected message box never shown: \"" << e.text.toStdString() << "\"";
    // Cleared so the same object can script a later part of the test.
    expected_.clear();
}

} // namespace support
