/*
 * Loads drug data for the drug component's objects through the owning component's connection.
 * DrugGeneric::Search fetches a generic's name by its numeric code. DrugObject::SearchDrug reads
 * one inventory-master item together with its stock and prices at a location, its generic name and
 * its supplier. Both functions assign their public fields only after a row is found, so a failed
 * lookup leaves the last loaded values in place.
 */
#include "suite/DrugComponent.h"

#include "platform/db/Connection.h"
#include "suite/ComponentValues.h"

namespace suite {

// genericCodeOf accepts a whole number given as a number or as text. For example, 12, "12" and "
// 12.0 " all give 12, while "12.5" or "abc" return false before any query. The converted number,
// not the text, is bound.
bool DrugGeneric::Search(const QVariant& genericCode) {
    db::Connection& c = owner_.connection();
    const auto code = genericCodeOf(genericCode);
    if (!code)
        return false;
    const db::Recordset rs =
        c.open(QStringLiteral("SELECT GenericName FROM Inventory.tbForGeneric WHERE GenericID = ?"),
               {*code});
    if (rs.recordCount() == 0)
        return false;
    GenericName = rs.text(QStringLiteral("GenericName"));
    return true;
}

// The master row comes back whenever the item exists. The left join on tbinvent at the trimmed
// location supplies Stocked, StockOnHand and prices, each 0 where the item is not carried there.
// The item counts as inactive when either the master row or the location row has ItemStatus '1'.
bool DrugObject::SearchDrug(const QString& code, const QString& location,
                            const QVariant& mustBeStocked) {
    db::Connection& c = owner_.connection();
    const QString item = code.trimmed();
    if (item.isEmpty())
        return false;
    const db::Recordset rs = c.open(
        QStringLiteral(
            "SELECT m.ItemID, m.ItemName, coalesce(m.ItemDesc, '') AS ItemDesc, "
            "coalesce(g.GenericName, '') AS GenericName, coalesce(m.Barcode, '') AS Barcode, "
            "CASE WHEN m.ItemStatus = '1' OR i.ItemStatus = '1' THEN 1 ELSE 0 END AS Inactive, "
            "coalesce(m.IsSeniorDiscounted, 0) AS SeniorDiscounted, coalesce(m.Route, '') AS "
            "Route, "
            "CASE WHEN i.ItemID IS NOT NULL THEN 1 ELSE 0 END AS Stocked, coalesce(i.StockOnHand, "
            "0) AS StockOnHand, "
            "coalesce(i.SellingPriceIn, 0) AS SellingPriceIn, "
            "coalesce(i.SellingPriceOut, 0) AS SellingPriceOut, "
            "coalesce(s.SupplierName, '') AS SupplierName "
            "FROM Inventory.tbInvMaster m "
            "LEFT JOIN Inventory.tbinvent i ON i.ItemID = m.ItemID AND i.LocationID = ? "
            "LEFT JOIN Inventory.tbForGeneric g ON g.GenericID = m.GenericID "
            "LEFT JOIN Inventory.tbInvSupplier s ON s.SupplierID = m.SupplierID "
            "WHERE m.ItemID = ?"),
        {location.trimmed(), item});
    if (rs.recordCount() == 0)
        return false;
    // Only a true mustBeStocked rejects an item not carried at the location. The default invalid
    // QVariant converts to false, so by default any master item is found.
    if (mustBeStocked.toBool() && !rs.field(QStringLiteral("Stocked")).toBool())
        return false;

    DrugCode = rs.text(QStringLiteral("ItemID"));
    DrugName = rs.text(QStringLiteral("ItemName"));
    Description = rs.text(QStringLiteral("ItemDesc"));
    GenericName = rs.text(QStringLiteral("GenericName"));
    Status = rs.field(QStringLiteral("Inactive")).toBool();
    SeniorCitizenDiscounted = rs.field(QStringLiteral("SeniorDiscounted")).toInt() != 0;
    OralOrInjectible = rs.text(QStringLiteral("Route"));
    Invent.StockOnHand = rs.field(QStringLiteral("StockOnHand")).toDouble();
    // Prices are read as Money from the stored values. When the item has no location row, the
    // coalesce in the query supplies 0.
    Invent.SellingPriceIn = platform::Money::fromValue(rs.field(QStringLiteral("SellingPriceIn")));
    Invent.SellingPriceOut =
        platform::Money::fromValue(rs.field(QStringLiteral("SellingPriceOut")));
    Invent.Barcode = rs.text(QStringLiteral("Barcode"));
    Supplier.SupplierName = rs.text(QStringLiteral("SupplierName"));
    return true;
}

} // namespace suite
