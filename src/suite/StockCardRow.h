#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace db {
class Connection;
}

namespace suite {

// Writes one stock-card row from the 28 (31, 34) positional values of a stock-card line; what the
// drug component's AppendStockCard does. A left-out position is an invalid QVariant.
void appendStockCardRow(db::Connection& connection, const QVariantList& values);

// What a posting says when a station request it would issue or withdraw is no longer pending:
// another workstation posted or cancelled it first.
QString requestNoLongerPending(const QString& requestNumber);
// A request number as the request table keys it: whole numbers only; any other text is no
// request (NULL, which matches none).
QVariant requestKey(const QString& requestNumber);

} // namespace suite
