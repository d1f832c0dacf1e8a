#pragma once

// The engine behind a db::Connection. Only the database layer sees this header.

#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>

namespace db {

class Backend {
public:
    virtual ~Backend() = default;

    virtual Engine engine() const = 0;
    virtual void* nativeHandle() const = 0;
    virtual Recordset open(const QString& sql, const QVariantList& params) = 0;
    virtual int execute(const QString& sql, const QVariantList& params) = 0;
    // Keeps the statement to send with the next one (Connection::executeLater); false: it is not
    // kept, and is run at once by the caller.
    virtual bool executeLater(const QString&, const QVariantList&, int, const QString&) {
        return false;
    }
    virtual void executeScript(const QString& sql) = 0;
    virtual qint64 lastInsertRowId() = 0;
    virtual void setCommandTimeout(int seconds) = 0;

    // The outermost level takes the hospital's write lock, waiting up to the command time-out;
    // inner levels are savepoints.
    virtual void begin() = 0;
    // The same, waiting at most `milliseconds` for the lock (0: not at all): false when another
    // workstation held it all that time, and nothing is begun then.
    virtual bool tryBegin(int milliseconds) = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual void savepoint(const QString& name) = 0;
    virtual void release(const QString& name) = 0;
    virtual void rollbackTo(const QString& name) = 0;

    virtual void overrideFunction(const QString& name, const QVariant& value) = 0;
    virtual void installFunctions(Connection& connection) = 0;

    // Outside a transaction, before a statement: a server connection that was lost logs on again
    // (or throws that the server cannot be reached, and that nothing was saved where `next`, the
    // statement about to run, writes or is empty: a transaction begins). A file never goes away.
    virtual void reconnectIfLost(const QString& next) { Q_UNUSED(next); }

    // How a statement that writes outside a transaction takes the write lock for its own run,
    // where the engine needs it (the embedded engine): as a transaction takes it, so that a long
    // wait is told to the lock-wait handler too. Unset: begin().
    void setWriteLockTaker(std::function<void()> take) { takeWriteLock_ = std::move(take); }

    // Outside a transaction: who holds the hospital's write lock, as LockWait::holders() tells it
    // (none: not known).
    virtual QList<LockHolder> writeLockHolders() { return {}; }

    // What the open transaction saves, as its user knows it (Connection::nameTransaction): a
    // message that its commit may or may not have been kept names it. Forgotten when it ends.
    void nameSaving(const QString& what) {
        if (!saving_.contains(what))
            saving_ << what;
    }
    void forgetSaving() { saving_.clear(); }

    // The engine's own check of each database (Connection::checkIntegrity).
    virtual QList<IntegrityReport> checkIntegrity() = 0;
    // Inside the transaction that holds the write lock: copies every database into a file of its
    // own in `folder` (Connection::backupFolder).
    virtual void backupTo(const QString& folder) = 0;

protected:
    std::function<void()> takeWriteLock_;
    QStringList saving_;
};

// A statement of a transaction that waits on a lock another session holds, past the quiet time
// (at least kStatementQuietFloor milliseconds): told to the lock-wait handler as the write lock's
// wait is (setLockWaitHandler), with the same answers. The backend tells it; these are the
// connection layer's settings.
constexpr int kStatementQuietFloor = 100;
int lockWaitQuietMilliseconds();
bool lockWaitHandled();
bool tellLockWait(LockWait& wait);
// The save the user stopped while it waited on another workstation: nothing was saved.
platform::AppError saveCancelled();

std::unique_ptr<Backend> makeSqliteBackend(const QString& folder);
// Connection::whileFolderClosed.
bool whileSqliteFolderClosed(const QString& folder, const std::function<void()>& work);
std::unique_ptr<Backend> makePostgresBackend(const QString& url);
// The values the driver reads from a server's URL by itself (keyword: value, the password
// among them), without a service file or the environment; empty when it cannot read the URL.
QHash<QString, QString> postgresUrlFields(const QString& url);
// What the service an address names (?service=NAME, else PGSERVICE) says of the driver's
// setting `keyword`, read from the service files as the driver reads them (the user's, then the
// system's); nothing when it says nothing of it (ServiceFile.cpp).
std::optional<QString> serviceSetting(const QString& url, const QString& keyword);
// What is wrong with the way a server's URL reaches it (empty: nothing), see
// Connection::transportWarning.
QString postgresTransportWarning(const QString& url);

// Why an address that names several servers may not be logged on to: more than one of those it
// can reach takes writes (the hosts named, and what the hospital's IT person must do); empty when
// no more than one does, or it names one server (ServerHosts.cpp).
QString splitBrainProblem(const QString& url);

// The text of SQL as the database server reads it: its literals (quoted, E'...' with backslash
// escapes, dollar-quoted), quoted names, comments (nested, a line's ending at a line break or a
// carriage return) and names (every character outside ASCII a letter of one, "$" within one).
namespace sqltext {
// "?" placeholders outside literals and comments become "$1", "$2", ...; `count` gets how many. A
// blank keeps "$n" apart from a letter or digit beside it, which it would take in.
QString numberedPlaceholders(const QString& sql, int* count);
// The names written in a statement outside literals and comments, quoted ones too, keyed by the
// name the server gives them (ASCII letters in lower case unless quoted, cut to 63 bytes), so
// that a column the server names so gets back the spelling the program used.
QHash<QString, QString> spellings(const QString& sql);
// Calls of the named functions ("getdate", as the server spells the name) outside literals and
// comments that name no schema get `schema` in front: "Getdate()" becomes "public.Getdate()",
// "Getdate /* now */ ()" too.
QString qualifiedCalls(const QString& sql, const QSet<QString>& functions, const QString& schema);
} // namespace sqltext

} // namespace db
