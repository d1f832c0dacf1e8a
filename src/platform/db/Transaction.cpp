#include "platform/db/Transaction.h"

#include "platform/AppError.h"
#include "platform/db/Connection.h"

namespace db {
namespace {
// Per thread: a transaction another thread holds does not wait on what this one shows.
thread_local int openTransactions = 0;
} // namespace

bool writeTransactionOpen() {
    return openTransactions > 0;
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
    connection_.beginLevel();
    ++openTransactions;
}

Transaction::~Transaction() {
    if (open_) {
        --openTransactions;
        connection_.rollbackLevel();
    }
}

void Transaction::commit() {
    if (!open_)
        return;
    connection_.commitLevel();
    open_ = false;
    --openTransactions;
}

void Transaction::rollback() {
    if (!open_)
        return;
    open_ = false;
    --openTransactions;
    connection_.rollbackLevel();
}

void changeState(Connection& connection, const QString& sql, const QVariantList& params, int rows,
                 const QString& message) {
    if (connection.execute(sql, params) != rows)
        throw platform::AppError(platform::AppError::kAlreadyPosted, message,
                                 QStringLiteral("Posting"));
}

} // namespace db
