#pragma once

#include <QDateTime>
#include <functional>

namespace platform::clock {

// "Now" for the workstation and for the database server. Both follow the system clock unless
// a test fixes them.
QDateTime now();
QDateTime serverNow();
QDate today();

// Tests: freeze both clocks at the given moment (serverNow() = moment + serverOffsetSeconds).
void setFixed(const QDateTime& moment, qint64 serverOffsetSeconds = 0);
void advance(qint64 seconds);
void reset();
// Whether a test has fixed the clocks.
bool isFixed();
// Tests: `observer` is called after each setFixed, advance and reset (empty: none), so that
// what keeps a clock elsewhere (a test server's hospital) may follow. Returns the one before.
std::function<void()> setObserver(std::function<void()> observer);

} // namespace platform::clock
