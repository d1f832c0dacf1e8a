#include "hospitaldb/ManualPostingModule.h"

#include "platform/db/Connection.h"
#include "platform/db/Dates.h"
#include "platform/db/Registry.h"

namespace hospitaldb {
namespace {

using db::Connection;
using db::Recordset;

// Inventory..Pharma_ReportPreview: one line of a preview slip, its 27 values in the columns'
// order (hospital number, patient id, item, posting time "mm/dd/yyyy hh:mm:ss", summary code,
// slip, quantity, second quantity, amount, employee, dosage, doctor, location, revenue, room,
// shift, four free texts, the amount as shown, five free texts, workstation).
Recordset reportPreview(Connection& c, const QVariantList& a) {
    const QString postedAt = db::toIso(argText(a, 3));
    c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaChargePreview (HospNum, IdNum, "
                             "ItemID, TransDate, SummaryCode, RefNum, Quantity, QtyIssued, "
                             "Amount, UserID, DosageID, DoctorID, LocationID, RevenueID, RoomID, "
                             "Shift, Field17, Field18, Field19, Field20, AmountText, Field22, "
                             "Field23, Field24, Field25, Field26, HostID) VALUES (?, ?, ?, ?, ?, "
                             "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {argText(a, 0),  argText(a, 1),   argText(a, 2),   postedAt,        argText(a, 4),
               argText(a, 5),  argNumber(a, 6), argNumber(a, 7), argNumber(a, 8), argText(a, 9),
               argText(a, 10), argText(a, 11),  argText(a, 12),  argText(a, 13),  argText(a, 14),
               argText(a, 15), argText(a, 16),  argText(a, 17),  argText(a, 18),  argText(a, 19),
               argText(a, 20), argText(a, 21),  argText(a, 22),  argText(a, 23),  argText(a, 24),
               argText(a, 25), argText(a, 26)});
    return Recordset();
}

void registerManualPostingStandIns() {
    db::Registry::addProcedure(QStringLiteral("Inventory.Pharma_ReportPreview"), &reportPreview);
}

} // namespace

Module manualPostingModule() {
    Module module;
    module.name = QStringLiteral("manual posting");
    module.registerStandIns = &registerManualPostingStandIns;
    return module;
}

} // namespace hospitaldb
