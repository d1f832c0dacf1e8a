#include "hospitaldb/EmployeeModule.h"

#include "platform/db/Connection.h"
#include "platform/db/Dates.h"
#include "platform/db/Like.h"
#include "platform/db/Registry.h"

namespace hospitaldb {
namespace {

using db::Connection;
using db::Recordset;

// The employee search reads the employees alone, however large the master file grows.
const char* const kEmployeeSchema = R"sql(
CREATE INDEX IF NOT EXISTS Patient_Data.ixMasterEmployee ON tbMaster(EmployeeID);
)sql";

// Inventory..Pharma_CompanySearchEmp: the employees of the master file who hold a charge account
// (of any class: the picker checks the class), whose hospital number, last name, first name or
// "LAST, FIRST" holds the text; every employee for an empty text.
Recordset companySearchEmp(Connection& c, const QVariantList& a) {
    const QString held = db::likeContaining(argText(a, 0).trimmed());
    return c.open(
        QStringLiteral(
            "SELECT HospNum AS \"HospNum\", coalesce(LastName, '') AS \"LastName\", "
            "coalesce(FirstName, '') AS \"FirstName\", coalesce(MiddleName, '') AS "
            "\"MiddleName\", MasterAccountCode AS \"AccountNum\" FROM Patient_Data.tbMaster "
            "WHERE EmployeeID > '' AND MasterAccountCode > '' AND (upper(HospNum) LIKE upper(?) "
            "ESCAPE '!' OR upper(LastName) LIKE upper(?) ESCAPE '!' OR upper(FirstName) LIKE "
            "upper(?) ESCAPE '!' OR upper(coalesce(LastName, '') || ', ' || coalesce(FirstName, "
            "'')) LIKE upper(?) ESCAPE '!') ORDER BY LastName, FirstName, HospNum"),
        {held, held, held, held});
}

// Whole years from an ISO birth date to a day; empty when the date is missing.
QString ageOn(const QString& birthIso, const QDate& day) {
    const QDate born = QDate::fromString(birthIso.left(10), Qt::ISODate);
    if (!born.isValid() || !day.isValid())
        return QString();
    int years = day.year() - born.year();
    if (day < born.addYears(years))
        --years;
    return QString::number(std::max(years, 0));
}

// Patient_Data..sp_aopd_Update_tbOutpatient: records an out-patient visit from its 19 positional
// values; this hospital keeps the hospital number (1), the OPD number (2), the charge account (3)
// and the visit's time (19, "mm/dd/yyyy hh:mm:ss"). The visit is an employee's ('E'); its age is
// the patient's on that day.
Recordset updateOutpatient(Connection& c, const QVariantList& a) {
    const QString hospNum = argKey(a, 0);
    const QString visitAt = db::toIso(argText(a, 18));
    const Recordset master = c.open(
        QStringLiteral("SELECT BirthDate FROM Patient_Data.tbMaster WHERE HospNum = ?"), {hospNum});
    const QString age = master.recordCount() > 0
                            ? ageOn(master.text(QStringLiteral("BirthDate")),
                                    QDate::fromString(visitAt.left(10), Qt::ISODate))
                            : QString();
    c.execute(QStringLiteral("INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum, AdmDate, "
                             "AccountNum, Age, PatientType) VALUES (?, ?, ?, ?, ?, 'E')"),
              {argKey(a, 1), hospNum, visitAt, argText(a, 2), age});
    return Recordset();
}

void registerEmployeeStandIns() {
    db::Registry::addProcedure(QStringLiteral("Inventory.Pharma_CompanySearchEmp"),
                               &companySearchEmp);
    db::Registry::addProcedure(QStringLiteral("Patient_Data.sp_aopd_Update_tbOutpatient"),
                               &updateOutpatient);
}

} // namespace

Module employeeModule() {
    Module module;
    module.name = QStringLiteral("employee's medicines");
    module.schema = {QString::fromUtf8(kEmployeeSchema)};
    module.registerStandIns = &registerEmployeeStandIns;
    return module;
}

} // namespace hospitaldb
