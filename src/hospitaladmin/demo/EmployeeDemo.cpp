/*
 * Inserts three fixed employees into the patient master file, an employee company account (class
 * 'S') for each one that has an employment date, and one out-patient visit for the employee marked
 * for it. It reads only demo.now and draws nothing from the random engine, so it does not shift
 * the values later fillers get.
 */
#include "hospitaladmin/demo/EmployeeDemo.h"

#include "hospitaladmin/demo/BaseDemo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::employees {
namespace {

struct Employee {
    const char* hospNum;
    const char* last;
    const char* first;
    const char* middle;
    const char* sex;
    const char* born;
    const char* employeeId;
    const char* account;
    const char* employed; // the account's employment date; null: no account of its own
    // Whether this employee gets the out-patient visit inserted below.
    bool visit;
};

const Employee kEmployees[] = {
    {"700101", "SANTOS", "LIZA", "MERCADO", "F", "1988-04-12", "EMP-0101", "S1001", "2014-07-01",
     true},
    {"700102", "AQUINO", "JOEL", "RAMOS", "M", "1992-11-03", "EMP-0102", "S1002", "2019-02-15",
     false},
    // Charged to a company account: the picker refuses to register him.
    {"700103", "VILLAR", "NESTOR", "DIAZ", "M", "1979-08-30", "EMP-0103", "C0001", nullptr, false},
};

} // namespace

void fillDemo(db::Connection& c, DemoContext& demo) {
    for (const Employee& e : kEmployees) {
        // Without an employment date no company row is made, yet the master row below still
        // carries the account code, as C0001 does.
        if (e.employed)
            c.execute(QStringLiteral("INSERT INTO Build_File.tbCoCompany (AccountNum, Company, "
                                     "Class, Address, DateEmployed) VALUES (?, ?, 'S', ?, ?)"),
                      {QString::fromLatin1(e.account),
                       QStringLiteral("%1, %2").arg(QLatin1String(e.last), QLatin1String(e.first)),
                       QStringLiteral("McArthur Highway, Tarlac City"),
                       QString::fromLatin1(e.employed)});
        c.execute(QStringLiteral("INSERT INTO Patient_Data.tbMaster (HospNum, LastName, "
                                 "FirstName, MiddleName, Sex, BirthDate, MasterAccountCode, "
                                 "EmployeeID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {QString::fromLatin1(e.hospNum), QString::fromLatin1(e.last),
                   QString::fromLatin1(e.first), QString::fromLatin1(e.middle),
                   QString::fromLatin1(e.sex), QString::fromLatin1(e.born),
                   QString::fromLatin1(e.account), QString::fromLatin1(e.employeeId)});
        if (!e.visit)
            continue;
        // A visit number below the hospital's series, which the registrations go on with.
        const QString id = QStringLiteral("59101B");
        // The id is a constant, so every entry with visit set would get this same id. Age is the
        // difference of the years only: for someone born 1988-04-12, a hospital made in March of
        // year Y gives Y - 1988 even though the birthday has not yet come.
        c.execute(QStringLiteral("INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum, "
                                 "AdmDate, AccountNum, Age, PatientType) VALUES (?, ?, ?, ?, ?, "
                                 "'E')"),
                  {id, QString::fromLatin1(e.hospNum), base::demo::iso(demo.now.addDays(-3)),
                   QString::fromLatin1(e.account),
                   QString::number(demo.now.date().year() -
                                   QDate::fromString(QLatin1String(e.born), Qt::ISODate).year())});
    }
}

} // namespace hospitaldb::employees
