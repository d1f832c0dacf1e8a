#pragma once

#include <QString>

namespace db {
class Connection;
}

// The numbers a posting writes under, taken from the hospital's numbering in the posting's
// transaction: one statement finds the first number no line holds and nobody took (from the
// series' counter, or from the number the window shows where that is not past it), records that
// this workstation took it and moves the counter past it. The server writes no line under a
// number the workstation's log-in did not take in the transaction that writes it.
namespace suite::numbers {

inline const QString kDispensingChargeSlip = QStringLiteral("DispensingChargeSlip");
inline const QString kCreditMemo = QStringLiteral("CreditMemo");
inline const QString kAdjustmentSlip = QStringLiteral("AdjustmentSlip");
inline const QString kCashInvoice = QStringLiteral("CashInvoice");
inline const QString kAssessment = QStringLiteral("Assessment");
inline const QString kOutsideMedicine = QStringLiteral("OutsideMedicine");
// A replacement takes the number of the receipt it takes back (`shown`), once.
inline const QString kReceipt = QStringLiteral("Receipt");

// The number taken, as its lines carry it ("00100643", "CM004130", "PH00001234", "PH15231").
QString take(db::Connection& connection, const QString& series, const QString& shown = {});
// Gives back a number this transaction took and wrote nothing under: the series is as it was.
void giveBack(db::Connection& connection, const QString& series, const QString& number);

} // namespace suite::numbers
