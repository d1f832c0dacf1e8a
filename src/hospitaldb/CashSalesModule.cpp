#include "hospitaldb/CashSalesModule.h"

#include "platform/db/Connection.h"
#include "platform/db/Registry.h"

namespace hospitaldb {
namespace {

using db::Connection;
using db::Recordset;

const char* const kCashSalesSchema = R"sql(
-- The cash-sale numbers every workstation of the hospital shares: one row.
CREATE TABLE IF NOT EXISTS Inventory.tbPharmaCashNumbers (
    NumbersID INTEGER NOT NULL PRIMARY KEY CHECK (NumbersID = 1), -- the one row
    CashNumber INTEGER NOT NULL,                  -- the next cash-invoice number
    DrugNumber INTEGER NOT NULL,                  -- the report date's drug group
    NonDrugNumber INTEGER NOT NULL,               -- the report date's non-drug group
    GroupDate TEXT                                -- the report date the groups belong to
);
-- The number group of each sale: its first cash-invoice slip and the groups it was posted in.
CREATE TABLE IF NOT EXISTS Inventory.tbPharmaCashNumberGroup (
    CISlip TEXT PRIMARY KEY,
    DrugGroup TEXT, NonDrugGroup TEXT, ReportDate TEXT, HostID TEXT, TransDate TEXT
);
-- The cash report dates the cashiers opened; the latest open one is the current one.
CREATE TABLE IF NOT EXISTS Inventory.tbPharmaCashReportDate (
    ReportDate TEXT PRIMARY KEY,                  -- yyyy-MM-dd
    Status TEXT NOT NULL DEFAULT 'O'              -- 'O' open, 'C' closed
);
-- The paid line of a transcribed order, found from the order.
CREATE INDEX IF NOT EXISTS Billing.ixCashCommRequest ON tbCashCommunication(RequestNum);
)sql";

// Inventory..Drug_ListTranscription (patient id, room, revenue): the patient's transcribed orders
// in that room that are paid and not yet dispensed, oldest first, each with the generic of its
// item (which the cash sale replaces by a brand), the assessment it was paid under, the item
// transcribed (which the assessment of a transcription note prices), and the item and amount of
// its paid line (what the cash sale hands out and was paid).
Recordset listTranscription(Connection& c, const QVariantList& a) {
    return c.open(
        QStringLiteral(
            "SELECT (SELECT max(c.Refnum) FROM Billing.tbCashCommunication c WHERE c.RequestNum = "
            "CAST(p.RequestNum AS TEXT) AND c.ORNumber IS NOT NULL AND c.RecordStatus IS NULL) AS "
            "\"RefNumber\", m.GenericID AS \"Generic Code\", coalesce(g.GenericName, '') AS "
            "\"Generic Name\", p.Quantity AS \"Quantity\", coalesce(p.DosageID, '') AS "
            "\"Dosage\", coalesce(p.Remarks, '') AS \"Remarks\", p.RequestNum AS \"RequestNum\", "
            "p.ItemID AS \"ItemID\", (SELECT max(c.ItemID) FROM Billing.tbCashCommunication c "
            "WHERE c.RequestNum = CAST(p.RequestNum AS TEXT) AND c.ORNumber IS NOT NULL AND "
            "c.RecordStatus IS NULL) AS \"PaidItemID\", (SELECT round(sum(c.Amount), 2) "
            "FROM Billing.tbCashCommunication c WHERE c.RequestNum = CAST(p.RequestNum AS TEXT) "
            "AND "
            "c.ORNumber IS NOT NULL AND c.RecordStatus IS NULL) AS \"PaidAmount\" "
            "FROM Inventory.tbInvPrescription p "
            "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = p.ItemID "
            "LEFT JOIN Inventory.tbForGeneric g ON g.GenericID = m.GenericID "
            "WHERE p.IdNum = ? AND coalesce(p.RoomID, '') = ? AND coalesce(p.RevenueID, 'PH') = ? "
            "AND p.RecordStatus IS NULL AND EXISTS (SELECT 1 FROM Billing.tbCashCommunication c "
            "WHERE c.RequestNum = CAST(p.RequestNum AS TEXT) AND c.ORNumber IS NOT NULL AND "
            "c.RecordStatus IS NULL) ORDER BY p.TransDate, p.RequestNum"),
        {argKey(a, 0), argKey(a, 1), argKey(a, 2).isEmpty() ? QStringLiteral("PH") : argKey(a, 2)});
}

void registerCashSalesStandIns() {
    db::Registry::addProcedure(QStringLiteral("Inventory.Drug_ListTranscription"),
                               &listTranscription);
}

} // namespace

Module cashSalesModule() {
    Module module;
    module.name = QStringLiteral("cash sales");
    module.schema = {QString::fromLatin1(kCashSalesSchema)};
    module.registerStandIns = &registerCashSalesStandIns;
    return module;
}

} // namespace hospitaldb
