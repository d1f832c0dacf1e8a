// Stand-ins of the slip print lines and of the cash-sale line writer.

#include "hospitaldb/SharedRulesModule.h"
#include "hospitaldb/StockOnHand.h"
#include "hospitaldb/WorkstationWritesModule.h"

#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/Dates.h"
#include "platform/db/Registry.h"
#include "platform/db/Transaction.h"

#include <optional>

namespace hospitaldb::shared {
namespace {

using db::Connection;
using db::Recordset;

Recordset none() {
    return Recordset();
}

Recordset eraseCharge(Connection& c, const QVariantList& a) {
    deleteLines(c, QStringLiteral("ChargePrint"), {argText(a, 0), argText(a, 1), argText(a, 2)});
    return none();
}

Recordset eraseCM(Connection& c, const QVariantList& a) {
    deleteLines(c, QStringLiteral("CMPrint"), {argText(a, 0), argText(a, 1), argText(a, 2)});
    return none();
}

Recordset appendCharge(Connection& c, const QVariantList& a) {
    c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaChargePrint (UserID, RefNum, "
                             "Description, Quantity, Amount, IdNum, ItemID, Dosage) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {argText(a, 0), argText(a, 1), argText(a, 2), argNumber(a, 3).toDouble(),
               argNumber(a, 4).toDouble(), argText(a, 5), argText(a, 6), argText(a, 7)});
    return none();
}

Recordset appendCM(Connection& c, const QVariantList& a) {
    c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaCMPrint (UserID, RefNum, "
                             "Description, Quantity, Amount, ChargeSlip, QtyIssued, IdNum) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {argText(a, 0), argText(a, 1), argText(a, 2), argNumber(a, 3).toDouble(),
               argNumber(a, 4).toDouble(), argText(a, 5), argInteger(a, 6).toInt(), argText(a, 7)});
    return none();
}

// A preview belongs to the workstation that printed it: its lines go whoever is logged on there.
Recordset erasePreview(Connection& c, const QVariantList& a) {
    deleteLines(c, QStringLiteral("ChargePreview"), {argText(a, 0), argText(a, 1), argText(a, 3)});
    return none();
}

Recordset deleteCashPrint(Connection& c, const QVariantList& a) {
    deleteLines(c, QStringLiteral("CashPrint"), {argText(a, 0)});
    return none();
}

// Inventory.dbo.Drug_AddStockCard, as the cash sale calls it: 33 values, in the order
//  1 line code, 2 hospital number, 3 patient id, 4 item, 5 posting time, 6 line code, 7 cash
//  slip, 8 quantity, 9 second quantity, 10 amount, 11 employee, 12 dosage (remarks), 13 and 14
//  line flags, 15 doctor, 16 location, 17 (empty), 18 OP, 19 (empty), 20 request number,
//  21 patient kind, 22 (0), 23 request source, 24 discount text, 25 discounted flag, 26 patient
//  name, 27 slip group, 28 report date, 29 shift, 30 (0), 31 discount amount, 32 (empty),
//  33 doctor.
// The line goes on the pharmacy stock card, whose stock on hand it takes off, on the cash stock
// card (with the receipt number and the assessment of the order's paid line), and onto the receipt
// of the calling workstation with the patient and doctor the receipt names; outside a posting, in a
// transaction of its own. The transcribed order of the request number is dispensed by it and its
// paid assessment line closed ('Y'), so that neither the paid list nor the order list offers it
// again; an order another workstation dispensed meanwhile stops the sale.
Recordset addStockCard(Connection& c, const QVariantList& a) {
    auto v = [&](int n) { return argText(a, n - 1); };
    auto number = [&](int n) { return argNumber(a, n - 1).toDouble(); };
    auto nullable = [&](int n) { return v(n).isEmpty() ? QVariant() : QVariant(v(n)); };
    const QString host =
        c.open(QStringLiteral("SELECT Host_ID() AS HostID")).text(QStringLiteral("HostID"));
    const QDateTime when = db::parseDateTime(v(5));
    const QVariant postedAt = when.isValid() ? QVariant(db::isoDateTime(when)) : nullable(5);
    const QDate reportDay = db::parseDate(v(28));
    const QVariant reportDate =
        reportDay.isValid() ? QVariant(db::isoDate(reportDay)) : nullable(28);
    const double quantity = number(8);
    // The line's amount is net of its discount; the unit price is what one unit cost before it.
    const platform::Money amount = platform::Money::fromValue(argNumber(a, 9));
    const platform::Money discount = platform::Money::fromValue(argNumber(a, 30));
    const QVariant unitPrice =
        quantity != 0 ? (amount + discount).share(1, quantity).toValue() : QVariant();
    const QVariant shift = argInteger(a, 28);

    std::optional<db::Transaction> own;
    if (!c.inTransaction())
        own.emplace(c);
    c.execute(
        QStringLiteral(
            "INSERT INTO Inventory.tbInvStockCard (HospNum, IdNum, ItemID, TransDate, RefNum, "
            "Quantity, QtyIssued, Amount, Discount, UnitCost, UserID, DosageID, DoctorID, "
            "LocationID, RevenueID, RoomID, Shift, SummaryCode, LineCode, RequestNum, "
            "PatientType, RequestSource, CashIDnum, ReportDate, HostID) VALUES (?, ?, ?, ?, ?, "
            "?, ?, ?, ?, (SELECT UnitCost FROM Inventory.tbinvent WHERE ItemID = ? AND "
            "LocationID = ?), ?, ?, ?, ?, 'PH', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {v(2),
         v(3),
         v(4),
         postedAt,
         v(7),
         quantity,
         number(9),
         amount.toValue(),
         discount.toValue(),
         v(4),
         v(16),
         v(11),
         nullable(12),
         v(15),
         v(16),
         v(18),
         shift,
         v(1),
         v(27),
         nullable(20),
         nullable(21),
         argInteger(a, 22),
         v(3),
         reportDate,
         host});
    moveStockOnHand(c, {v(4), v(16), quantity, amount.toDouble(), QVariant(), QString()});
    const QString paidLine =
        QStringLiteral("FROM Billing.tbCashCommunication WHERE RequestNum = ? AND ORNumber IS NOT "
                       "NULL AND RecordStatus IS NULL");
    c.execute(
        QStringLiteral("INSERT INTO Inventory.tbPharmaCashStockCard (CISlip, ORNumber, "
                       "AssessRefNum, HospNum, IdNum, CashIDnum, ItemID, TransDate, Quantity, "
                       "UnitPrice, Discount, Amount, UserID, DosageID, DoctorID, LocationID, "
                       "Shift, LineCode, PatientType, ReportDate, HostID) VALUES (?, (SELECT "
                       "max(ORNumber) %1), (SELECT max(Refnum) %1), ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(paidLine),
        {v(7),
         v(20).trimmed(),
         v(20).trimmed(),
         v(2),
         v(3),
         v(3),
         v(4),
         postedAt,
         quantity,
         unitPrice,
         discount.toValue(),
         amount.toValue(),
         v(11),
         nullable(12),
         v(15),
         v(16),
         shift,
         v(27),
         nullable(21),
         reportDate,
         host});
    c.execute(
        QStringLiteral("INSERT INTO Inventory.tbPharmaCashPrint (UserID, CISlip, IdNum, ItemID, "
                       "Description, Quantity, UnitPrice, Discount, Amount, PatientName, Doctor) "
                       "SELECT ?, ?, ?, ?, trim(coalesce(ItemName, '') || ' ' || "
                       "coalesce(ItemDesc, '')), ?, ?, ?, ?, ?, ? FROM (SELECT ? AS id) x "
                       "LEFT JOIN Inventory.tbInvMaster ON ItemID = x.id"),
        {host, v(7), v(3), v(4), quantity, unitPrice, discount.toValue(), amount.toValue(),
         v(26).trimmed(), v(33).trimmed(), v(4)});
    const QString order = v(20).trimmed();
    if (!order.isEmpty()) {
        const QString taken =
            QStringLiteral("Order %1 was already dispensed by another workstation. Nothing was "
                           "saved.")
                .arg(order);
        db::changeState(c,
                        QStringLiteral("UPDATE Inventory.tbInvPrescription SET RecordStatus = "
                                       "'D' WHERE RequestNum = ? AND RecordStatus IS NULL"),
                        {order}, 1, taken);
        db::changeState(c,
                        QStringLiteral("UPDATE Billing.tbCashCommunication SET RecordStatus = "
                                       "'Y' WHERE RequestNum = ? AND ORNumber IS NOT NULL AND "
                                       "RecordStatus IS NULL"),
                        {order}, 1, taken);
    }
    if (own)
        own->commit();
    return none();
}

} // namespace

void registerPrintProcedures() {
    using db::Registry::addProcedure;
    addProcedure(QStringLiteral("Inventory.Pharma_EraseCharge"), &eraseCharge);
    addProcedure(QStringLiteral("Inventory.Pharma_EraseCM"), &eraseCM);
    addProcedure(QStringLiteral("Inventory.Pharma_AppendCharge"), &appendCharge);
    addProcedure(QStringLiteral("Inventory.Pharma_AppendCM"), &appendCM);
    addProcedure(QStringLiteral("Inventory.Pharma_EraseCharge_Preview"), &erasePreview);
    addProcedure(QStringLiteral("Inventory.Pharma_DeleteCashPrint"), &deleteCashPrint);
    addProcedure(QStringLiteral("Inventory.Drug_AddStockCard"), &addStockCard);
}

} // namespace hospitaldb::shared
