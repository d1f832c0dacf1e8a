/*
 * Keeps an optional frozen moment and a server offset in file-level state. Every reading goes
 * through now(), so freezing it also freezes serverNow and today.
 */
#include "platform/Clock.h"

#include <optional>
#include <utility>

namespace platform::clock {
namespace {
std::optional<QDateTime> fixedNow;
qint64 serverOffset = 0;
std::function<void()> observer;

void changed() {
    if (observer)
        observer();
}
} // namespace

QDateTime now() {
    return fixedNow ? *fixedNow : QDateTime::currentDateTime();
}

QDateTime serverNow() {
    return now().addSecs(serverOffset);
}

QDate today() {
    return now().date();
}

void setFixed(const QDateTime& moment, qint64 serverOffsetSeconds) {
    fixedNow = moment;
    serverOffset = serverOffsetSeconds;
    changed();
}

void advance(qint64 seconds) {
    if (fixedNow) {
        fixedNow = fixedNow->addSecs(seconds);
        changed();
    }
}

void reset() {
    // Only a reset that unfreezes the clock tells the observer; advancing an unfrozen clock does
    // nothing and tells no one.
    const bool wasFixed = fixedNow.has_value();
    fixedNow.reset();
    serverOffset = 0;
    if (wasFixed)
        changed();
}

bool isFixed() {
    return fixedNow.has_value();
}

std::function<void()> setObserver(std::function<void()> next) {
    return std::exchange(observer, std::move(next));
}

} // namespace platform::clock
