#pragma once

#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace platform {

// A print job, a message box or a window while a write transaction is open would keep every other
// workstation's posting waiting on a printer or a person. Each of them asks refusedUnderWriteLock
// first and, while a transaction of its thread is open (db::writeTransactionOpen), is refused: the
// box answers as if closed without a button, the window as rejected, the print job fails. The
// posting, which went on without its user's word, is not kept: its commit rolls it back and
// throws an error that says so (db::refuseCommit), which the window shows once the lock is free.
//
// The refusal is also reported to the handler set here: the tests' and the benches' mains set one
// that fails the run. Without one it is an error in a debug build (the program stops, naming it)
// and is logged in a release build. Returns the handler before.
using WriteLockHandler = std::function<void(const QString& what)>;
WriteLockHandler setWriteLockHandler(WriteLockHandler handler);
// True when `what` is refused (and reported): the caller shows, asks or prints nothing.
bool refusedUnderWriteLock(const QString& what);

// A window that waits on another workstation alone, never on a person (the save's wait for a
// lock another workstation holds, whose Cancel ends the wait sooner), may show while this
// thread's transaction waits: it is neither refused nor reported.
void allowUnderWriteLock(QWidget& window);
bool allowedUnderWriteLock(const QObject& window);

// Reports a modal window that shows while a write transaction of the GUI thread is open, also one
// that does not go through showModal (a progress dialog): from then on, for the application's
// life. It cannot be kept from showing; it is reported as above, and the transaction's commit is
// refused all the same.
void watchModalWindows();

} // namespace platform
