#include "hospitaldb/DischargeModule.h"

#include "hospitaldb/DischargeClearance.h"
#include "platform/db/Connection.h"
#include "platform/db/Registry.h"
#include "platform/db/Transaction.h"

#include <optional>

namespace hospitaldb {
namespace {

using db::Connection;
using db::Recordset;

using clearance::department;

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
    return c.open(QStringLiteral("SELECT count(*) AS Total") + clearance::kPendingRequests,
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

using clearance::ClearanceResult;

Recordset clearanceAnswer(ClearanceResult result, int pending = 0) {
    return Recordset({QStringLiteral("Result"), QStringLiteral("Total")}, {{int(result), pending}});
}

// Inventory..Pharma_ClearPatientForDischarge (admission, department, employee, remarks): records
// the department's clearance through Pharma_ClearPatient, under the write lock; the
// clearanceAnswer says which check refused.
Recordset clearPatientForDischarge(Connection& c, const QVariantList& a) {
    std::optional<db::Transaction> own;
    if (!c.inTransaction())
        own.emplace(c);
    const auto result =
        ClearanceResult(c.open(QStringLiteral("SELECT Pharma_ClearPatient(?, ?, ?, ?) AS Result"),
                               {argKey(a, 0), department(a, 1), argKey(a, 2), argText(a, 3)})
                            .value(0, 0)
                            .toInt());
    if (own)
        own->commit();
    return clearanceAnswer(result,
                           result == ClearanceResult::WithPending
                               ? clearance::pendingRequests(c, argKey(a, 0), department(a, 1))
                               : 0);
}

void registerDischargeStandIns() {
    using db::Registry::addProcedure;
    addProcedure(QStringLiteral("Inventory.Pharma_LoadDischargeNotice"), &loadDischargeNotice);
    addProcedure(QStringLiteral("Inventory.Pharma_CheckWithPending"), &checkWithPending);
    addProcedure(QStringLiteral("Inventory.Pharma_LoadDischargeNoticePatient"),
                 &loadDischargeNoticePatient);
    addProcedure(QStringLiteral("Inventory.Pharma_ClearPatientForDischarge"),
                 &clearPatientForDischarge);
    db::Registry::addFunction(QStringLiteral("Pharma_ClearPatient"), 4, &clearance::clearPatient);
}

} // namespace

Module dischargeModule() {
    Module module;
    module.name = QStringLiteral("discharge clearance");
    module.serverFunctions = {clearance::serverFunction()};
    module.registerStandIns = &registerDischargeStandIns;
    return module;
}

} // namespace hospitaldb
