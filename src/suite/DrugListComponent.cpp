/*
 * Builds the drug pick-list and returns what PickListDialog::pick gives back. One query joins the
 * stock rows of a single location to the item master and its generic name. The DrugsORCSR option
 * and a generic code narrow that query, and the generic code also sets the caption. Each result
 * row becomes six formatted cells with a tone, and the whole list is handed to the dialog.
 */
#include "suite/DrugListComponent.h"

#include "platform/db/Connection.h"
#include "suite/ComponentValues.h"
#include "suite/PickListDialog.h"

namespace suite {
namespace {

// Whole quantities show no decimals and the rest show two: 12.0 gives "12" and 2.5 gives "2.50".
QString quantityText(double value) {
    return value == double(qint64(value)) ? QString::number(qint64(value))
                                          : QString::number(value, 'f', 2);
}

} // namespace

QString DrugListComponent::ShowList(const QVariant& searchText, const QVariant&, const QVariant&,
                                    const QVariant& genericCode, const QVariant& browseOnly,
                                    const QString& openOn) {
    db::Connection& c = connection();
    PickList list;
    list.title = QStringLiteral("Drug List");
    list.headers = {QStringLiteral("Code"),     QStringLiteral("Drug Name"),
                    QStringLiteral("Generic"),  QStringLiteral("Stock"),
                    QStringLiteral("IP Price"), QStringLiteral("OP Price")};
    list.widths = {70, 270, 170, 70, 80, 80};
    list.rightAligned = {3, 4, 5};
    list.searchColumns = {1, 2};
    list.searchText = searchText.toString();
    list.current = openOn.trimmed();
    if (browseOnly.toBool())
        list.caption = QStringLiteral("Drug Inquiry");

    // The description is appended after a space only when it is non-empty, so an empty description
    // leaves no trailing space. Column 6 (Inactive) is 1 when either the master row or the stock
    // row has ItemStatus '1'.
    QString text = QStringLiteral(
        "SELECT m.ItemID, m.ItemName || CASE WHEN coalesce(m.ItemDesc, '') = '' THEN '' "
        "ELSE ' ' || m.ItemDesc END AS Name, coalesce(g.GenericName, '') AS GenericName, "
        "i.StockOnHand, i.SellingPriceIn, i.SellingPriceOut, "
        "CASE WHEN m.ItemStatus = '1' OR i.ItemStatus = '1' THEN 1 ELSE 0 END AS Inactive "
        "FROM Inventory.tbinvent i JOIN Inventory.tbInvMaster m ON m.ItemID = i.ItemID "
        "LEFT JOIN Inventory.tbForGeneric g ON g.GenericID = m.GenericID "
        "WHERE i.LocationID = '20'");
    QVariantList params;
    if (!DrugsORCSR)
        text += QStringLiteral(" AND m.ItemType = 'D'");
    // A blank or whitespace-only generic code adds no filter. When genericCodeOf yields nothing,
    // the bound value is a null QVariant. The caption lookup reuses params.constLast(), so it
    // names the same generic the list is filtered on.
    if (!genericCode.toString().trimmed().isEmpty()) {
        const auto generic = genericCodeOf(genericCode);
        text += QStringLiteral(" AND m.GenericID = ?");
        params << (generic ? QVariant(*generic) : QVariant());
        const db::Recordset name =
            c.open(QStringLiteral("SELECT GenericName FROM Inventory.tbForGeneric "
                                  "WHERE GenericID = ?"),
                   {params.constLast()});
        list.caption =
            name.recordCount() > 0
                ? QStringLiteral("Drug List - G: %1").arg(name.text(QStringLiteral("GenericName")))
                : QStringLiteral("Drug List - no such generic");
    }
    // ItemID sorts last so that items with the same name and description keep a fixed order.
    text += QStringLiteral(" ORDER BY m.ItemName, m.ItemDesc, m.ItemID");

    const db::Recordset rs = c.open(text, params);
    list.rows.reserve(rs.recordCount());
    for (const auto& r : rs.rows()) {
        PickList::Row row;
        const double stock = r.at(3).toDouble();
        row.cells = {r.at(0).toString(),
                     r.at(1).toString(),
                     r.at(2).toString(),
                     quantityText(stock),
                     QString::number(r.at(4).toDouble(), 'f', 2),
                     QString::number(r.at(5).toDouble(), 'f', 2)};
        // Muted takes precedence over Warning, so an inactive item with zero stock is shown muted.
        // Negative stock also counts as out of stock.
        if (r.at(6).toBool())
            row.tone = PickList::Tone::Muted;
        else if (CheckStockWarning && stock <= 0)
            row.tone = PickList::Tone::Warning;
        list.rows.append(std::move(row));
    }
    return PickListDialog::pick(std::move(list));
}

} // namespace suite
