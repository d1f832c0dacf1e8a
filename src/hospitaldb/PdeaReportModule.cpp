#include "hospitaldb/PdeaReportModule.h"

#include "platform/db/Connection.h"
#include "platform/db/Registry.h"

namespace hospitaldb {
namespace {

using db::Connection;
using db::Recordset;

// inventory..sp_Pharma_PdeaLocations: the locations marked for the regulated-drug report, by
// name. The window reads the id from the last 100 characters of `Location`, so the name is
// followed by 100 blanks and the id.
Recordset pdeaLocations(Connection& c, const QVariantList&) {
    static const QString sql =
        QStringLiteral("SELECT Location || '%1' || LocationID AS \"Location\", LocationID "
                       "FROM Inventory.tbInvLocation WHERE PDEAReport = 1 "
                       "ORDER BY Location, LocationID")
            .arg(QString(100, QLatin1Char(' ')));
    return c.open(sql);
}

void registerPdeaStandIns() {
    db::Registry::addProcedure(QStringLiteral("Inventory.sp_Pharma_PdeaLocations"), &pdeaLocations);
}

} // namespace

Module pdeaReportModule() {
    Module module;
    module.name = QStringLiteral("PDEA report");
    module.registerStandIns = &registerPdeaStandIns;
    return module;
}

} // namespace hospitaldb
