#pragma once

#include <QString>
#include <functional>

namespace platform {

// A print job, a message box or a window while a write transaction is open would keep every other
// workstation's posting waiting on a printer or a person. Each of them calls refuseUnderWriteLock
// first; while a transaction is open (db::writeTransactionOpen) it hands `what` to the handler set
// here. The program sets none; the tests set one that fails the test. Returns the handler before.
using WriteLockHandler = std::function<void(const QString& what)>;
WriteLockHandler setWriteLockHandler(WriteLockHandler handler);
void refuseUnderWriteLock(const QString& what);

} // namespace platform
