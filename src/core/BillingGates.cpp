/*
 * Implements the patient checks declared in BillingGates.h. Each check makes one read on the
 * session connection, either a stored procedure through call or a parameterised select through
 * open, and looks only at the first row. An empty result gives false or an empty string, except in
 * OkeyCharge, where no row means the charge is allowed. IssuedUnitDose and OkeyCharge run their
 * reads inside passOnFailure under a named source. IsBilledToday compares against the
 * workstation's clock, while the other day checks compare two columns the database returns.
 */
#include "core/BillingGates.h"

#include "core/Conversions.h"
#include "core/SharedDb.h"

#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Dates.h"

namespace mdlMain {
namespace {

// Two columns that hold the same day or moment; NULL matches nothing.
bool sameValue(const db::Recordset& rs, const QString& a, const QString& b) {
    // Both values are compared in their string form, so the two columns match only when they
    // render as the same text.
    const QVariant x = rs.field(a);
    const QVariant y = rs.field(b);
    if (x.isNull() || y.isNull())
        return false;
    return x.toString() == y.toString();
}

// Every check reaches the database through this one accessor, which returns the session
// connection.
db::Connection& connection() {
    return sessionConnection();
}

} // namespace

bool IsAdmissionId(const QString& patientId) {
    // isNumeric drops commas before it parses, so the explicit comma test is what keeps "1,234"
    // out. " 42 " counts as an admission, and "1,234" or "OP-7" counts as an out-patient visit.
    return conv::isNumeric(patientId.trimmed()) && !patientId.contains(QLatin1Char(','));
}

bool IssuedUnitDose(const QString& patientId, const QString& drugCode) {
    return passOnFailure(QStringLiteral("mdlMain.IssuedUnitDose"), [&] {
        const db::Recordset rs = connection().call(
            QStringLiteral("Inventory.dbo.Pharma_IssuedDate"), {patientId, drugCode});
        // The drug counts as issued today only when a row exists, both dates are present and they
        // render alike.
        return rs.recordCount() > 0 &&
               sameValue(rs, QStringLiteral("DateToday"), QStringLiteral("DateIssued"));
    });
}

bool HasLateCharges(const QString& patientId) {
    const QString id = patientId.trimmed();
    // Whether the id is an admission picks the table; the trimmed id is both the test and the
    // query parameter.
    const db::Recordset rs = connection().open(
        IsAdmissionId(id)
            ? QStringLiteral("select LateCharges from Patient_Data..tbPatient where IDNum = ? ")
            : QStringLiteral("select LateCharges from Patient_Data..tbOutPatient where IDNum = ?"),
        {id});
    // toFlag throws a type mismatch on non-numeric text other than true or false, so a malformed
    // LateCharges value raises instead of giving false.
    return rs.recordCount() > 0 && conv::toFlag(rs.field(QStringLiteral("latecharges")));
}

bool OkeyCharge(const QString& patientId) {
    return passOnFailure(QStringLiteral("mdlMain.OkeyCharge"), [&] {
        const db::Recordset rs =
            connection().call(QStringLiteral("Inventory.dbo.Pharma_OkeyCharge"), {patientId});
        // A missing row or a NULL OK column both allow the charge.
        if (rs.recordCount() == 0)
            return true;
        const QVariant ok = rs.field(QStringLiteral("OK"));
        if (ok.isNull())
            return true;
        const QString text = ok.toString().trimmed();
        // Only text that reads as the number zero refuses: "0" or "0.00" gives false, while "1" or
        // "N" gives true.
        return !(conv::isNumeric(text) && conv::numericValue(text) == 0);
    });
}

bool IsPatientsMed(const QString& admissionNumber) {
    const db::Recordset rs = connection().open(
        QStringLiteral("Select PatientsMed from Patient_Data..tbPatient2 Where IdNum = ?"),
        {admissionNumber});
    // A NULL PatientsMed counts as not tagged, because toFlag turns NULL into false.
    return rs.recordCount() > 0 && conv::toFlag(rs.field(QStringLiteral("PatientsMed")));
}

QString GetExecutivePackage(const QString& admissionNumber) {
    const db::Recordset rs = connection().call(
        QStringLiteral("Build_File..sp_Build_GetExecutivePackage"), {admissionNumber});
    return rs.recordCount() == 0 ? QString() : rs.text(QStringLiteral("Package"));
}

bool IsBilledToday(const QString& admissionNumber) {
    // Both dates are compared as mdy strings, so the time of day in BillingDate is ignored. A
    // value that fails to parse gives false.
    const QString today = db::mdy(platform::clock::today());
    const db::Recordset rs = connection().open(
        QStringLiteral("Select BillingDate From Patient_Data..tbPatient Where Idnum = ?"),
        {admissionNumber});
    if (rs.recordCount() == 0 || rs.field(QStringLiteral("billingdate")).isNull())
        return false;
    const QDate billed = db::parseDate(rs.field(QStringLiteral("billingdate")));
    return billed.isValid() && db::mdy(billed) == today;
}

bool CheckClearance(const QString& admissionNumber) {
    // The check reads no column: any returned row means the patient is cleared.
    return connection()
               .call(QStringLiteral("Inventory..Pharma_CheckClearance"), {admissionNumber})
               .recordCount() > 0;
}

bool IsOPDAdmittedToday(const QString& opdNumber) {
    const db::Recordset rs =
        connection().call(QStringLiteral("Inventory..Pharma_GetOpdAdmissionDate"), {opdNumber});
    return rs.recordCount() > 0 &&
           sameValue(rs, QStringLiteral("DateToday"), QStringLiteral("AdmDate"));
}

bool IsEmployeeAccount(const QString& accountNumber) {
    const db::Recordset rs = connection().open(
        QStringLiteral("Select Class from Build_File..tbCoCompany Where AccountNum = ?"),
        {accountNumber});
    // The class must equal "S" exactly.
    return rs.recordCount() > 0 && rs.text(QStringLiteral("Class")) == QLatin1String("S");
}

QString SearchAccount(const QString& admissionNumber) {
    const db::Recordset rs =
        connection().call(QStringLiteral("Radiology..spRadio_SearchAccount"), {admissionNumber});
    if (rs.recordCount() == 0)
        return {};
    // A missing account number or company name prints as blank.
    return rs.text(QStringLiteral("AccountNum")) + QStringLiteral(" - ") +
           rs.text(QStringLiteral("Company"));
}

QString GetStationID(const QString& patientId, const QString& slipNumber) {
    const db::Recordset rs =
        connection().call(QStringLiteral("Inventory..Pharma_GetStation"), {patientId, slipNumber});
    return rs.recordCount() == 0 ? QString() : rs.text(QStringLiteral("StationID"));
}

QString GetStockCardIDNum(const QString& slipNumber) {
    // At most one row comes back; with several matching rows, the first one read gives the id.
    const db::Recordset rs = connection().open(
        QStringLiteral("Select Idnum from Inventory..tbInvstockcard where refnum = ? LIMIT 1"),
        {slipNumber});
    return rs.recordCount() == 0 ? QString() : rs.text(QStringLiteral("IDNum"));
}

namespace BillingGates {

bool BillMade(const QString& billed) {
    // Text that fails to parse counts as no bill. So does 01/01/1900, which is taken here as the
    // empty billing date.
    const QDate date = db::parseDate(billed);
    return date.isValid() && date != QDate(1900, 1, 1);
}

// Only the text is built here; the caller shows it with kCashBasisTitle.
QString CashBasisMessage(const QString& patientName, const QString& admissionNumber) {
    return patientName + QStringLiteral(" ( with Admission # ") + admissionNumber +
           QStringLiteral(" ) ") +
           QStringLiteral("is for cash basis only. Please verify with the billing section.");
}

void ShowPatientsMedNote(const QString& admissionNumber) {
    // A failed read in IsPatientsMed reaches the caller, and no note is shown.
    if (IsPatientsMed(admissionNumber))
        platform::MsgBox(QStringLiteral("This patient is tagged under patients med."),
                         platform::vbInformation, QStringLiteral("Message"));
}

} // namespace BillingGates
} // namespace mdlMain
