#pragma once

#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace kit {

// Runs `work` on a thread of its own while the program waits in a progress dialog `label` that
// shows once the wait passes `showAfter` milliseconds and can be cancelled. The work touches no
// window and not the session's connection. True when it finished (a failure of it is thrown
// here); false when the user cancelled: the work then runs to its end unseen, keeping alive what
// it holds, and its result is not wanted.
bool waitWithProgress(QWidget* parent, const QString& label, std::function<void()> work,
                      int showAfter = 1000);

// Work done here in steps: a progress dialog `label` shows once the wait passes `showAfter`
// milliseconds, moves on with each step and takes a Cancel between steps.
class StepProgress {
public:
    StepProgress(QWidget* parent, const QString& label, int steps, int showAfter = 1000);
    ~StepProgress();
    // The step before is done: false when the user cancelled meanwhile.
    bool next();

private:
    std::unique_ptr<QProgressDialog> dialog_;
};

} // namespace kit
