#include "hospitaldb/ManualPostingModule.h"

#include "platform/db/Connection.h"
#include "platform/db/Dates.h"
#include "platform/db/Registry.h"

namespace hospitaldb {
namespace {

using db::Connection;
using db::Recordset;

QVariant value(const QVariantList& args, int index) {
    return index < args.size() && !args.at(index).isNull() ? args.at(index) : QVariant();
}

QString text(const QVariantList& args, int index) {
    return value(args, index).toString();
}

QVariant number(const QVariantList& args, int index) {
    const QString t = text(args, index).trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t.toDouble());
}

// Inventory..Pharma_ReportPreview: one line of a preview slip, its 27 values in the columns'
// order (hospital number, patient id, item, posting time "mm/dd/yyyy hh:mm:ss", summary code,
// slip, quantity, second quantity, amount, employee, dosage, doctor, location, revenue, room,
// shift, four free texts, the amount as shown, five free texts, workstation).
Recordset reportPreview(Connection& c, const QVariantList& a) {
    const QString postedAt = db::toIso(text(a, 3));
    c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaChargePreview (HospNum, IdNum, "
                             "ItemID, TransDate, SummaryCode, RefNum, Quantity, QtyIssued, "
                             "Amount, UserID, DosageID, DoctorID, LocationID, RevenueID, RoomID, "
                             "Shift, Field17, Field18, Field19, Field20, AmountText, Field22, "
                             "Field23, Field24, Field25, Field26, HostID) VALUES (?, ?, ?, ?, ?, "
                             "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {text(a, 0),   text(a, 1),   text(a, 2),   postedAt,    text(a, 4),  text(a, 5),
               number(a, 6), number(a, 7), number(a, 8), text(a, 9),  text(a, 10), text(a, 11),
               text(a, 12),  text(a, 13),  text(a, 14),  text(a, 15), text(a, 16), text(a, 17),
               text(a, 18),  text(a, 19),  text(a, 20),  text(a, 21), text(a, 22), text(a, 23),
               text(a, 24),  text(a, 25),  text(a, 26)});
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
