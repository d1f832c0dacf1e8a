#include "hospitaldb/BoardModule.h"

#include "platform/db/Connection.h"
#include "platform/db/Registry.h"

namespace hospitaldb {
namespace {

using db::Connection;
using db::Recordset;

// One row when any request for the department is pending. The board asks every ten seconds, so
// it stops at the first row the pending index finds.
Recordset checkCommunication(Connection& c, const QVariantList& a) {
    return c.open(QStringLiteral("SELECT RequestNum FROM Station.tbnursecommunicationfile "
                                 "WHERE RevenueID = ? AND RecordStatus = 'P' LIMIT 1"),
                  {argKey(a, 0)});
}

// Admitted patients with a discharge notice whom the department has not cleared yet.
const QString kNoticedPatients =
    QStringLiteral("FROM Station.tbDischargeNotice n JOIN Patient_Data.tbPatient p "
                   "ON p.IDNum = n.IDNum WHERE p.DischargeDate IS NULL AND NOT EXISTS "
                   "(SELECT 1 FROM Billing.tbClearance c WHERE c.IDNum = n.IDNum "
                   "AND c.RevenueID = ?)");

Recordset dischargeNoticeCount(Connection& c, const QVariantList& a) {
    const QString revenue = argKey(a, 0).isEmpty() ? QStringLiteral("PH") : argKey(a, 0);
    return c.open(QStringLiteral("SELECT count(*) AS RecCount ") + kNoticedPatients, {revenue});
}

Recordset dischargeNoticeWarning(Connection& c, const QVariantList& a) {
    return c.open(QStringLiteral("SELECT n.IDNum, n.NoticeDate ") + kNoticedPatients +
                      QStringLiteral(" AND n.IDNum = ?"),
                  {QStringLiteral("PH"), argKey(a, 0)});
}

// Active pharmacy items at or below their critical level. @TOP1 above 0 asks for that many rows
// at most (the board's check asks for one), 0 or nothing for every row (the report).
Recordset criticalStocks(Connection& c, const QVariantList& a) {
    const int top = argInteger(a, 0).toInt();
    const QString sql =
        QStringLiteral("SELECT i.ItemID, m.ItemName, m.ItemDesc, i.StockOnHand, i.CriticalLevel, "
                       "i.ReorderQuantity FROM Inventory.tbinvent i JOIN Inventory.tbInvMaster m "
                       "ON m.ItemID = i.ItemID WHERE i.LocationID = '20' AND i.ItemStatus = '0' "
                       "AND m.ItemStatus <> '1' AND i.StockOnHand <= i.CriticalLevel "
                       "ORDER BY m.ItemName, i.ItemID");
    return top > 0 ? c.open(sql + QStringLiteral(" LIMIT ?"), {top}) : c.open(sql);
}

// The prescription mark of an admission or an out-patient visit, shown on the board's list.
Recordset setRxMark(Connection& c, const QString& id, int mark) {
    c.execute(QStringLiteral("UPDATE Patient_Data.tbPatient SET RxMark = ? WHERE IDNum = ?"),
              {mark, id});
    c.execute(QStringLiteral("UPDATE Patient_Data.tbOutPatient SET RxMark = ? WHERE IDNum = ?"),
              {mark, id});
    return Recordset();
}

Recordset rxOn(Connection& c, const QVariantList& a) {
    return setRxMark(c, argKey(a, 0), 1);
}

Recordset rxOff(Connection& c, const QVariantList& a) {
    return setRxMark(c, argKey(a, 0), 0);
}

void registerBoardStandIns() {
    using db::Registry::addProcedure;
    addProcedure(QStringLiteral("Inventory.PharmaCsr_Check_Communication"), &checkCommunication);
    addProcedure(QStringLiteral("Inventory.Pharma_LoadDischargeNoticeCount"),
                 &dischargeNoticeCount);
    addProcedure(QStringLiteral("Inventory.Pharma_LoadDischargeNoticeWarning"),
                 &dischargeNoticeWarning);
    addProcedure(QStringLiteral("Inventory.sp_inv_PharmaCriticalStocks"), &criticalStocks);
    addProcedure(QStringLiteral("Inventory.Pharma_RxOn"), &rxOn);
    addProcedure(QStringLiteral("Inventory.Pharma_RxOff"), &rxOff);
}

} // namespace

Module boardModule() {
    Module module;
    module.name = QStringLiteral("request board");
    module.registerStandIns = &registerBoardStandIns;
    return module;
}

} // namespace hospitaldb
