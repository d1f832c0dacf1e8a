#include "hospitaldb/OutPatientRegistrationModule.h"

#include "platform/db/Connection.h"
#include "platform/db/Registry.h"
#include "platform/db/Transaction.h"

#include <optional>

namespace hospitaldb {
namespace {

// Patient_Data.sp_aopd_GetNewOPDID: the next out-patient number, returned as `IdNum` (its digits;
// the caller adds the visit's letter). The number is taken by adding one to
// tbOPDNumber.LastNumber before reading it back, in the caller's transaction, so that a second
// workstation waits for this one's commit and never gets the same number; a number taken by a
// save that is rolled back is given again. Outside a transaction the call takes one of its own.
db::Recordset getNewOpdId(db::Connection& c, const QVariantList&) {
    std::optional<db::Transaction> own;
    if (!c.inTransaction())
        own.emplace(c);
    if (c.execute(QStringLiteral("UPDATE Patient_Data.tbOPDNumber SET LastNumber = LastNumber + 1"),
                  {}) == 0)
        c.execute(QStringLiteral(
                      "INSERT INTO Patient_Data.tbOPDNumber (LastNumber, Suffix) VALUES (1, 'B')"),
                  {});
    db::Recordset result = c.open(
        QStringLiteral("SELECT LastNumber FROM Patient_Data.tbOPDNumber ORDER BY LastNumber DESC"));
    const QString number = QString::number(result.field(0).toLongLong());
    if (own)
        own->commit();
    return db::Recordset({QStringLiteral("IdNum")}, {{number}});
}

void registerOutPatientRegistrationStandIns() {
    db::Registry::addProcedure(QStringLiteral("Patient_Data.sp_aopd_GetNewOPDID"), &getNewOpdId);
}

} // namespace

Module outPatientRegistrationModule() {
    Module module;
    module.name = QStringLiteral("out-patient registration");
    module.registerStandIns = &registerOutPatientRegistrationStandIns;
    return module;
}

} // namespace hospitaldb
