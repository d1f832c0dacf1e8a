#include "platform/WriteLockGuard.h"

#include "platform/db/Transaction.h"

#include <utility>

namespace platform {
namespace {
WriteLockHandler handler;
}

WriteLockHandler setWriteLockHandler(WriteLockHandler h) {
    return std::exchange(handler, std::move(h));
}

void refuseUnderWriteLock(const QString& what) {
    if (handler && db::writeTransactionOpen())
        handler(what);
}

} // namespace platform
