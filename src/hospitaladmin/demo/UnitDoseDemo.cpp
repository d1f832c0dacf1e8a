/*
 * Sets item routes from words in their descriptions, picks the first admission the pharmacy can
 * charge, and gives it five standing unit-dose orders built from oral and injectable drugs stocked
 * at location 20. drugsOf lists drugs in item order, so the orders take the lowest-numbered
 * eligible items. If there is no such patient, or fewer than three oral or two injectable drugs,
 * no order is inserted, but the routes stay set.
 */
#include "hospitaladmin/demo/UnitDoseDemo.h"

#include "hospitaladmin/demo/BaseDemo.h"
#include "platform/db/Connection.h"

#include <cmath>

namespace hospitaldb::wardorders {
namespace {

using base::demo::iso;
using base::demo::isoDay;

struct Drug {
    QString id;
    double price = 0;
};

// Active, stocked, unregulated items of a route, in item order.
QList<Drug> drugsOf(db::Connection& c, const QString& route) {
    QList<Drug> drugs;
    // A drug qualifies only if its stock is over 20 and its selling price is positive, so every
    // order has a nonzero amount.
    const db::Recordset rs = c.open(
        QStringLiteral("SELECT m.ItemID, i.SellingPriceIn FROM Inventory.tbInvMaster m "
                       "JOIN Inventory.tbinvent i ON i.ItemID = m.ItemID AND i.LocationID = '20' "
                       "WHERE m.Route = ? AND m.ItemStatus = '0' AND m.PDEA = 0 "
                       "AND i.StockOnHand > 20 AND i.SellingPriceIn > 0 ORDER BY m.ItemID"),
        {route});
    for (const auto& row : rs.rows())
        drugs.append({row.at(0).toString(), row.at(1).toDouble()});
    return drugs;
}

} // namespace

void fillDemo(db::Connection& c, DemoContext& demo) {
    c.execute(QStringLiteral(
        "UPDATE Inventory.tbInvMaster SET Route = 'O' WHERE lower(ItemDesc) LIKE '%tablet%' "
        "OR lower(ItemDesc) LIKE '%capsule%' OR lower(ItemDesc) LIKE '%syrup%' "
        "OR lower(ItemDesc) LIKE '%suspension%'"));
    // This update runs second, so an item whose description matches both lists, for example one
    // with "tablet" and "vial", ends with route I.
    c.execute(
        QStringLiteral("UPDATE Inventory.tbInvMaster SET Route = 'I' "
                       "WHERE lower(ItemDesc) LIKE '%vial%' OR lower(ItemDesc) LIKE '%ampule%'"));

    // A patient the pharmacy may charge: admitted, no bill, not cleared, no notice, on account.
    const db::Recordset patients = c.open(QStringLiteral(
        "SELECT p.IDNum, p.StationID, p.DoctorID FROM "
        "Patient_Data.tbPatient p WHERE p.DischargeDate IS NULL AND p.BillingDate IS NULL "
        "AND coalesce(p.CashBasis, 0) = 0 "
        "AND NOT EXISTS (SELECT 1 FROM Billing.tbClearance k WHERE k.IDNum = p.IDNum) "
        "AND NOT EXISTS (SELECT 1 FROM Station.tbDischargeNotice n WHERE n.IDNum = p.IDNum) "
        "ORDER BY p.IDNum LIMIT 1"));
    const QList<Drug> oral = drugsOf(c, QStringLiteral("O"));
    const QList<Drug> injectable = drugsOf(c, QStringLiteral("I"));
    // The orders below index oral[0..2] and injectable[0..1], which this check guarantees.
    if (patients.recordCount() == 0 || oral.size() < 3 || injectable.size() < 2)
        return;
    // The query's LIMIT 1 makes this the lowest-numbered eligible admission.
    const QString id = patients.text(QStringLiteral("IDNum"));
    const QString station = patients.text(QStringLiteral("StationID"));
    const QVariant doctor = patients.field(QStringLiteral("DoctorID"));
    const QString today = isoDay(demo.now.date());
    const QDateTime yesterday = demo.now.addDays(-1);
    struct Order {
        Drug drug;
        const char* dosage;
        double quantity;
        const char* remark;
        bool issuedToday;
        bool discontinued;
    };
    // Two orders are issued today; the other three carry yesterday's issue date. oral[2] is the
    // discontinued one.
    const Order orders[] = {
        {oral[0], "TID", 3, "AFTER MEALS", false, false},
        {oral[1], "OD", 1, "", true, false},
        {injectable[0], "Q8H", 3, "SKIN TEST FIRST", false, false},
        {injectable[1], "Q12H", 2, "", true, false},
        {oral[2], "BID", 2, "", false, true},
    };
    for (const Order& o : orders) {
        // The amount is rounded to centavos; for example, 3 × 4.1667 = 12.5001 becomes 12.50.
        const double amount = std::round(o.quantity * o.drug.price * 100) / 100;
        // Every order starts three days back and is issued by 1001. A discontinued order gets
        // RecordStatus "R", DiscontinuedBy 3001 and a time from demo.before; active orders get "A"
        // and leave both discontinuation columns null.
        c.execute(QStringLiteral(
                      "INSERT INTO Station.tbNurseUnitDose (IdNum, ItemID, DosageID, Quantity, "
                      "Amount, Remark, DoctorID, StationID, StartDate, RecordStatus, DateIssued, "
                      "IssuedBy, DiscontinuedBy, DiscontinuedDate) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {id, o.drug.id, QString::fromLatin1(o.dosage), o.quantity, amount,
                   QString::fromLatin1(o.remark), doctor, station,
                   isoDay(demo.now.date().addDays(-3)),
                   o.discontinued ? QStringLiteral("R") : QStringLiteral("A"),
                   o.issuedToday ? today : isoDay(yesterday.date()), QStringLiteral("1001"),
                   o.discontinued ? QVariant(QStringLiteral("3001")) : QVariant(),
                   o.discontinued ? QVariant(iso(demo.before(0, 3600, 3600))) : QVariant()});
    }
}

} // namespace hospitaldb::wardorders
