#include "platform/db/Transaction.h"

#include "platform/AppError.h"
#include "platform/db/Connection.h"

namespace db {

Transaction::Transaction(Connection& connection) : connection_(connection) {
    connection_.beginLevel();
}

Transaction::~Transaction() {
    if (open_)
        connection_.rollbackLevel();
}

void Transaction::commit() {
    if (!open_)
        return;
    connection_.commitLevel();
    open_ = false;
}

void Transaction::rollback() {
    if (!open_)
        return;
    open_ = false;
    connection_.rollbackLevel();
}

void changeState(Connection& connection, const QString& sql, const QVariantList& params, int rows,
                 const QString& message) {
    if (connection.execute(sql, params) != rows)
        throw platform::AppError(platform::AppError::kAlreadyPosted, message,
                                 QStringLiteral("Posting"));
}

} // namespace db
