#include "hospitaldb/OutPatientModule.h"

#include "hospitaldb/StockOnHand.h"
#include "platform/db/Connection.h"
#include "platform/db/Registry.h"

namespace hospitaldb {
namespace {

using db::Connection;
using db::Recordset;

// The lines a charge slip charged, of the stock-card row named `alias`: its charge lines, never a
// return or a correction posted later under the slip's number (they print on their own credit
// memo or adjustment slip).
QString slipChargeLines(const QString& alias) {
    const StockCardLineKinds kinds = stockCardLineKinds(alias);
    return QStringLiteral("coalesce(%1.SummaryCode, '') = 'PH' AND NOT %2 AND NOT %3")
        .arg(alias, kinds.returned, kinds.corrected);
}

// Inventory.dbo.Pharma_GetChargePrint (patient id, slip): the patient's lines as the slip charged
// them, in posting order, with who posted them (one row a line, though an employee has a log-on
// row in each department), their dosage, the account they were charged to with its name, and
// whether they served a station's request.
Recordset getChargePrint(Connection& c, const QVariantList& a) {
    return c.open(
        QStringLiteral(
            "SELECT s.UserID AS \"UserID\", s.RefNum AS \"Refnum\", s.ItemID AS \"ItemID\", "
            "s.Quantity AS \"Quantity\", s.Amount AS \"Amount\", "
            "coalesce((SELECT min(w.Name) FROM PASSWORD.tbpasswordmain w "
            "WHERE w.EmployeeID = s.UserID), '') AS \"DispenserName\", "
            "coalesce((SELECT min(w.Initials) FROM PASSWORD.tbpasswordmain w "
            "WHERE w.EmployeeID = s.UserID), '') AS \"Encoder\", "
            "s.IdNum AS \"IDNum\", s.DosageID AS \"DosageID\", "
            "coalesce(s.AccountNum, '') AS \"AccountNum\", "
            "coalesce((SELECT min(k.Company) FROM Build_File.tbCoCompany k "
            "WHERE k.AccountNum = s.AccountNum), '') AS \"AccountName\", "
            "coalesce(s.RequestSource, 0) AS \"RequestSource\" "
            "FROM Inventory.tbInvStockCard s "
            "WHERE s.IdNum = ? AND s.RefNum = ? AND %1 ORDER BY s.StockCardID")
            .arg(slipChargeLines(QStringLiteral("s"))),
        {argKey(a, 0), argKey(a, 1)});
}

// Inventory..Pharma_ReportChargeslipBarCode (slip, patient id, employee, workstation): one row
// per line to label: the slip's charged lines for the patient, or, while nothing is posted under
// it, the preview rows that employee wrote at that workstation.
Recordset reportChargeslipBarCode(Connection& c, const QVariantList& a) {
    const QString slip = argKey(a, 0);
    const QString patient = argKey(a, 1);
    const QString columns = QStringLiteral(
        "x.ItemID AS \"ItemID\", m.ItemName AS \"ItemName\", m.ItemDesc AS \"ItemDesc\", "
        "coalesce(m.Barcode, '') AS \"Barcode\", x.Quantity AS \"Quantity\", "
        "coalesce(x.DosageID, '') AS \"Dosage\"");
    Recordset posted =
        c.open(QStringLiteral("SELECT %1 FROM Inventory.tbInvStockCard x "
                              "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = x.ItemID "
                              "WHERE x.RefNum = ? AND x.IdNum = ? AND %2 ORDER BY x.StockCardID")
                   .arg(columns, slipChargeLines(QStringLiteral("x"))),
               {slip, patient});
    if (posted.recordCount() > 0)
        return posted;
    return c.open(QStringLiteral("SELECT %1 FROM Inventory.tbPharmaChargePreview x "
                                 "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = x.ItemID "
                                 "WHERE x.RefNum = ? AND x.IdNum = ? AND x.UserID = ? "
                                 "AND x.HostID = ? ORDER BY x.TransDate, x.ItemID")
                      .arg(columns),
                  {slip, patient, argKey(a, 2), argKey(a, 3)});
}

void registerOutPatientStandIns() {
    db::Registry::addProcedure(QStringLiteral("Inventory.Pharma_GetChargePrint"), &getChargePrint);
    db::Registry::addProcedure(QStringLiteral("Inventory.Pharma_ReportChargeslipBarCode"),
                               &reportChargeslipBarCode);
}

} // namespace

Module outPatientModule() {
    Module module;
    module.name = QStringLiteral("out-patient requests");
    module.registerStandIns = &registerOutPatientStandIns;
    return module;
}

} // namespace hospitaldb
