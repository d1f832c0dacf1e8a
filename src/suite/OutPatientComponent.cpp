/*
 * Looks up one out-patient visit by OPD number and copies its patient, doctor and account details
 * into the component's public fields. The query joins the visit to the master record, the doctor
 * and the company, so a visit with a missing link still loads, with empty text in the unlinked
 * fields.
 */
#include "suite/OutPatientComponent.h"

#include "platform/db/Connection.h"
#include "suite/ComponentSql.h"

namespace suite {

bool OutPatientComponent::Search(const QVariant& opdNumber) {
    db::Connection& c = connection();
    // OPD numbers are kept in capitals ("61203B"); a number typed in small letters finds its visit.
    const QString number = opdNumber.toString().trimmed().toUpper();
    // A blank or whitespace-only number is refused before any query runs, and the previously
    // loaded visit stays in the fields.
    if (number.isEmpty())
        return false;
    // The visit table is the driving table, so a visit whose hospital, doctor or account number
    // has no match still returns one row; coalesce() turns the unmatched columns into empty text.
    const db::Recordset rs = c.open(
        QStringLiteral("SELECT o.IDNum, o.HospNum, %1 AS PatientName, coalesce(o.Age, '') AS Age, "
                       "coalesce(m.Sex, '') AS Sex, coalesce(o.DoctorID, '') AS DoctorID, "
                       "%2 AS Doctor, coalesce(o.AccountNum, '') AS AccountNum, "
                       "coalesce(k.Company, '') AS Company "
                       "FROM Patient_Data.tbOutPatient o "
                       "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = o.HospNum "
                       "LEFT JOIN Build_File.tbcodoctor d ON d.DoctorID = o.DoctorID "
                       "LEFT JOIN Build_File.tbCoCompany k ON k.AccountNum = o.AccountNum "
                       "WHERE o.IDNum = ?")
            .arg(sql::personName(QStringLiteral("m")), sql::personName(QStringLiteral("d"))),
        {number});
    // No match leaves every field as the last successful Search set it.
    if (rs.recordCount() == 0)
        return false;
    OPDNumber = rs.text(QStringLiteral("IDNum"));
    HospitalNumber = rs.text(QStringLiteral("HospNum"));
    PatientName = rs.text(QStringLiteral("PatientName"));
    Age = rs.text(QStringLiteral("Age"));
    Sex = rs.text(QStringLiteral("Sex"));
    DoctorCode = rs.text(QStringLiteral("DoctorID"));
    Doctor = rs.text(QStringLiteral("Doctor"));
    AccountNumber = rs.text(QStringLiteral("AccountNum"));
    AccountName = rs.text(QStringLiteral("Company"));
    return true;
}

} // namespace suite
