/*
 * Fills the inventory lookup tables: supplier terms, units of measure, group types and card types
 * with fixed ids and statuses, then requisition vouchers, lot receipts and stock adjustments. The
 * receipts and adjustments are built on the items that earlier fillers have put in
 * Inventory.tbInvMaster, and their lot digits, expiries, quantities and costs are drawn from the
 * shared random engine, so how many items exist changes the values later fillers get.
 */
#include "hospitaladmin/demo/LookupsDemo.h"

#include "platform/db/Connection.h"

namespace hospitaldb::lookups {
namespace {

struct Named {
    int id;
    const char* name;
    const char* status; // "I" inactive, "A" active
};

// A master table of id, name and status: the given rows in order.
void fill(db::Connection& c, const char* table, const char* columns, const Named* rows, int count) {
    // table and columns are pasted into the SQL text, so they must be literal identifiers naming
    // exactly three columns in the order id, name, status.
    const QString sql = QStringLiteral("INSERT INTO Inventory.%1 (%2) VALUES (?, ?, ?)")
                            .arg(QLatin1String(table), QLatin1String(columns));
    for (int i = 0; i < count; ++i)
        c.execute(sql, {rows[i].id, QString::fromLatin1(rows[i].name),
                        QString::fromLatin1(rows[i].status)});
}

const Named kUnits[] = {{1, "TABLET", "A"},  {2, "CAPSULE", "A"}, {3, "AMPULE", "A"},
                        {4, "VIAL", "A"},    {5, "BOTTLE", "A"},  {6, "SACHET", "A"},
                        {7, "TUBE", "A"},    {8, "PIECE", "A"},   {9, "BOX", "A"},
                        {10, "NEBULE", "A"}, {11, "DOZEN", "I"}};

const Named kGroups[] = {{1, "ANTI-INFECTIVES", "A"},      {2, "ANALGESICS", "A"},
                         {3, "ANTIHYPERTENSIVES", "A"},    {4, "ANTIDIABETICS", "A"},
                         {5, "INTRAVENOUS FLUIDS", "A"},   {6, "VITAMINS AND MINERALS", "A"},
                         {7, "MEDICAL SUPPLIES", "A"},     {8, "REGULATED DRUGS", "A"},
                         {9, "DISCONTINUED PRODUCTS", "I"}};

const Named kCards[] = {{1, "SENIOR CITIZEN", "A"}, {2, "PERSON WITH DISABILITY", "A"},
                        {3, "EMPLOYEE", "A"},       {4, "PHILHEALTH MEMBER", "A"},
                        {5, "HMO MEMBER", "A"},     {6, "OLD LOYALTY CARD", "I"}};

// The replenishment purpose appears twice, so two of the six vouchers share it.
const char* const kRivPurposes[] = {"REPLENISHMENT OF WARD STOCK", "EMERGENCY ROOM STOCK",
                                    "OPERATING ROOM CASE",         "DELIVERY ROOM STOCK",
                                    "CRASH CART REFILL",           "REPLENISHMENT OF WARD STOCK"};

// 'EXPIRED ITEMS' appears twice, so two adjustments carry the same reason.
const char* const kAdjustmentPurposes[] = {
    "EXPIRED ITEMS", "DAMAGED IN STORAGE", "PHYSICAL COUNT VARIANCE",
    "BROKEN VIAL",   "RECALLED LOT",       "EXPIRED ITEMS"};

} // namespace

void fillDemo(db::Connection& c, DemoContext& demo) {
    // The suppliers' terms ids are 1 to 3.
    const struct {
        int id;
        const char* terms;
        int days;
        const char* status;
    } terms[] = {{1, "CASH ON DELIVERY", 0, "A"}, {2, "30 DAYS", 30, "A"},
                 {3, "60 DAYS", 60, "A"},         {4, "90 DAYS", 90, "A"},
                 {5, "15 DAYS", 15, "A"},         {6, "120 DAYS", 120, "I"}};
    for (const auto& t : terms)
        c.execute(
            QStringLiteral("INSERT INTO Inventory.tbInvTerms (TermsID, Terms, NoDays, Status) "
                           "VALUES (?, ?, ?, ?)"),
            {t.id, QString::fromLatin1(t.terms), t.days, QString::fromLatin1(t.status)});
    fill(c, "tbinvUnitOfMeasure", "UnitOfMeasureID, UnitOfMeasure, Status", kUnits,
         int(std::size(kUnits)));
    fill(c, "tbinvGroupType", "GroupCode, GroupDescription, Status", kGroups,
         int(std::size(kGroups)));
    fill(c, "tbPharmaCardType", "CardTypeID, CardTypeName, Status", kCards, int(std::size(kCards)));

    // Every voucher and adjustment is dated on this one day, ten days before the demo is made.
    const QString day = demo.now.date().addDays(-10).toString(QStringLiteral("yyyy-MM-dd"));
    int n = 0;
    // n runs from 1 to 6, giving RIV005001 to RIV005006, zero-padded to six digits.
    for (const char* purpose : kRivPurposes) {
        ++n;
        c.execute(QStringLiteral("INSERT INTO Inventory.tbInvRivHeader (RivNum, RivDate, "
                                 "LocationID, RequestedBy, Purpose) VALUES (?, ?, '20', ?, ?)"),
                  {QStringLiteral("RIV%1").arg(5000 + n, 6, 10, QLatin1Char('0')), day,
                   QStringLiteral("PHARMACY"), QString::fromLatin1(purpose)});
    }
    // One voucher without a reason: the lookup leaves it out.
    c.execute(QStringLiteral("INSERT INTO Inventory.tbInvRivHeader (RivNum, RivDate, LocationID) "
                             "VALUES ('RIV009999', ?, '20')"),
              {day});

    // Lot numbers received of the first items, two deliveries each.
    const db::Recordset items =
        c.open(QStringLiteral("SELECT ItemID FROM Inventory.tbInvMaster ORDER BY ItemID"));
    // At most the first 12 items by ItemID are used; with no items, received is 0 and neither lots
    // nor adjustments are made. The adjustments take items by k % received, so with 4 items the
    // six of them go to items 0, 1, 2, 3, 0 and 1.
    const int received = std::min(items.recordCount(), 12);
    for (int i = 0; i < received; ++i) {
        const QString item = items.value(i, 0).toString();
        // Each item gets two receipts, numbered RR(7100 + 2i) and the next number: item 0 gets
        // RR7100 and RR7101, and item 11 gets RR7122 and RR7123. The lot number is 'L' for the
        // first delivery or 'B' for the second, followed by six random digits.
        for (int delivery = 0; delivery < 2; ++delivery) {
            // Expiry falls 8 to 30 whole months after the day the demo is made.
            const QString expiry = demo.now.date()
                                       .addMonths(demo.between(8, 30))
                                       .toString(QStringLiteral("yyyy-MM-dd"));
            // The elements of a braced list are evaluated left to right, so the lot digits, the
            // quantity (50 to 500) and the unit cost ([1, 40)) are always drawn in that order.
            // With the expiry, each receipt takes four draws.
            c.execute(QStringLiteral("INSERT INTO Inventory.tbinvrrdetails (RRNum, ItemID, "
                                     "LotNumber, ExpiryDate, Quantity, UnitCost) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {QStringLiteral("RR%1").arg(7100 + i * 2 + delivery), item,
                       QStringLiteral("%1%2")
                           .arg(delivery == 0 ? QStringLiteral("L") : QStringLiteral("B"))
                           .arg(demo.between(100000, 999999)),
                       expiry, demo.between(50, 500), demo.real(1.0, 40.0)});
        }
    }
    // Adjustments of those items, with the reasons given.
    for (int k = 0; received > 0 && k < int(std::size(kAdjustmentPurposes)); ++k)
        c.execute(QStringLiteral("INSERT INTO Inventory.tbInvAdjustment (AdjustmentDate, ItemID, "
                                 "LocationID, Quantity, UserID, Purpose) "
                                 "VALUES (?, ?, '20', ?, '1001', ?)"),
                  {day, items.value(k % received, 0).toString(), -demo.between(1, 10),
                   QString::fromLatin1(kAdjustmentPurposes[k])});
}

} // namespace hospitaldb::lookups
