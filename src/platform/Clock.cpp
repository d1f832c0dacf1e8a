#include "platform/Clock.h"

#include <optional>

namespace platform::clock {
namespace {
std::optional<QDateTime> fixedNow;
qint64 serverOffset = 0;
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
}

void advance(qint64 seconds) {
    if (fixedNow)
        fixedNow = fixedNow->addSecs(seconds);
}

void reset() {
    fixedNow.reset();
    serverOffset = 0;
}

bool isFixed() {
    return fixedNow.has_value();
}

} // namespace platform::clock
