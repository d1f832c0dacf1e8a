/*
 * Adds eight demo suppliers to Inventory.tbInvSupplier through one BulkInsert, numbered 1 to 8 in
 * table order. It then points most items of Inventory.tbInvMaster at a supplier drawn at random
 * from the first seven. The last entry of kSuppliers is the only inactive one ("I"), and the draw
 * stops one short of the table's end, so the inactive supplier never gets items. The suppliers are
 * flushed before the items are updated, so every SupplierID written to an item already exists.
 */
#include "hospitaldb/demo/ReportsDemo.h"

#include "hospitaldb/BulkInsert.h"
#include "platform/db/Connection.h"

namespace hospitaldb::reports {
namespace {

// One demo supplier. When inserted, city goes into Address2 and the country is fixed in Address3.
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
        // Values other than the table's own are derived from the 1-based id. For id 2: TermsID 1 +
        // 2 % 3 = 3, FreeGoods 0, DOH-4102, TIN "114-226-000", PDEA-S-20232. For id 3: TermsID 1,
        // FreeGoods 1.
        suppliers.add(
            {QString::number(id), QString::fromLatin1(s.name), QString::fromLatin1(s.status),
             QStringLiteral("D"), QString::fromLatin1(s.address), QString::fromLatin1(s.city),
             QStringLiteral("Philippines"), 1 + id % 3, QString::fromLatin1(s.phone), id % 2, 1,
             QString::fromLatin1(s.contact), 0.0, 1.0, QStringLiteral("DOH-%1").arg(4100 + id),
             QStringLiteral("%1-%2-000").arg(100 + id * 7).arg(200 + id * 13),
             QStringLiteral("PDEA-S-%1").arg(20230 + id)});
    }
    suppliers.flush();

    // Every item comes from one of the active suppliers; a few have none on record.
    const db::Recordset items =
        c.open(QStringLiteral("SELECT ItemID FROM Inventory.tbInvMaster ORDER BY ItemID"));
    // 8 suppliers minus 1 gives 7, so between(1, 7) never picks ID 8, the inactive supplier at the
    // end of the table. Moving that entry from the last place would let it be drawn.
    const int active = int(std::size(kSuppliers)) - 1;
    for (const auto& row : items.rows()) {
        // About 4 items in 100 are skipped and keep whatever SupplierID they already held.
        if (demo.chance(0.04))
            continue;
        c.execute(
            QStringLiteral("UPDATE Inventory.tbInvMaster SET SupplierID = ? WHERE ItemID = ?"),
            {QString::number(demo.between(1, active)), row.at(0)});
    }
}

} // namespace hospitaldb::reports
