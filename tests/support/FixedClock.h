#pragma once

#include "platform/Clock.h"

namespace support {

// Freezes the workstation's and the server's clock for as long as it lives.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& moment, qint64 serverOffsetSeconds = 0) {
        platform::clock::setFixed(moment, serverOffsetSeconds);
    }
    ~FixedClock() { platform::clock::reset(); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    void advance(qint64 seconds) { platform::clock::advance(seconds); }
};

} // namespace support
