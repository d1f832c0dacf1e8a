#pragma once

#include <QString>

// The patient checks a window applies before it lets the pharmacist charge, credit or dispense to a
// patient. Each answers one question with one database read; a missing row gives the result
// stated, a failed read reaches the caller (it never opens a gate).
namespace mdlMain {

// The unit-dose drug was already issued to the patient today.
bool IssuedUnitDose(const QString& patientId, const QString& drugCode);
// Billing allows charges after the bill was made (admission for a numeric id, else visit).
bool HasLateCharges(const QString& patientId);
// False only for a patient on cash basis only.
bool OkeyCharge(const QString& patientId);
// The admission is tagged under patients med (NULL is not).
bool IsPatientsMed(const QString& admissionNumber);
// The executive package of the admission, empty when none.
QString GetExecutivePackage(const QString& admissionNumber);
// The admission's bill was made today (workstation date).
bool IsBilledToday(const QString& admissionNumber);
// The admission is already cleared for discharge.
bool CheckClearance(const QString& admissionNumber);
// The out-patient visit is dated today.
bool IsOPDAdmittedToday(const QString& opdNumber);
// The charge account is an employee account (class "S").
bool IsEmployeeAccount(const QString& accountNumber);
// "account - company" of the admission's charge account; empty when it has none.
QString SearchAccount(const QString& admissionNumber);
// The requesting station of a posted slip; empty when unknown.
QString GetStationID(const QString& patientId, const QString& slipNumber);
// The patient id a slip was posted under; empty when the slip is not on the stock card.
QString GetStockCardIDNum(const QString& slipNumber);

// A patient id that reads as a number is an admission; any other is an out-patient visit.
bool IsAdmissionId(const QString& patientId);

namespace BillingGates {

// The bill is made when the patient component's billing date is a date other than 01/01/1900.
bool BillMade(const QString& billed);

// "<name> ( with Admission # <id> ) is for cash basis only. ..." (title "WARNING", critical icon).
QString CashBasisMessage(const QString& patientName, const QString& admissionNumber);
inline const QString kCashBasisTitle = QStringLiteral("WARNING");
// The request board's wording of a closed bill.
inline const QString kBoardBillClosedMessage =
    QStringLiteral("Ptient's bill has been closed.  Please verify with Billing section.");
// The windows' wording of a closed bill without late charges.
inline const QString kBillClosedMessage =
    QStringLiteral("Patient's bill has been closed.  Please verify with Billing section.");
inline const QString kAlreadyClearedMessage =
    QStringLiteral("The Patient is already cleared.  Please verify with Billing section.");
inline const QString kBillClosedTodayMessage =
    QStringLiteral("Patient's bill has been closed today.  Please verify with Billing section.");
inline const QString kBillClosedNoChargesMessage =
    QStringLiteral("Patient bill is closed.  You are not allowed to enter charges.");
// The title of the closed-bill and cleared messages.
inline const QString kMessageTitle = QStringLiteral("MESSAGE");

// The note the entry windows show when they take a patient tagged under patients med; it changes
// nothing else.
void ShowPatientsMedNote(const QString& admissionNumber);

} // namespace BillingGates
} // namespace mdlMain
