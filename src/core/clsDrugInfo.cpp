#include "core/clsDrugInfo.h"

#include "core/Conversions.h"
#include "core/SharedDb.h"
#include "core/mdlMain.h"

#include "platform/db/Connection.h"

namespace {

QVariant valueOf(const db::Recordset& rs, const QString& column) {
    const QVariant value = rs.field(column);
    if (value.isNull())
        throw platform::AppError(94, QStringLiteral("Invalid use of Null"));
    return value;
}

double numberOf(const db::Recordset& rs, const QString& column) {
    bool ok = false;
    const double number = valueOf(rs, column).toDouble(&ok);
    if (!ok)
        throw platform::AppError(13, QStringLiteral("Type mismatch"));
    return number;
}

bool flagOf(const QVariant& value) {
    bool ok = false;
    const bool flag = conv::toFlag(value, &ok);
    if (!ok)
        throw platform::AppError(13, QStringLiteral("Type mismatch"));
    return flag;
}

} // namespace

bool clsDrugInfo::Search(const QString& strItemID, const QString& strLocationID) {
    auto& rs = mdlMain::grsDrugInfo;
    rs.reset();
    const bool found = mdlMain::passOnFailure(QStringLiteral("clsDrugInfo.Search"), [&] {
        rs = std::make_shared<db::Recordset>(mdlMain::sessionConnection().call(
            QStringLiteral("Inventory.dbo.Drug_MiniInfo"), {strItemID, strLocationID}));
        if (rs->recordCount() == 0)
            return false;
        DrugName = valueOf(*rs, QStringLiteral("Drug Name")).toString();
        Description = valueOf(*rs, QStringLiteral("Description")).toString();
        StockOnHand = numberOf(*rs, QStringLiteral("Stock"));
        SellingPriceIn = numberOf(*rs, QStringLiteral("IP Price"));
        SellingPriceOut = numberOf(*rs, QStringLiteral("OP Price"));
        Classification = valueOf(*rs, QStringLiteral("ClassID")).toString();
        Discounted = flagOf(valueOf(*rs, QStringLiteral("Discounted")));
        UnitCost = numberOf(*rs, QStringLiteral("UnitCost"));
        // A set status marks an inactive item; no status counts as active.
        const QVariant status = rs->field(QStringLiteral("Status"));
        Active = status.isNull() || !flagOf(status);
        return true;
    });
    rs.reset();
    return found;
}
