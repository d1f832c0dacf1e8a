#include "hospitaldb/DischargeModule.h"

#include "platform/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Dates.h"
#include "platform/db/Registry.h"
#include "platform/db/Transaction.h"

#include <optional>

namespace hospitaldb {
namespace {

using db::Connection;
using db::Recordset;

// What Inventory.Pharma_ClearPatientForDischarge answers in its column Result.
enum class ClearanceResult : int {
    Cleared = 0,        // the clearance is recorded
    WithPending = 1,    // the patient has requests still pending (their number in Total)
    AlreadyCleared = 2, // the department cleared the patient before
    NoNotice = 3,       // the patient has no discharge notice
};

// The department a call names; the pharmacy when it names none.
QString department(const QVariantList& a, int index) {
    const QString id = argKey(a, index);
    return id.isEmpty() ? QStringLiteral("PH") : id;
}

// The requests of an admission to a department that are still pending.
const QString kPendingRequests =
    QStringLiteral(" FROM Station.tbnursecommunicationfile r WHERE r.IdNum = ? AND r.RevenueID = ? "
                   "AND r.RecordStatus = 'P'");

// Inventory..Pharma_LoadDischargeNotice (department): the admitted patients with a discharge
// notice, oldest notice first, with the department's clearance (ClearDate NULL while none).
Recordset loadDischargeNotice(Connection& c, const QVariantList& a) {
    return c.open(
        QStringLiteral(
            "SELECT coalesce(m.LastName, '') || ', ' || coalesce(m.FirstName, '') || CASE WHEN "
            "coalesce(m.MiddleName, '') = '' THEN '' ELSE ' ' || substr(m.MiddleName, 1, 1) || "
            "'.' END AS PatientName, p.RoomID, n.IDNum, n.DischargeNurse, n.NoticeDate, "
            "k.ClearDate "
            "FROM Station.tbDischargeNotice n JOIN Patient_Data.tbPatient p ON p.IDNum = n.IDNum "
            "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
            "LEFT JOIN Billing.tbClearance k ON k.IDNum = n.IDNum AND k.RevenueID = ? "
            "WHERE p.DischargeDate IS NULL ORDER BY coalesce(n.NoticeDate, ''), n.IDNum"),
        {department(a, 0)});
}

// Inventory..Pharma_CheckWithPending (admission, department): one row, Total the number of the
// admission's requests to the department still pending.
Recordset checkWithPending(Connection& c, const QVariantList& a) {
    return c.open(QStringLiteral("SELECT count(*) AS Total") + kPendingRequests,
                  {argKey(a, 0), department(a, 1)});
}

// Inventory..Pharma_LoadDischargeNoticePatient (admission, department): the patient's notice
// with the department's clearance; no row when the admission has no notice. Who cleared
// (`UserID`) is named as the clearance window names the one about to clear, "(code) name".
Recordset loadDischargeNoticePatient(Connection& c, const QVariantList& a) {
    return c.open(
        QStringLiteral(
            "SELECT m.LastName, m.FirstName, m.MiddleName, p.HospNum, n.IDNum, p.AdmDate, "
            "CASE WHEN d.DoctorID IS NULL THEN '' ELSE 'DR. ' || coalesce(d.LastName, '') || "
            "', ' || coalesce(d.FirstName, '') END AS Doctor, p.RoomID, n.NoticeDate, "
            "n.OrderedDate, n.DischargeNurse, n.Remarks, CASE WHEN k.UserID IS NULL THEN NULL "
            "ELSE rtrim('(' || k.UserID || ') ' || coalesce((SELECT min(w.Name) FROM "
            "PASSWORD.tbpasswordmain w WHERE w.EmployeeID = k.UserID), '')) END AS UserID, "
            "k.ClearDate, k.ClearRemarks "
            "FROM Station.tbDischargeNotice n "
            "LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = n.IDNum "
            "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
            "LEFT JOIN Build_File.tbcodoctor d ON d.DoctorID = p.DoctorID "
            "LEFT JOIN Billing.tbClearance k ON k.IDNum = n.IDNum AND k.RevenueID = ? "
            "WHERE n.IDNum = ?"),
        {department(a, 1), argKey(a, 0)});
}

Recordset clearanceAnswer(ClearanceResult result, int pending = 0) {
    return Recordset({QStringLiteral("Result"), QStringLiteral("Total")}, {{int(result), pending}});
}

// Inventory..Pharma_ClearPatientForDischarge (admission, department, employee, remarks): records
// the department's clearance of a noticed patient without pending requests, once. The checks and
// the record are one statement under the write lock, so a request or a clearance that another
// workstation makes meanwhile is seen; the clearanceAnswer says which check refused.
Recordset clearPatientForDischarge(Connection& c, const QVariantList& a) {
    const QString id = argKey(a, 0);
    const QString revenue = department(a, 1);
    std::optional<db::Transaction> own;
    if (!c.inTransaction())
        own.emplace(c);
    const int recorded = c.execute(
        QStringLiteral("INSERT INTO Billing.tbClearance (IDNum, RevenueID, UserID, ClearDate, "
                       "ClearRemarks) SELECT n.IDNum, ?, ?, ?, ? FROM Station.tbDischargeNotice "
                       "n WHERE n.IDNum = ? AND NOT EXISTS (SELECT 1") +
            kPendingRequests + QStringLiteral(") ON CONFLICT DO NOTHING"),
        {revenue, argKey(a, 2), db::isoDateTime(platform::clock::serverNow()), argText(a, 3), id,
         id, revenue});
    if (recorded > 0) {
        if (own)
            own->commit();
        return clearanceAnswer(ClearanceResult::Cleared);
    }
    if (c.open(QStringLiteral("SELECT IDNum FROM Billing.tbClearance WHERE IDNum = ? AND "
                              "RevenueID = ?"),
               {id, revenue})
            .recordCount() > 0)
        return clearanceAnswer(ClearanceResult::AlreadyCleared);
    const int pending =
        c.open(QStringLiteral("SELECT count(*) AS Total") + kPendingRequests, {id, revenue})
            .value(0, 0)
            .toInt();
    if (pending > 0)
        return clearanceAnswer(ClearanceResult::WithPending, pending);
    return clearanceAnswer(ClearanceResult::NoNotice);
}

void registerDischargeStandIns() {
    using db::Registry::addProcedure;
    addProcedure(QStringLiteral("Inventory.Pharma_LoadDischargeNotice"), &loadDischargeNotice);
    addProcedure(QStringLiteral("Inventory.Pharma_CheckWithPending"), &checkWithPending);
    addProcedure(QStringLiteral("Inventory.Pharma_LoadDischargeNoticePatient"),
                 &loadDischargeNoticePatient);
    addProcedure(QStringLiteral("Inventory.Pharma_ClearPatientForDischarge"),
                 &clearPatientForDischarge);
}

} // namespace

Module dischargeModule() {
    Module module;
    module.name = QStringLiteral("discharge clearance");
    module.registerStandIns = &registerDischargeStandIns;
    return module;
}

} // namespace hospitaldb
