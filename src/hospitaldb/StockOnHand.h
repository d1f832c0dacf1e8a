#pragma once

#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

// The stock on hand follows the stock card: every line written to Inventory.tbInvStockCard moves
// Inventory.tbinvent.StockOnHand of its item at its location, in the same transaction, by one
// rule. docs/DATABASE.md, "Stock on hand", states it for the postings.
namespace hospitaldb {

// The values of a stock-card line the rule reads.
struct StockCardMove {
    QString item;        // ItemID
    QString location;    // LocationID
    double quantity = 0; // Quantity
    double amount = 0;   // Amount
    QVariant kind;       // TransactionKind: 2 return, 3 correction, NULL a charge
    QString creditFlag;  // CreditFlag: "C" a credit memo
};

// What the line does to the stock on hand: a return (credit memo) or a correction (adjustment
// slip) puts its quantity back, so does a charge line with a negative amount (what a receipt
// replacement takes back); any other line takes its quantity off.
double stockMovement(const StockCardMove& line);

// The rule's reading of a line as SQL conditions over the stock-card row named `alias` ("x"), for
// the reports, which sort the lines by what they are (never by their SummaryCode):
// - returned: a return under a credit memo (TransactionKind 2, or the credit flag "C");
// - corrected: a correction under an adjustment slip (TransactionKind 3) that is not a return;
// - comesBack: a line that puts its quantity back: those two, and any other line with a negative
//   amount (what a receipt replacement takes back).
// Every other line is an issue: it takes its quantity off.
struct StockCardLineKinds {
    QString returned;
    QString corrected;
    QString comesBack;
};
StockCardLineKinds stockCardLineKinds(const QString& alias);

// Moves the stock on hand of the line's item at the line's location by stockMovement, in one
// UPDATE that adds to the figure as it stands (two workstations posting the same item both
// count). An item not carried at that location has no figure to move.
void moveStockOnHand(db::Connection& connection, const StockCardMove& line);

} // namespace hospitaldb
