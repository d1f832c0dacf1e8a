#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace kit {

// Runs `work` on a thread of its own while the program waits in a progress dialog `label` that
// shows once the wait passes `showAfter` milliseconds and can be cancelled. The work touches no
// window and not the session's connection. True when it finished (a failure of it is thrown
// here); false when the user cancelled: the work then runs to its end unseen, keeping alive what
// it holds, and its result is not wanted.
bool waitWithProgress(QWidget* parent, const QString& label, std::function<void()> work,
                      int showAfter = 1000);

// Work done in `steps` steps on a thread of its own, as above, behind a progress dialog that moves
// on with each step and takes a Cancel between steps: the work calls `stepDone()` after each step,
// which answers false once the user has cancelled, and then stops. A write transaction of the
// work thus never waits on the dialog. Until the dialog shows the program takes no input, as
// while it works; after a Cancel it takes none until the work has stopped. Returns once the work
// has ended, cancelled or not (a failure of it is thrown here): true when it was not cancelled.
using StepWork = std::function<void(const std::function<bool()>& stepDone)>;
bool waitForSteps(QWidget* parent, const QString& label, int steps, const StepWork& work,
                  int showAfter = 1000);

} // namespace kit
