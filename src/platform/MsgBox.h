#pragma once

#include <QString>
#include <functional>

namespace platform {

// Buttons, icons and answers of message boxes, with the values the program's documents use.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
};

enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// The title of message boxes that carry none of their own.
QString applicationTitle();

// The width a window needs for a window manager's title bar to show `title` whole, beside the
// frame's icon and buttons. Message boxes are never narrower.
int titleBarWidth(const QString& title);

// One message box as shown: what tests see and answer.
struct MessageBoxCall {
    QString prompt;
    int buttons = 0; // buttons part of the style (0..5)
    int icon = 0;    // icon part of the style (16, 32, 48, 64 or 0)
    QString title;   // the title actually shown
};

// Shows a modal message box and returns the answer (vbOK, vbYes, ...).
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());

// Tests replace the real box with a responder that records the call and returns the answer.
using MsgBoxResponder = std::function<int(const MessageBoxCall&)>;
void setMsgBoxResponder(MsgBoxResponder responder);

} // namespace platform
