#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

namespace platform {
class AppError;
}

namespace db {

class Connection;

// A scoped write transaction. The outermost one takes the hospital's write lock at once, so two
// workstations never read the same number of a series and both advance it; the database files
// join it as it writes them, and a commit syncs only those. An inner one is a savepoint. Commit
// explicitly; destroyed uncommitted, it rolls back. A commit after refuseCommit rolls back instead
// and throws.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();

private:
    Connection& connection_;
    bool open_ = true;
};

// Runs a statement that moves rows from one state to the next inside a posting (a request from
// pending to issued, an assessment from unpaid to paid); its WHERE names the state the rows must
// be in. It must change `rows` rows: fewer means another workstation moved them on first, and
// AppError kAlreadyPosted is thrown with `message`, so that the posting rolls back whole.
void changeState(Connection& connection, const QString& sql, const QVariantList& params, int rows,
                 const QString& message);
// The failure changeState throws: another workstation moved the rows on first.
platform::AppError rowsMovedOn(const QString& message);

// One session that holds what a wait is for: its server log-in, and the log-in, the host it logged
// on from and since when, as the user is told ("ws1 from WS1 at 10.0.0.7, since 10:42:13").
struct LockHolder {
    QString logIn;
    QString described;
};

// A transaction waiting for the hospital's write lock while another workstation holds it, or (on
// a server) a statement of a transaction waiting on a row or table another session holds.
class LockWait {
public:
    virtual ~LockWait() = default;
    // Waits at most `milliseconds` more for the lock: true once it is taken (the transaction has
    // then begun, or the statement has gone through or failed). Once the connection's command
    // time-out has passed since the transaction asked for the write lock, throws AppError with
    // SQLSTATE 55P03 (a statement's wait ends in its own failure, thrown when it is read).
    virtual bool take(int milliseconds) = 0;
    // Who holds what the wait is for: each holder's server log-in and how it is shown; none when
    // that cannot be told (a data folder has no log-ins). Asked again while the wait lasts: the
    // holder may change.
    virtual QList<LockHolder> holders() { return {}; }
    // The same as it may be shown, the holders apart by "; " ("ws1 from WS1 at 10.0.0.7, since
    // 10:42:13"); empty when it cannot be told.
    QString holder();
    // What the wait is for: what another session holds (the write lock, a row, a table), the
    // standby server's confirmation of a commit, or (on a server, after the connection was lost
    // as a commit went out) the hospital's server taking saves again, to be asked whether it kept
    // the commit.
    enum class Cause { Lock, Standby, ServerBack };
    virtual Cause cause() const { return Cause::Lock; }
    // What the user is told while it waits; empty: that another workstation is saving. (A wait
    // for the standby server or for the server to be back says so.)
    virtual QString waitingText() const { return {}; }
    // The user stops waiting. Returns what he must still be told before the window closes, when
    // stopping did not stop what waited (a commit the server has kept already); empty when it is
    // stopped as a cancelled wait is.
    virtual QString stop() { return {}; }
};
// Whom a transaction tells that it waits: called, on the thread that asked, when the lock was not
// granted within the quiet time. Returns true once wait.take() took the lock (or to wait on in
// silence), false when the user chose not to wait: the transaction then fails with AppError
// kSaveCancelled, and nothing is begun (a statement's wait: the statement is cancelled and the
// transaction, failed, is rolled back by its owner). Without a handler a transaction waits in
// silence up to the command time-out. Returns the handler before.
using LockWaitHandler = std::function<bool(LockWait& wait)>;
LockWaitHandler setLockWaitHandler(LockWaitHandler handler);
// True while the handler is told of a wait of this thread's (its window up, the event loop
// running): the connection that waits may not be used meanwhile, so what would use it (a timer's
// tick) waits for the next time.
bool lockWaitShowing();
// How long a transaction waits for the lock before it tells (milliseconds; 3000 unless set).
// Returns the time before.
int setLockWaitQuietTime(int milliseconds);

// True from the moment a Transaction of this thread is made until it commits or rolls back,
// whether or not it has taken the write lock yet: nothing may print or wait on a person then.
// A transaction of another thread (a rebuild running behind a progress dialog) does not count:
// it does not wait for what this thread shows.
bool writeTransactionOpen();

// Something was refused while a transaction of this thread was open (a message box, a window or a
// print: platform/WriteLockGuard.h): what the posting went on with was not what its user would
// have said, so it may not stand. From now until no transaction of the thread is open, a commit
// rolls its transaction back and throws AppError kRefusedUnderWriteLock, naming `what`, with
// "Nothing was saved."; the window that posted shows it once the lock is released.
void refuseCommit(const QString& what);

} // namespace db
