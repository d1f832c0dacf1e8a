/*
 * Inserts five fixed people into the master file, turning each age into a birth date counted back
 * from demo.now, then inserts out-patient visits for the first three of them, each with one doctor
 * and the personal account P0001. Visits name their person by position in the people array, so
 * reordering the first three rows changes whose visit each one is.
 */
#include "hospitaladmin/demo/ManualOutPatientDemo.h"

#include "hospitaladmin/demo/BaseDemo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::manualop {

using base::demo::iso;
using base::demo::isoDay;

void fillDemo(db::Connection& c, DemoContext& demo) {
    struct Person {
        const char* hospNum;
        const char* last;
        const char* first;
        const char* middle;
        const char* sex;
        int age;
        const char* account;
    };
    const Person people[] = {
        {"9059001", "AGUILAR", "BENJAMIN", "SORIANO", "M", 52, "P0001"},
        {"9059002", "PASCUAL", "TERESA", "LIM", "F", 29, "P0001"},
        {"9059003", "NAVARRO", "EDGAR", "PINEDA", "M", 66, "P0001"},
        // Known only in the master file: charged as a new visit, or sent to the employee window.
        {"9059010", "SALAZAR", "MIGUEL", "DOMINGO", "M", 38, "P0001"},
        {"9059011", "FAJARDO", "LIZA", "RAMOS", "F", 31, "S0001"},
    };
    // The birth date is the demo day's date minus the age in years; for example, age 52 gives the
    // date 52 years before today, so the age holds on the demo day.
    for (const Person& p : people)
        c.execute(QStringLiteral("INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName, "
                                 "MiddleName, Sex, BirthDate, MasterAccountCode) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {QString::fromLatin1(p.hospNum), QString::fromLatin1(p.last),
                   QString::fromLatin1(p.first), QString::fromLatin1(p.middle),
                   QString::fromLatin1(p.sex), isoDay(demo.now.date().addYears(-p.age)),
                   QString::fromLatin1(p.account)});

    const db::Recordset doctor =
        c.open(QStringLiteral("SELECT DoctorID FROM Build_File.tbcodoctor ORDER BY DoctorID"));
    // The lowest DoctorID is used; an empty doctor file leaves doctorId null, and the visits are
    // still inserted without a doctor.
    const QVariant doctorId = doctor.eof() ? QVariant() : doctor.field(0);
    // person is an index into people; for example, {"59002B", 1, 1, 1} is PASCUAL, one day back,
    // with LateCharges 1.
    struct Visit {
        const char* id;
        int person;
        int daysAgo;
        int lateCharges;
    };
    const Visit visits[] = {{"59001B", 0, 0, 0}, {"59002B", 1, 1, 1}, {"59003B", 2, 3, 0}};
    // Age is stored as text taken from the person's age.
    for (const Visit& v : visits)
        c.execute(QStringLiteral("INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum, AdmDate, "
                                 "StationID, DoctorID, AccountNum, Age, PatientType, "
                                 "LateCharges, Complaint) VALUES (?, ?, ?, 'OPD', ?, 'P0001', ?, "
                                 "'O', ?, 'FOR REFILL')"),
                  {QString::fromLatin1(v.id), QString::fromLatin1(people[v.person].hospNum),
                   iso(demo.before(v.daysAgo, 3600, base::demo::kLongestVisit)), doctorId,
                   QString::number(people[v.person].age), v.lateCharges});
}

} // namespace hospitaldb::manualop
