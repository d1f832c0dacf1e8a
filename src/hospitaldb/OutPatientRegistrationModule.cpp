#include "hospitaldb/OutPatientRegistrationModule.h"

#include "platform/db/Connection.h"
#include "platform/db/Registry.h"
#include "platform/db/Transaction.h"

#include <optional>

namespace hospitaldb {
namespace {

// Patient_Data.sp_aopd_GetNewOPDID: the next out-patient number, returned as `IdNum` (its digits;
// the caller adds the visit's letter). The hospital's numbering takes it
// (Pharma_TakeOPDNumber, HospitalNumbersModule): in the caller's transaction, so that a second
// workstation waits for this one's commit and never gets the same number, and a number taken by
// a save that is rolled back is given again. Outside a transaction the call takes one of its own.
db::Recordset getNewOpdId(db::Connection& c, const QVariantList&) {
    std::optional<db::Transaction> own;
    if (!c.inTransaction())
        own.emplace(c);
    const QString number = QString::number(
        c.open(QStringLiteral("SELECT Pharma_TakeOPDNumber() AS IdNum")).value(0, 0).toLongLong());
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
