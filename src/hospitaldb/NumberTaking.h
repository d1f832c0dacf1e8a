#pragma once

#include <QString>
#include <QStringList>

// The hospital's numbering: every number a workstation posts under (a charge slip, a credit memo,
// an adjustment slip, a cash slip, an assessment, a save of outside medicines, an out-patient
// visit, the receipt a replacement takes back) is taken by Pharma_TakeNumber(series, shown) in the
// posting's transaction. It locks the series' counter, finds the first number from the counter
// (or from `shown`, the number the window shows, where that is not past the counter) that no
// line holds and nobody took in a series whose numbers stand in the same column (the charge
// slips', cash slips' and receipts' RefNum), in one statement, records who took it
// (tbPharmaNumbersTaken: the log-in and its transaction on a server, and the column, whose key
// keeps two sessions from taking one number in it at once) and moves the counter past it. No
// workstation moves a counter itself; the server refuses a line under a number its log-in did not
// take in that transaction (WorkstationRules). Pharma_GiveBackNumber(series, number) gives back a
// number the transaction took and wrote nothing under, so that a posting that writes nothing leaves
// its series as it was. On a server they run with the owner's rights; the embedded engine runs
// stand-ins that do the same.
namespace hospitaldb::numbering {

// Three of the series, as the program names them (NumberTaking.cpp has them all).
inline const QString kCashInvoice = QStringLiteral("CashInvoice");
inline const QString kOutPatient = QStringLiteral("OutPatient");
inline const QString kReceipt = QStringLiteral("Receipt");

// The condition (SQL of a server's rules, over `number`) that the session's log-in took `number`
// of one of `series` in its current transaction.
QString takenHere(const QStringList& series, const QString& number);

// Whether the stock-card row `row` ("NEW", or a query's alias) is a return or a correction (SQL
// of a condition): TransactionKind 2 or 3, the credit flag "C", or a credit memo's or adjustment
// slip's number.
QString returnOrCorrection(const QString& row);

// What the server's rules refuse of a workstation's new line (WorkstationRules), per table
// (lower case): `refused`, a condition over the row NEW; `message`, format()'s text with
// `values` after it.
struct LineRule {
    QString table;
    QString refused;
    QString message;
    QString values;
};
// A line stands under a number its log-in took in the transaction that writes it: a charge, a
// cash sale's line or a replacement's under its slip, a return or correction under its credit
// memo or adjustment slip (and only on a slip the stock card already holds), a cash sale under its
// cash slip, an assessment's line under its assessment (or, a transcription note's, under one of
// the same admitted patient already there), outside medicines under their save's number, an
// out-patient visit under its number. Each refusal names the number (refusalText). A line written
// in a transaction that holds the hospital's write lock without this version's note
// (sessions::writeLockTakenItself) is refused whatever its number.
QList<LineRule> lineRules();

// The text of a refusal (SQL) of a workstation that writes under a number it did not take:
// `told`, format()'s text with `values` after it; but the program of an earlier version, which
// numbered its postings itself and took the hospital's write lock itself
// (sessions::writeLockTakenItself), is told that the hospital was upgraded and the workstation's
// program must be replaced, whatever number it wrote under.
QString refusalText(const QString& told, const QString& values);

// The record of the numbers taken (schema script), and the two functions on a server.
QString takenNumbersSchema();
QStringList serverFunctions();
// The stand-ins of the embedded engine.
void registerStandIns();

} // namespace hospitaldb::numbering
