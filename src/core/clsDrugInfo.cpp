/*
 * Looks up one item at one stock location through Drug_MiniInfo and copies its columns into the
 * clsDrugInfo properties. While it reads, the shared mdlMain::grsDrugInfo pointer holds the
 * recordset.
 */
#include "core/clsDrugInfo.h"

#include "core/Conversions.h"
#include "core/SharedDb.h"
#include "core/mdlMain.h"

#include "platform/db/Connection.h"

namespace {

// Null columns become a non-null value through conv::nonNull before they are turned into text or a
// flag.
QVariant valueOf(const db::Recordset& rs, const QString& column) {
    return conv::nonNull(rs.field(column));
}

double numberOf(const db::Recordset& rs, const QString& column) {
    return conv::toNumber(rs.field(column));
}

} // namespace

bool clsDrugInfo::Search(const QString& strItemID, const QString& strLocationID) {
    auto& rs = mdlMain::grsDrugInfo;
    // The shared recordset is dropped before the call, so during the read it holds nothing or this
    // search's result.
    rs.reset();
    const bool found = mdlMain::passOnFailure(QStringLiteral("clsDrugInfo.Search"), [&] {
        rs = std::make_shared<db::Recordset>(mdlMain::sessionConnection().call(
            QStringLiteral("Inventory.dbo.Drug_MiniInfo"), {strItemID, strLocationID}));
        if (rs->recordCount() == 0)
            return false;
        DrugName = valueOf(*rs, QStringLiteral("Drug Name")).toString();
        Description = valueOf(*rs, QStringLiteral("Description")).toString();
        StockOnHand = numberOf(*rs, QStringLiteral("Stock"));
        // Both prices arrive as plain numbers and are taken as pesos.
        SellingPriceIn = platform::Money::fromPesos(numberOf(*rs, QStringLiteral("IP Price")));
        SellingPriceOut = platform::Money::fromPesos(numberOf(*rs, QStringLiteral("OP Price")));
        Classification = valueOf(*rs, QStringLiteral("ClassID")).toString();
        Discounted = conv::toFlag(valueOf(*rs, QStringLiteral("Discounted")));
        UnitCost = numberOf(*rs, QStringLiteral("UnitCost"));
        // A set status marks an inactive item; no status counts as active.
        Active = !conv::toFlag(rs->field(QStringLiteral("Status")));
        return true;
    });
    rs.reset();
    return found;
}
