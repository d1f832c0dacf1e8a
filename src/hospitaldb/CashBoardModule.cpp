#include "hospitaldb/CashBoardModule.h"

#include "platform/db/Connection.h"
#include "platform/db/Registry.h"

namespace hospitaldb {
namespace {

using db::Connection;
using db::Recordset;

// The lines of an assessment, in the order they were assessed, each with the user key its print
// lines were written under and the description its slip first printed: code, " - ", name and
// description, a blank and the generic. A revoked assessment has nothing left to pay, so nothing
// to reprint. The server ignores blanks around the reference, as it does when it compares text.
Recordset cashReprint(Connection& c, const QVariantList& a) {
    const QString reference = argKey(a, 0);
    return c.open(
        QStringLiteral("SELECT c.UserID AS UserID, trim(c.ItemID) || ' - ' || "
                       "coalesce(c.Description, '') || ' ' || coalesce(g.GenericName, '') AS "
                       "Description, c.Quantity AS Quantity, c.Amount AS Amount, c.ItemID AS "
                       "ItemID FROM Billing.tbCashCommunication c LEFT JOIN Inventory.tbInvMaster "
                       "m ON m.ItemID = c.ItemID LEFT JOIN Inventory.tbForGeneric g ON "
                       "g.GenericID = m.GenericID WHERE c.Refnum = ? AND "
                       "coalesce(c.RecordStatus, '') <> 'R' ORDER BY c.CashCommID"),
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
