#include "hospitaldb/StockOnHand.h"

#include "hospitaldb/BaseModule.h"
#include "hospitaldb/Module.h"

#include "platform/db/Connection.h"
#include "platform/db/Registry.h"

namespace hospitaldb {

double stockMovement(const StockCardMove& line) {
    const int kind = line.kind.isNull() ? 0 : line.kind.toInt();
    const bool credit =
        line.creditFlag.trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
    const bool comesBack = credit || kind == 2 || kind == 3 || line.amount < 0;
    return comesBack ? line.quantity : -line.quantity;
}

StockCardLineKinds stockCardLineKinds(const QString& alias) {
    const QString returned = QStringLiteral("(coalesce(%1.TransactionKind, 0) = 2 OR "
                                            "upper(trim(coalesce(%1.CreditFlag, ''))) = 'C')")
                                 .arg(alias);
    return {returned,
            QStringLiteral("(coalesce(%1.TransactionKind, 0) = 3 AND NOT %2)").arg(alias, returned),
            QStringLiteral("(coalesce(%1.TransactionKind, 0) IN (2, 3) OR %1.Amount < 0 OR %2)")
                .arg(alias, returned)};
}

void moveStockOnHand(db::Connection& connection, const StockCardMove& line) {
    const double by = stockMovement(line);
    if (by == 0)
        return;
    connection.executeLater(
        QStringLiteral("UPDATE Inventory.tbinvent SET StockOnHand = StockOnHand + ? "
                       "WHERE ItemID = ? AND LocationID = ?"),
        {by, line.item.trimmed(), line.location.trimmed()});
}

namespace base {
namespace {

// Inventory.Inv_UpdateStockOnHand (@strItemID, @strLocationID, @monQuantity, @monAmount,
// @intTransactionKind, @strCreditFlag): the values of a line just written to the stock card.
db::Recordset updateStockOnHand(db::Connection& c, const QVariantList& a) {
    moveStockOnHand(c, {argKey(a, 0), argKey(a, 1), argNumber(a, 2).toDouble(),
                        argNumber(a, 3).toDouble(), argInteger(a, 4), argText(a, 5)});
    return db::Recordset();
}

} // namespace

void registerStockProcedures() {
    db::Registry::addProcedure(QStringLiteral("Inventory.Inv_UpdateStockOnHand"),
                               &updateStockOnHand);
}

} // namespace base
} // namespace hospitaldb
