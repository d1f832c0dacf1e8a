#pragma once

// A test that waits for something outside its own thread (another thread, a process, the
// server) waits for a state, looking again and again, until a deadline that fits what it waits
// for: far past what it takes on a machine busy with other work, far short of a hang. Past it the
// test fails, naming what it waited for, and leaves no process of its own running. No test
// asserts how long anything took.

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QThread>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>

namespace support {

// A state of another thread, of the server or of a process (a session seen waiting, a lock let
// go, a window shown, a process seen started).
inline constexpr std::chrono::seconds kStateDeadline{60};
// A process to end once it was told to (a signal, its parent's word): it has only to let go.
inline constexpr std::chrono::seconds kEndDeadline{30};
// A program's whole run on a test hospital (pharmacy-db, a workstation of a test's own).
inline constexpr std::chrono::seconds kRunDeadline{180};

inline QString waitedInVain(std::chrono::milliseconds deadline, const QString& what) {
    return QStringLiteral("waited %1 s in vain for %2")
        .arg(double(deadline.count()) / 1000.0)
        .arg(what);
}

// How long a look at a state that tells no one when it changes (the server's catalogs, /proc)
// waits before it looks again. Only the deadline decides whether a wait failed.
inline constexpr std::chrono::milliseconds kLookAgain{20};

// Looks at `state` until it holds, at most `deadline`, calling `pause(kLookAgain)` between two
// looks: whether it held. When it did not, the test fails naming `what` it waited for.
inline bool lookUntil(const std::function<bool()>& state, const QString& what,
                      std::chrono::milliseconds deadline,
                      const std::function<void(std::chrono::milliseconds)>& pause) {
    const QDeadlineTimer timer(deadline);
    while (!state()) {
        if (timer.hasExpired()) {
            ADD_FAILURE() << waitedInVain(deadline, what).toStdString();
            return false;
        }
        pause(kLookAgain);
    }
    return true;
}

// Waits until `state` holds, at most `deadline`: whether it held. When it did not, the test fails
// naming `what` it waited for. For a state nothing can be waited on for: the server's catalogs
// or another process as /proc shows it.
inline bool waitUntil(const std::function<bool()>& state, const QString& what,
                      std::chrono::milliseconds deadline = kStateDeadline) {
    return lookUntil(state, what, deadline, [](std::chrono::milliseconds interval) {
        QThread::msleep(ulong(interval.count()));
    });
}

// Waits until another thread's `work` (std::future or std::shared_future) has ended or `state`
// holds, whichever comes first, at most `deadline`: whether `state` was seen holding while the
// work went on. Between two looks it waits on the work itself, so that its end is seen at once.
template <typename Future>
bool seenBeforeItEnds(const Future& work, const std::function<bool()>& state, const QString& what,
                      std::chrono::milliseconds deadline = kStateDeadline) {
    bool seen = false;
    lookUntil(
        [&] {
            if (work.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready)
                return true;
            seen = state();
            return seen;
        },
        what, deadline, [&](std::chrono::milliseconds interval) { work.wait_for(interval); });
    return seen;
}

// Waits for `future` (std::future or std::shared_future) at most `deadline`: whether it is ready.
// When it is not, the test fails naming `what` it waited for.
template <typename Future>
bool waitFor(const Future& future, const QString& what,
             std::chrono::milliseconds deadline = kStateDeadline) {
    if (future.wait_for(deadline) == std::future_status::ready)
        return true;
    ADD_FAILURE() << waitedInVain(deadline, what).toStdString();
    return false;
}

// Waits for `process` to end, at most `deadline`: whether it did. When it did not, the test fails
// naming `what` it waited for, and the process is killed (what it started itself goes with it
// where it asked the system so), so that nothing is left running behind the test.
inline bool waitForEnd(QProcess& process, const QString& what,
                       std::chrono::milliseconds deadline = kRunDeadline) {
    if (process.state() == QProcess::NotRunning || process.waitForFinished(int(deadline.count())))
        return true;
    ADD_FAILURE() << waitedInVain(deadline, what).toStdString();
    process.kill();
    process.waitForFinished(int(std::chrono::milliseconds(kEndDeadline).count()));
    return false;
}

} // namespace support
