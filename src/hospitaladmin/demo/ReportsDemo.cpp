/*
 * Fills the supplier file from a fixed table, gives most items a randomly chosen active supplier,
 * and then adds what the day reports show on the demo day: two discharged admissions, three cash
 * sales numbered from the cash-invoice counter, and today's employee-visit charges moved to the
 * employees' account. Supplier ids are table positions counted from 1, and the one inactive
 * supplier is kept last so that drawing ids from 1 to n-1 never picks it. The suppliers are
 * flushed before any item refers to them.
 */
#include "hospitaladmin/demo/ReportsDemo.h"

#include "hospitaladmin/BulkInsert.h"
#include "hospitaladmin/demo/BaseDemo.h"
#include "platform/db/Connection.h"
#include "platform/db/Dates.h"

namespace hospitaldb::reports {
namespace {

struct Supplier {
    const char* name;
    const char* address;
    const char* city;
    const char* contact;
    const char* phone;
    const char* status; // "I" inactive
};

const Supplier kSuppliers[] = {
    {"MERIDIAN DRUG DISTRIBUTORS INC.", "Km. 18 West Service Road", "Paranaque City",
     "ANGELES, MARIBEL", "(02) 8824-1100", "A"},
    {"BAYVIEW PHARMA TRADING CORP.", "Km. 14 East Service Road", "Muntinlupa City",
     "DELOS SANTOS, RAFAEL", "(02) 8908-2222", "A"},
    {"GOLDLEAF LABORATORIES INC.", "66 Kalayaan Street", "Mandaluyong City", "SY, JOANNA",
     "(02) 8858-8000", "A"},
    {"SILANGAN MEDICAL SUPPLIES INC.", "Silangan Bldg., Shaw Blvd.", "Pasig City",
     "NAVARRO, CARLOS", "(02) 8637-5555", "A"},
    {"TARLAC MEDICAL SUPPLY", "F. Tanedo Street", "Tarlac City", "GARCIA, LORNA", "(045) 982-1212",
     "A"},
    {"MALOLOS GENERICS LABORATORY INC.", "10 Industrial Ave., Bulacan Industrial Park", "Malolos",
     "MERCADO, PAOLO", "(044) 791-3300", "A"},
    {"RIZAL CREST PHARMACEUTICALS", "Marcos Highway", "Antipolo City", "ROXAS, DIANE",
     "(02) 8682-4400", "A"},
    {"CENTRAL LUZON DRUG CORP.", "MacArthur Highway", "San Fernando, Pampanga", "DAVID, ARIEL",
     "(045) 961-0808", "I"},
};

// What the day reports show on the day the demo is made, besides the stock card's own lines of
// today: two admissions discharged today and yesterday, the day's cash sales (numbered on from
// the cash-invoice counter, in the hours before the demo is made) and the employee's visit of
// today charged to the employees' account.
void fillToday(db::Connection& c, DemoContext& demo) {
    const QDate today = demo.now.date();
    // Formats a given day and clock time with db::isoDateTime.
    auto at = [&](const QDate& day, int hour, int minute) {
        return db::isoDateTime(QDateTime(day, QTime(hour, minute)));
    };
    // Each row holds the admission number, hospital number, last name and first name.
    const char* const discharged[][4] = {{"2597001", "0097001", "REYES", "MARCO"},
                                         {"2597002", "0097002", "VILLANUEVA", "LIZA"}};
    // i = 0 is discharged today and i = 1 yesterday; both are admitted four days before their
    // discharge day, at 09:30.
    for (int i = 0; i < 2; ++i) {
        const QDate day = today.addDays(-i);
        c.execute(QStringLiteral("INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName, "
                                 "MiddleName, Sex) VALUES (?, ?, ?, 'S', ?)"),
                  {discharged[i][1], discharged[i][2], discharged[i][3],
                   i == 0 ? QStringLiteral("M") : QStringLiteral("F")});
        // Room, station, doctor and account are copied from the lowest-numbered admission still in
        // the house. If there is none, the SELECT yields no row, so no admission is inserted even
        // though the master row was. Today's discharge time comes from demo.before; yesterday's is
        // fixed at 11:15.
        c.execute(QStringLiteral("INSERT INTO Patient_Data.tbPatient (IDNum, HospNum, AdmDate, "
                                 "RoomID, StationID, DoctorID, AccountNum, Age, DischargeDate) "
                                 "SELECT ?, ?, ?, RoomID, StationID, DoctorID, AccountNum, '45', ? "
                                 "FROM Patient_Data.tbPatient WHERE DischargeDate IS NULL "
                                 "ORDER BY IDNum LIMIT 1"),
                  {discharged[i][0], discharged[i][1], at(day.addDays(-4), 9, 30),
                   i == 0 ? db::isoDateTime(demo.before(0, 5400, 5400)) : at(day, 11, 15)});
    }

    // Takes the first active, unregulated item (PDEA 0) that has a stock row at location 20.
    const QVariant drug =
        c.open(QStringLiteral("SELECT m.ItemID FROM Inventory.tbInvMaster m JOIN "
                              "Inventory.tbinvent i ON i.ItemID = m.ItemID AND "
                              "i.LocationID = '20' WHERE m.PDEA = 0 AND m.ItemStatus = '0' "
                              "ORDER BY m.ItemID LIMIT 1"))
            .value(0, 0);
    const double prices[] = {85.50, 42.00, 120.25};
    for (int i = 0; i < 3; ++i) {
        const int number =
            c.open(QStringLiteral("SELECT CashNumber FROM Inventory.tbPharmaCashNumbers"))
                .value(0, 0)
                .toInt();
        const QString cashSlip = QStringLiteral("PH%1").arg(number, 8, 10, QLatin1Char('0'));
        const double amount = prices[i];
        // Only the second sale is discounted: 42.00 - 8.40 gives an amount of 33.60.
        const double discount = i == 1 ? 8.40 : 0;
        // The offsets passed are 9600, 6000 and 2400 seconds for i = 0, 1 and 2, so each later
        // sale gets a smaller offset.
        const QDateTime sold = demo.before(0, (3 - i) * 3600 - 1200, 3 * 3600);
        // OR numbers run from 482200 to 482202, and ReportDate is today's date.
        c.execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaCashStockCard (CISlip, IdNum, CashIDnum, "
                           "ItemID, TransDate, Quantity, UnitPrice, Discount, Amount, UserID, "
                           "LocationID, Shift, ReportDate, ORNumber, HostID) "
                           "VALUES (?, 'CASH', 'CASH', ?, ?, 1, ?, ?, ?, '1001', '20', ?, ?, ?, "
                           "'PHARMA-01')"),
            {cashSlip, drug, db::isoDateTime(sold), amount, discount, amount - discount,
             base::demo::shiftOf(sold), db::isoDate(today), QString::number(482200 + i)});
        c.execute(QStringLiteral("UPDATE Inventory.tbPharmaCashNumbers SET CashNumber = ?"),
                  {number + 1});
    }

    // The visits on the employees' account (class "S") are charged to it.
    const db::Recordset employees =
        c.open(QStringLiteral("SELECT o.IDNum, o.AccountNum FROM Patient_Data.tbOutPatient o JOIN "
                              "Build_File.tbCoCompany k ON k.AccountNum = o.AccountNum "
                              "WHERE k.Class = 'S'"));
    // For each visit on a class "S" account, that visit's out-patient stock-card lines from
    // today's date onward are moved onto the visit's own account.
    for (const auto& visit : employees.rows())
        c.execute(QStringLiteral("UPDATE Inventory.tbInvStockCard SET AccountNum = ? WHERE IdNum "
                                 "= ? AND PatientType = 'O' AND TransDate >= ?"),
                  {visit.at(1), visit.at(0), db::isoDate(today)});
}

} // namespace

void fillDemo(db::Connection& c, DemoContext& demo) {
    BulkInsert suppliers(
        c, QStringLiteral("Inventory.tbInvSupplier"),
        {QStringLiteral("SupplierID"), QStringLiteral("SupplierName"), QStringLiteral("Status"),
         QStringLiteral("SupplierType"), QStringLiteral("Address1"), QStringLiteral("Address2"),
         QStringLiteral("Address3"), QStringLiteral("TermsID"), QStringLiteral("TelNum"),
         QStringLiteral("FreeGoods"), QStringLiteral("isVAT"), QStringLiteral("ContactPerson"),
         QStringLiteral("SSL"), QStringLiteral("POMonthsToDeliver"),
         QStringLiteral("DOHSupplierCode"), QStringLiteral("TIN"), QStringLiteral("PDEANum")});
    int id = 0;
    for (const Supplier& s : kSuppliers) {
        ++id;
        // TermsID cycles through 2, 3, 1 as id rises, and FreeGoods alternates with id. For id 3
        // the DOH code is DOH-4103, the TIN is 121-239-000 and the PDEA number is PDEA-S-20233.
        suppliers.add(
            {QString::number(id), QString::fromLatin1(s.name), QString::fromLatin1(s.status),
             QStringLiteral("D"), QString::fromLatin1(s.address), QString::fromLatin1(s.city),
             QStringLiteral("Philippines"), 1 + id % 3, QString::fromLatin1(s.phone), id % 2, 1,
             QString::fromLatin1(s.contact), 0.0, 1.0, QStringLiteral("DOH-%1").arg(4100 + id),
             QStringLiteral("%1-%2-000").arg(100 + id * 7).arg(200 + id * 13),
             QStringLiteral("PDEA-S-%1").arg(20230 + id)});
    }
    // The suppliers must be in the table before items are pointed at them below.
    suppliers.flush();

    // Every item comes from one of the active suppliers; a few have none on record.
    const db::Recordset items =
        c.open(QStringLiteral("SELECT ItemID FROM Inventory.tbInvMaster ORDER BY ItemID"));
    // With eight suppliers this is 7, so ids 1 to 7 are drawn and id 8, the inactive one, is left
    // out.
    const int active = int(std::size(kSuppliers)) - 1;
    for (const auto& row : items.rows()) {
        // About one item in twenty-five is skipped and keeps no supplier.
        if (demo.chance(0.04))
            continue;
        c.execute(
            QStringLiteral("UPDATE Inventory.tbInvMaster SET SupplierID = ? WHERE ItemID = ?"),
            {QString::number(demo.between(1, active)), row.at(0)});
    }
    // This runs after the suppliers so that it sees the finished item and supplier data.
    fillToday(c, demo);
}

} // namespace hospitaldb::reports
