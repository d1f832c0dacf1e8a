#include "hospitaldb/StockOnHand.h"

#include "hospitaldb/BaseModule.h"
#include "hospitaldb/Module.h"

#include "platform/db/Connection.h"
#include "platform/db/Registry.h"

namespace hospitaldb {

double stockMovement(const StockCardMove& line) {
    // A NULL kind reads as 0, so a line with no TransactionKind counts as a charge unless its flag
    // or amount says otherwise.
    const int kind = line.kind.isNull() ? 0 : line.kind.toInt();
    const bool credit =
        line.creditFlag.trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
    // Example: quantity 5 with amount 120 and no kind or flag gives -5 (taken off); the same line
    // with amount -120 gives +5. An amount of 0 comes back only when the caller has found that it
    // takes back a paid line.
    const bool takenBack = line.amount < 0 || (line.amount == 0 && line.takesBackAPaidLine);
    const bool comesBack = credit || kind == 2 || kind == 3 || takenBack;
    return comesBack ? line.quantity : -line.quantity;
}

ReceiptTakeBack receiptTakeBack(const QString& alias) {
    // %1 is left for the row alias; a receipt's paid lines are the pharmacy's (RevenueID 'PH')
    // whose OR number is the row's RefNum, revoked ones ('R') excluded.
    const QString paidLines = QStringLiteral(
        "FROM Billing.tbCashCommunication paid_line WHERE paid_line.ORNumber = %1.RefNum AND "
        "paid_line.RevenueID = 'PH' AND coalesce(paid_line.RecordStatus, '') <> 'R'");
    const QString earlierLines =
        QStringLiteral("FROM Inventory.tbInvStockCard earlier_line WHERE earlier_line.RefNum = "
                       "%1.RefNum AND earlier_line.StockCardID < %1.StockCardID");
    // The item and the patient of the line `other` are the row's (the item's code trimmed, as
    // the replacement window writes it).
    const auto sameItemAndPatient = [&](const QString& other) {
        QStringList same;
        for (const char* c : {"ItemID", "IdNum", "HospNum"})
            same << QStringLiteral("lower(trim(coalesce(CAST(%1.%3 AS TEXT), ''))) = "
                                   "lower(trim(coalesce(CAST(%2.%3 AS TEXT), '')))")
                        .arg(other, alias, QLatin1String(c));
        return same.join(QStringLiteral(" AND "));
    };
    // Place: the count of earlier lines under the same RefNum is below the receipt's paid-line
    // count, so with 3 paid lines the first three lines (0, 1, 2 before them) qualify and the
    // fourth (3) does not. The second condition holds while more matching paid lines exist than
    // earlier equal lines have already taken back.
    return {QStringLiteral("((SELECT count(*) %1) < (SELECT count(*) %2))")
                .arg(QString(earlierLines).arg(alias), QString(paidLines).arg(alias)),
            QStringLiteral("((SELECT count(*) %1 AND %2 AND coalesce(paid_line.Quantity, 0) = "
                           "%3.Quantity AND coalesce(paid_line.Amount, 0) = -%3.Amount) > (SELECT "
                           "count(*) %4 AND %5 AND earlier_line.Quantity = %3.Quantity AND "
                           "earlier_line.Amount = %3.Amount))")
                .arg(QString(paidLines).arg(alias), sameItemAndPatient(QStringLiteral("paid_line")),
                     alias, QString(earlierLines).arg(alias),
                     sameItemAndPatient(QStringLiteral("earlier_line")))};
}

bool lastLineTakesBackAPaidLine(db::Connection& connection, const QString& reference) {
    // A blank reference has no receipt to look under, so no query is run.
    if (reference.trimmed().isEmpty())
        return false;
    const ReceiptTakeBack takeBack = receiptTakeBack(QStringLiteral("x"));
    return connection
               .open(QStringLiteral("SELECT count(*) FROM Inventory.tbInvStockCard x WHERE "
                                    "x.StockCardID = (SELECT max(l.StockCardID) FROM "
                                    "Inventory.tbInvStockCard l WHERE l.RefNum = ?) AND %1 AND %2")
                         .arg(takeBack.place, takeBack.paidLineLeft),
                     {reference})
               .value(0, 0)
               .toInt() > 0;
}

StockCardLineKinds stockCardLineKinds(const QString& alias) {
    const QString returned = QStringLiteral("(coalesce(%1.TransactionKind, 0) = 2 OR "
                                            "upper(trim(coalesce(%1.CreditFlag, ''))) = 'C')")
                                 .arg(alias);
    return {returned,
            QStringLiteral("(coalesce(%1.TransactionKind, 0) = 3 AND NOT %2)").arg(alias, returned),
            QStringLiteral("(coalesce(%1.TransactionKind, 0) IN (2, 3) OR %1.Amount < 0 OR %2 OR "
                           "(%1.Amount = 0 AND %3 AND %4))")
                .arg(alias, returned, receiptTakeBack(alias).place,
                     receiptTakeBack(alias).paidLineLeft)};
}

void moveStockOnHand(db::Connection& connection, const StockCardMove& line) {
    const double by = stockMovement(line);
    // A zero quantity moves nothing, so no UPDATE is sent.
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
// @intTransactionKind, @strCreditFlag[, @strRefNum]): the values of a line just written to the
// stock card. A line of amount 0 under its reference (given) is read by what it takes back of a
// receipt there: what a replacement takes back of an item sold for nothing puts it back.
db::Recordset updateStockOnHand(db::Connection& c, const QVariantList& a) {
    StockCardMove line{
        argKey(a, 0),     argKey(a, 1), argNumber(a, 2).toDouble(), argNumber(a, 3).toDouble(),
        argInteger(a, 4), argText(a, 5)};
    // Only a zero-amount line that would otherwise be taken off needs the lookup; returns,
    // corrections and signed amounts are settled by stockMovement alone.
    if (line.amount == 0 && stockMovement(line) < 0)
        line.takesBackAPaidLine = lastLineTakesBackAPaidLine(c, argKey(a, 6));
    moveStockOnHand(c, line);
    return db::Recordset();
}

} // namespace

void registerStockProcedures() {
    db::Registry::addProcedure(QStringLiteral("Inventory.Inv_UpdateStockOnHand"),
                               &updateStockOnHand);
}

} // namespace base
} // namespace hospitaldb
