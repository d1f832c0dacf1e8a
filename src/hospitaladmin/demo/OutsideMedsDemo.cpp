/*
 * Gives the formulary's patients' own medicines (class OUTM) a barcode, a label rule and a stock
 * level at location 20, then records four outside-medicine saves for the first three chargeable
 * admissions, and finally stores the last "OM" number in the charge-slip counter. Items and
 * patients are read in key order, so the only variation between runs comes from the demo's random
 * draws. With fewer than three items or three patients, only the item updates happen.
 */
#include "hospitaladmin/demo/OutsideMedsDemo.h"

#include "hospitaladmin/demo/BaseDemo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::outsidemeds {
namespace {

using base::demo::iso;

// The patients' own medicines of the formulary, in item order.
QStringList outsideItems(db::Connection& c) {
    QStringList items;
    const db::Recordset rs =
        c.open(QStringLiteral("SELECT ItemID FROM Inventory.tbInvMaster "
                              "WHERE ItemClassificationID = 'OUTM' ORDER BY ItemID"));
    for (const auto& row : rs.rows())
        items << row.at(0).toString();
    return items;
}

// id is the admission number (IDNum); room is the admission's RoomID, which is copied onto each
// line.
struct Patient {
    QString id, hospNum, room;
};

// Admitted patients the pharmacy may still record medicines for: no bill, not cleared, not on
// cash basis.
QList<Patient> chargeablePatients(db::Connection& c) {
    QList<Patient> patients;
    const db::Recordset rs = c.open(QStringLiteral(
        "SELECT p.IDNum, p.HospNum, p.RoomID FROM Patient_Data.tbPatient p "
        "WHERE p.DischargeDate IS NULL AND p.BillingDate IS NULL AND coalesce(p.CashBasis, 0) = 0 "
        "AND NOT EXISTS (SELECT 1 FROM Billing.tbClearance c WHERE c.IDNum = p.IDNum) "
        "ORDER BY p.IDNum"));
    for (const auto& row : rs.rows())
        patients.append({row.at(0).toString(), row.at(1).toString(), row.at(2).toString()});
    return patients;
}

} // namespace

void fillDemo(db::Connection& c, DemoContext& demo) {
    const QStringList items = outsideItems(c);
    // Labels need barcodes; every other item is labelled once per unit.
    for (int i = 0; i < items.size(); ++i) {
        // The barcode comes from the item id read as a number, less 10001; for example, item
        // "10003" gives ean13(2). Even positions get LabelPerUnit 1 and odd positions get 0.
        c.execute(QStringLiteral("UPDATE Inventory.tbInvMaster SET Barcode = ?, LabelPerUnit = ? "
                                 "WHERE ItemID = ?"),
                  {base::demo::ean13(items[i].toInt() - 10001), i % 2 == 0 ? 1 : 0, items[i]});
        // The stock at location 20 is set to a draw from demo.between(20, 60), passed as a double.
        c.execute(QStringLiteral("UPDATE Inventory.tbinvent SET StockOnHand = ? "
                                 "WHERE ItemID = ? AND LocationID = '20'"),
                  {double(demo.between(20, 60)), items[i]});
    }

    const QList<Patient> patients = chargeablePatients(c);
    // patientOf indexes patients 0 to 2, so at least three patients are needed before any save is
    // made.
    if (items.size() < 3 || patients.size() < 3)
        return;
    // Only dosages with a positive frequency are used; an empty list leaves DosageID null on every
    // line.
    QStringList dosages;
    const db::Recordset dosageRows =
        c.open(QStringLiteral("SELECT DosageID FROM Build_File.tbcodosage WHERE Frequency > 0 "
                              "ORDER BY DosageID"));
    for (const auto& row : dosageRows.rows())
        dosages << row.at(0).toString();

    // Four saves over three patients, oldest first; the second has an item already administered.
    const int patientOf[] = {0, 1, 2, 0};
    int number = 0;
    // Each save uses daysAgo of 4 - save (4, 3, 2 and 1), so OM1 is the oldest. Patient 0 gets
    // both the first and the last save.
    for (int save = 0; save < 4; ++save) {
        const Patient& p = patients[patientOf[save]];
        const QDateTime when = demo.before(4 - save, demo.between(600, 7200), 7200 + 60);
        const QString refnum = QStringLiteral("OM") + QString::number(++number);
        const int lines = demo.between(1, 3);
        for (int line = 0; line < lines; ++line) {
            const QString item = items[(save + line * 2) % items.size()];
            // Only the first line of OM2 carries status "A"; every other line leaves Status null.
            const bool administered = save == 1 && line == 0;
            // Each line is dated a further second after the save's time, so lines within one save
            // stay distinct. The shift is computed from the save's time, not from the line's.
            c.execute(QStringLiteral(
                          "INSERT INTO Inventory.tbinvOutSideMedsStockCard (SummaryCode, Hospnum, "
                          "Idnum, Itemid, Transdate, Revenueid, Refnum, Quantity, UserID, "
                          "DosageID, LocationID, RoomID, Shift, HostName, Status) VALUES ('PH', "
                          "?, ?, ?, ?, 'PH', ?, ?, '1001', ?, '20', ?, ?, 'PHARMA-01', ?)"),
                      {p.hospNum, p.id, item, iso(when.addSecs(line)), refnum,
                       QString::number(demo.between(1, 14)),
                       dosages.isEmpty() ? QString() : demo.pick(dosages), p.room,
                       QString::number(base::demo::shiftOf(when)),
                       administered ? QVariant(QStringLiteral("A")) : QVariant()});
        }
    }
    // The counter receives 4, the last number used, whenever the saves ran.
    c.execute(QStringLiteral(
                  "INSERT INTO Inventory.tbInvOutsideMedsChargeSlip (ChargeslipNumber) VALUES (?)"),
              {number});
}

} // namespace hospitaldb::outsidemeds
