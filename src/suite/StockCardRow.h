#pragma once

#include <QVariantList>

namespace db {
class Connection;
}

namespace suite {

// Writes one stock-card row from the 28 (or 31) positional values of a stock-card line; what the
// drug component's AppendStockCard does. A left-out position is an invalid QVariant.
void appendStockCardRow(db::Connection& connection, const QVariantList& values);

} // namespace suite
