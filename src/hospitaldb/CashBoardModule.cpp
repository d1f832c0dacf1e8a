#include "hospitaldb/CashBoardModule.h"

#include "platform/db/Connection.h"
#include "platform/db/Registry.h"

namespace hospitaldb {
namespace {

using db::Connection;
using db::Recordset;

// The lines of an assessment, in the order they were assessed, each with the user key its print
// lines were written under. A revoked assessment has nothing left to pay, so nothing to reprint.
// The server ignores blanks around the reference, as it does when it compares text.
Recordset cashReprint(Connection& c, const QVariantList& a) {
    const QString reference = argKey(a, 0);
    return c.open(QStringLiteral("SELECT UserID, Description, Quantity, Amount, ItemID FROM "
                                 "Billing.tbCashCommunication WHERE Refnum = ? AND "
                                 "coalesce(RecordStatus, '') <> 'R' ORDER BY CashCommID"),
                  {reference});
}

void registerCashBoardStandIns() {
    db::Registry::addProcedure(QStringLiteral("Inventory.Pharma_GetCashReprint"), &cashReprint);
}

} // namespace

Module cashBoardModule() {
    Module module;
    module.name = QStringLiteral("cash assessments on the board");
    module.registerStandIns = &registerCashBoardStandIns;
    return module;
}

} // namespace hospitaldb
