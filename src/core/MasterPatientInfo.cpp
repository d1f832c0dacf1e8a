/*
 * Search calls the stored procedure for a hospital number inside passOnFailure and copies the
 * returned row's text columns into the public fields. isBilled reads the patient table directly
 * and needs no prior Search.
 */
#include "core/MasterPatientInfo.h"

#include "core/Conversions.h"
#include "core/SharedDb.h"

#include "platform/db/Connection.h"

namespace {

// A text column; NULL cannot be stored in a text property.
QString textOf(const db::Recordset& rs, const QString& column) {
    // nonNull turns a NULL column into a value whose string form is stored, so a NULL never
    // reaches the QString fields.
    return conv::nonNull(rs.field(column)).toString();
}

} // namespace

bool MasterPatientInfo::Search(const QString& HospNum) {
    return mdlMain::passOnFailure(QStringLiteral("MasterPatientInfo.Search"), [&] {
        const db::Recordset rs = mdlMain::sessionConnection().call(
            QStringLiteral("Inventory.dbo.Pharma_MasterPatientInfo"), {HospNum});
        // Returning before any assignment leaves every field holding the previous patient.
        if (rs.recordCount() == 0)
            return false;
        PatientName = textOf(rs, QStringLiteral("PatientName"));
        HospitalNumber = textOf(rs, QStringLiteral("HospNum"));
        Sex = textOf(rs, QStringLiteral("Sex"));
        Age = textOf(rs, QStringLiteral("Age"));
        MasterAccountCode = textOf(rs, QStringLiteral("MasterAccountCode"));
        MasterAccountName = textOf(rs, QStringLiteral("MasterAccountName"));
        return true;
    });
}

bool MasterPatientInfo::isBilled(const QString& strIdnum) {
    const db::Recordset rs = mdlMain::sessionConnection().open(
        QStringLiteral("Select Idnum, BillingDate from PATIENT_DATA..tbpatient where idnum = ?"),
        {strIdnum});
    // No row and a NULL billing date both answer false.
    return rs.recordCount() > 0 && !rs.field(QStringLiteral("billingdate")).isNull();
}
