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
    // Whether the line takes back a paid line of the receipt it stands under, at its place
    // (receiptTakeBack): a line of amount 0 that does takes back an item sold for nothing.
    bool takesBackAPaidLine = false;
};

// What the line does to the stock on hand: a return (credit memo) or a correction (adjustment
// slip) puts its quantity back, so does what a receipt's replacement takes back (a line with a
// negative amount, or one of amount 0 that takes back a paid line); any other line takes its
// quantity off.
double stockMovement(const StockCardMove& line);

// What a receipt's replacement takes back, as SQL conditions over the stock-card row `alias`.
// The replacement writes under the receipt's OR number first one line for each paid line of the
// receipt, taking it back (its item, its quantity, the negative of its amount, its patient), then
// its new items (ReplacementOR.rpt reads them so too):
// - place: the line stands where the replacement takes the receipt back: under the OR number of a
//   paid receipt of the pharmacy, before as many lines as the receipt holds paid lines (its lines
//   not revoked);
// - paidLineLeft: it takes back a paid line of the receipt that no line before it under the
//   receipt took back, with its item, its quantity, the negative of its amount and its patient
//   (IdNum and HospNum), as the replacement window shows and writes them.
// A take-back is known by its amount below 0; one of an item sold for nothing (amount 0) by its
// place and the paid line it takes back.
struct ReceiptTakeBack {
    QString place;
    QString paidLineLeft;
};
ReceiptTakeBack receiptTakeBack(const QString& alias);

// Whether the last line written under `reference` takes back a paid line at its place (a line
// just written, its transaction's statements sent first).
bool lastLineTakesBackAPaidLine(db::Connection& connection, const QString& reference);

// The rule's reading of a line as SQL conditions over the stock-card row named `alias` ("x"), for
// the reports, which sort the lines by what they are (never by their SummaryCode):
// - returned: a return under a credit memo (TransactionKind 2, or the credit flag "C");
// - corrected: a correction under an adjustment slip (TransactionKind 3) that is not a return;
// - comesBack: a line that puts its quantity back: those two, and what a receipt's replacement
//   takes back (any other line with a negative amount, or one of amount 0 that takes back a paid
//   line of its receipt at its place).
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
