/*
 * Calls the category procedure for one admission and turns its row into a PatientsCategory, each
 * flag written as "Y" or "N".
 */
#include "core/PatientsCategory.h"

#include "core/Conversions.h"
#include "core/SharedDb.h"
#include "platform/db/Connection.h"

std::optional<PatientsCategory> GetPatientsCategory(const QString& admission) {
    const db::Recordset rs = mdlMain::sessionConnection().call(
        QStringLiteral("Inventory..Pharma_GetPharmaPatientsCategory"), {admission});
    if (rs.recordCount() == 0)
        return std::nullopt;
    // Builds the "Y"/"N" strings the drug profile prints.
    auto yesNo = [](bool yes) { return yes ? QStringLiteral("Y") : QStringLiteral("N"); };
    PatientsCategory c;
    c.Age = rs.text(QStringLiteral("Age"));
    c.Sex = rs.text(QStringLiteral("Sex"));
    c.SR = yesNo(conv::toFlag(rs.field(QStringLiteral("SR"))));
    c.PM = yesNo(conv::toFlag(rs.field(QStringLiteral("PM"))));
    // The CASH flag is inverted: a true field gives "N".
    c.CASH = yesNo(!conv::toFlag(rs.field(QStringLiteral("CASH"))));
    return c;
}
