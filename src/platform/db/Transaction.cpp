/*
 * Each thread counts its open Transactions and keeps the first thing refused while any is open. A
 * commit throws while that refusal stands, and the refusal is forgotten only when the thread's
 * count falls back to zero. changeState turns a statement that changed the wrong number of rows
 * into an AppError.
 */
#include "platform/db/Transaction.h"

#include "platform/AppError.h"
#include "platform/db/Connection.h"

namespace db {
namespace {
// Per thread: a transaction another thread holds does not wait on what this one shows.
thread_local int openTransactions = 0;
// What was refused while this thread's transactions were open; empty: nothing.
thread_local QString refused;

// Only the last transaction of the thread to close clears the refusal, so one refused inside a
// savepoint still fails the outer commit.
void closed() {
    if (--openTransactions == 0)
        refused.clear();
}
} // namespace

bool writeTransactionOpen() {
    return openTransactions > 0;
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
    // Counted only after beginLevel returns: if it throws, the constructor never completes and no
    // destructor would undo the count.
    connection_.beginLevel();
    ++openTransactions;
}

Transaction::~Transaction() {
    if (open_) {
        closed();
        connection_.rollbackLevel();
    }
}

void Transaction::commit() {
    if (!open_)
        return;
    if (!refused.isEmpty()) {
        // Copied first because rollback() may close the last transaction and clear `refused`.
        const QString what = refused;
        rollback();
        throw platform::AppError(
            platform::AppError::kRefusedUnderWriteLock,
            QStringLiteral("The save was stopped at the %1, which may not come up while a save "
                           "is being written. Nothing was saved.")
                .arg(what),
            QStringLiteral("Transaction"));
    }
    // open_ is cleared only after commitLevel returns, so a commit that throws leaves the
    // transaction open for the destructor to roll back.
    connection_.commitLevel();
    open_ = false;
    closed();
}

void Transaction::rollback() {
    if (!open_)
        return;
    open_ = false;
    closed();
    connection_.rollbackLevel();
}

void refuseCommit(const QString& what) {
    if (openTransactions > 0 && refused.isEmpty())
        refused = what;
}

void changeState(Connection& connection, const QString& sql, const QVariantList& params, int rows,
                 const QString& message) {
    // For example, rows 3 with only 2 rows still in the named state throws.
    if (connection.execute(sql, params) != rows)
        throw rowsMovedOn(message);
}

platform::AppError rowsMovedOn(const QString& message) {
    return platform::AppError(platform::AppError::kAlreadyPosted, message,
                              QStringLiteral("Posting"));
}

} // namespace db
