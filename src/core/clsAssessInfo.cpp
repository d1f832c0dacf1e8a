/*
 * Answers the cash-assessment side's patient and item questions through stored procedures and one
 * query on the session connection. Found columns are copied into the instance's properties. The
 * two list queries turn an empty result into an empty optional. The single-answer questions return
 * False, "0.00", a default maximum or an empty text when no row comes back. Properties are written
 * only after a row is found, so a lookup that finds nothing leaves the previous patient's values
 * in place.
 */
#include "core/clsAssessInfo.h"

#include "core/SharedDb.h"

#include "platform/db/Connection.h"
#include "platform/db/Dates.h"

namespace {

db::Connection& connection() {
    return mdlMain::sessionConnection();
}

// PatientList and PatientInformationFound both go through this call: the two options, as strings,
// then the search text.
db::Recordset assessmentInfo(qint16 option1, qint16 option2, const QString& search) {
    return connection().call(QStringLiteral("Inventory..Pharma_CashAssessmentInfo"),
                             {QString::number(option1), QString::number(option2), search});
}

// An empty recordset becomes std::nullopt, so callers test the optional instead of the record
// count; a recordset with rows is returned as it came.
std::optional<db::Recordset> rowsOrNothing(db::Recordset rs) {
    if (rs.recordCount() == 0)
        return std::nullopt;
    return rs;
}

} // namespace

std::optional<db::Recordset> clsAssessInfo::PatientList(qint16 intOption1, qint16 intOption2,
                                                        const QString& strSearch) {
    return rowsOrNothing(assessmentInfo(intOption1, intOption2, strSearch));
}

std::optional<db::Recordset> clsAssessInfo::PatientListCashReturn(const QString& strSearch) {
    return rowsOrNothing(
        connection().call(QStringLiteral("Inventory..Pharma_SearchCashTransbyName"),
                          {strSearch, QStringLiteral("PH")}));
}

bool clsAssessInfo::PatientInformationFound(qint16 intOption1, qint16 intOption2,
                                            const QString& strSearch) {
    const db::Recordset rs = assessmentInfo(intOption1, intOption2, strSearch);
    if (rs.recordCount() == 0)
        return false;
    // Only the current (first) row is read, even when the search matches several patients.
    accountName_ = rs.text(QStringLiteral("MasterAccountName"));
    CivilStatus = rs.text(QStringLiteral("CivilStatusID"));
    // A missing birth date shows as blank.
    const QDate birth = db::parseDate(rs.field(QStringLiteral("BirthDate")));
    BirthDate = birth.isValid() ? db::mdy(birth) : QString();
    Sex = rs.text(QStringLiteral("Sex"));
    Barangay = rs.text(QStringLiteral("Barangay"));
    HouseStreet = rs.text(QStringLiteral("HouseStreet"));
    Address = rs.text(QStringLiteral("Address"));
    ZipCode = rs.text(QStringLiteral("ZipCode"));
    MiddleName = rs.text(QStringLiteral("MiddleName"));
    FirstName = rs.text(QStringLiteral("FirstName"));
    LastName = rs.text(QStringLiteral("LastName"));
    HospNumber = rs.text(QStringLiteral("HospNum"));
    IDnumber = rs.text(QStringLiteral("IDNum"));
    return true;
}

bool clsAssessInfo::GetMedicareType(const QString& strIdnum) {
    const db::Recordset rs =
        connection().call(QStringLiteral("Inventory.dbo.Pharma_GetMedicareType"), {strIdnum});
    if (rs.recordCount() == 0)
        return false;
    MedicareType = rs.text(QStringLiteral("MedicareType"));
    MedDescription = rs.text(QStringLiteral("Description"));
    return true;
}

QString clsAssessInfo::GetPatientTotalCharges(const QString& strIdnum) {
    const db::Recordset rs = connection().call(
        QStringLiteral("Inventory.dbo.Pharma_GetPatientTotalCharges"), {strIdnum});
    if (rs.recordCount() == 0)
        return QStringLiteral("0.00");
    // The amount column goes through Money before it is formatted; with no row the literal "0.00"
    // is returned without any database value.
    return platform::Money::fromValue(rs.field(QStringLiteral("TotalAmount"))).toString();
}

platform::Money clsAssessInfo::GetMaxCharges() {
    const db::Recordset rs =
        connection().open(QStringLiteral("Select coalesce(MaxCharges, 3000) MaxCharges from "
                                         "Inventory..tbPharmaMaxCharges LIMIT 1"));
    // A null MaxCharges already becomes 3000 in the query; no row at all gives 300000 centavos,
    // the same 3000.00 limit.
    return rs.recordCount() == 0
               ? platform::Money::fromCentavos(300000)
               : platform::Money::fromValue(rs.field(QStringLiteral("MaxCharges")));
}

QString clsAssessInfo::GetGeneric(const QString& strItemID) {
    const db::Recordset rs =
        connection().call(QStringLiteral("Inventory.dbo.Pharma_GetGeneric"), {strItemID});
    return rs.recordCount() == 0 ? QString() : rs.text(QStringLiteral("Generic"));
}
