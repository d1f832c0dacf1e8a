#pragma once

// The lock-wait handler a test sets, and the quiet time before a wait is told, for as long as
// the guard lives: the ones before are set again when it goes.

#include "platform/db/Transaction.h"

#include <utility>

namespace support {

class LockWaitHandling {
public:
    // `quietMilliseconds` < 0: the quiet time stays as it is.
    explicit LockWaitHandling(db::LockWaitHandler handler, int quietMilliseconds = -1)
        : handler_(db::setLockWaitHandler(std::move(handler))),
          quiet_(quietMilliseconds < 0 ? -1 : db::setLockWaitQuietTime(quietMilliseconds)) {}
    ~LockWaitHandling() {
        db::setLockWaitHandler(handler_);
        if (quiet_ >= 0)
            db::setLockWaitQuietTime(quiet_);
    }
    LockWaitHandling(const LockWaitHandling&) = delete;
    LockWaitHandling& operator=(const LockWaitHandling&) = delete;

private:
    db::LockWaitHandler handler_;
    int quiet_;
};

} // namespace support
