#include "hospitaldb/PostedModule.h"

#include "hospitaldb/StockOnHand.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/Registry.h"

namespace hospitaldb {
namespace {

using db::Connection;
using db::Recordset;

// The name and the initials of the employee who posted stock-card line s: one value each, though
// an employee has a row in each department.
const char* const kEmployeeName =
    "coalesce((SELECT min(w.Name) FROM PASSWORD.tbpasswordmain w WHERE w.EmployeeID = s.UserID), "
    "'')";
const char* const kEmployeeInitials =
    "coalesce((SELECT min(w.Initials) FROM PASSWORD.tbpasswordmain w "
    "WHERE w.EmployeeID = s.UserID), '')";

// "NAME DESC" of the item master row m, the code when the item is unknown.
const char* const kItemName = "coalesce(m.ItemName, s.ItemID) || CASE WHEN coalesce(m.ItemDesc, "
                              "'') = '' THEN '' ELSE ' ' || m.ItemDesc END";

// Inventory..Pharma_RptPostedByIndividual (patient id): every line posted to the admission or
// visit, issued lines first, then returned, then adjusted, each kind by date; the slip is the
// credit memo or adjustment slip for the lines that carry one.
Recordset postedByIndividual(Connection& c, const QVariantList& a) {
    return c.open(
        QStringLiteral(
            "SELECT CASE coalesce(s.TransactionKind, 0) WHEN 2 THEN 2 WHEN 3 THEN 3 ELSE 1 END "
            "AS KindOrder, "
            "CASE coalesce(s.TransactionKind, 0) WHEN 2 THEN 'RETURNED' WHEN 3 THEN 'ADJUSTED' "
            "ELSE 'ISSUED' END AS Kind, s.TransDate, "
            "CASE WHEN coalesce(s.TransactionKind, 0) IN (2, 3) THEN coalesce(s.CreditMemoNum, '') "
            "ELSE coalesce(s.RefNum, '') END AS Slip, s.ItemID, %1 AS ItemName, "
            "s.Quantity, s.Amount, coalesce(s.HospNum, '') AS HospNum, "
            "coalesce(p.LastName, '') || CASE WHEN p.HospNum IS NULL THEN '' ELSE ', ' END || "
            "coalesce(p.FirstName, '') || CASE WHEN coalesce(p.MiddleName, '') = '' THEN '' "
            "ELSE ' ' || substr(p.MiddleName, 1, 1) || '.' END AS PatientName "
            "FROM Inventory.tbInvStockCard s "
            "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = s.ItemID "
            "LEFT JOIN Patient_Data.tbMaster p ON p.HospNum = s.HospNum "
            "WHERE s.IdNum = ? ORDER BY KindOrder, s.TransDate, s.StockCardID")
            .arg(QLatin1String(kItemName)),
        {argKey(a, 0)});
}

// Inventory..Pharma_RptDrugProfile (admission): the medicines issued to the admission, by date,
// with their dosage and who issued them; returns, corrections and what a receipt replacement took
// back are no medicines given.
Recordset drugProfile(Connection& c, const QVariantList& a) {
    return c.open(
        QStringLiteral("SELECT s.TransDate, s.RefNum, s.ItemID, %1 AS ItemName, s.Quantity, "
                       "coalesce(d.Dosage, coalesce(s.DosageID, '')) AS Dosage, "
                       "%2 AS IssuedBy "
                       "FROM Inventory.tbInvStockCard s "
                       "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = s.ItemID "
                       "LEFT JOIN Build_File.tbcodosage d ON d.DosageID = s.DosageID "
                       "WHERE s.IdNum = ? AND NOT %3 "
                       "ORDER BY s.TransDate, s.StockCardID")
            .arg(QLatin1String(kItemName), QLatin1String(kEmployeeInitials),
                 stockCardLineKinds(QStringLiteral("s")).comesBack),
        {argKey(a, 0)});
}

// Inventory.dbo.Pharma_GetCMPrint (patient id, credit memo or adjustment slip): the lines posted
// under it for the patient, in posting order, with who posted them and the charge slip each
// line credits.
Recordset getCMPrint(Connection& c, const QVariantList& a) {
    return c.open(
        QStringLiteral("SELECT s.UserID AS \"UserID\", %1 AS \"DispenserName\", %2 AS \"Encoder\", "
                       "s.ItemID AS \"ItemID\", s.IdNum AS \"IDNum\", s.Quantity AS \"Quantity\", "
                       "s.Amount AS \"Amount\", s.RefNum AS \"Refnum\" "
                       "FROM Inventory.tbInvStockCard s "
                       "WHERE s.IdNum = ? AND s.CreditMemoNum = ? "
                       "AND coalesce(s.TransactionKind, 0) IN (2, 3) ORDER BY s.StockCardID")
            .arg(QLatin1String(kEmployeeName), QLatin1String(kEmployeeInitials)),
        {argKey(a, 0), argKey(a, 1)});
}

// Inventory..Pharma_RptPostedNet (posted, returned, adjusted, discount, net): the net of the totals
// a posted list printed, as its window's "Total:" shows it (the list passes it; the figures of its
// panel add up to it); without it the net is the posted total less the others (a total not given
// counts 0).
Recordset postedNet(Connection&, const QVariantList& a) {
    const QVariant shown = argValue(a, 4);
    platform::Money net = platform::Money::fromValue(argNumber(a, 0));
    for (int i = 1; i <= 3; ++i)
        net = net - platform::Money::fromValue(argNumber(a, i));
    if (!shown.isNull())
        net = platform::Money::fromValue(shown);
    return Recordset({QStringLiteral("Net")}, {{net.toValue()}});
}

void registerPostedStandIns() {
    using db::Registry::addProcedure;
    addProcedure(QStringLiteral("Inventory.Pharma_RptPostedByIndividual"), &postedByIndividual);
    addProcedure(QStringLiteral("Inventory.Pharma_RptPostedNet"), &postedNet);
    addProcedure(QStringLiteral("Inventory.Pharma_RptDrugProfile"), &drugProfile);
    addProcedure(QStringLiteral("Inventory.Pharma_GetCMPrint"), &getCMPrint);
}

} // namespace

Module postedModule() {
    Module module;
    module.name = QStringLiteral("posted medicines lists");
    module.registerStandIns = &registerPostedStandIns;
    return module;
}

} // namespace hospitaldb
