/*
 * Fills the demo's patient tables: past discharged admissions, the in-patients now in the
 * hospital, and out-patient visits. Each of these gets a tbMaster person row made by People. Rows
 * are queued in BulkInsert batches that makePatients flushes at its end. The walk-through
 * patient's tbMaster row and the OPD counter are executed directly. makePatients reads the wards,
 * doctors, nurse names and pharmacists that the hospital and staff steps put in the world. It
 * appends each admission it makes to the world's lists for later steps. pastAdmissionNumbers
 * chooses where past admission numbers start so that they stay below the current ones.
 */
#include "hospitaladmin/demo/BaseDemo.h"

#include "hospitaladmin/BulkInsert.h"
#include "hospitaladmin/demo/DemoCatalogue.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"

namespace hospitaldb::base::demo {
namespace {

// Past and current admissions pick from these, except that current NIC patients always get
// neonatal sepsis.
const char* const kDiagnoses[] = {
    "COMMUNITY-ACQUIRED PNEUMONIA, MODERATE RISK",
    "ACUTE GASTROENTERITIS WITH MODERATE DEHYDRATION",
    "DENGUE FEVER WITH WARNING SIGNS",
    "HYPERTENSIVE URGENCY",
    "TYPE 2 DIABETES MELLITUS, UNCONTROLLED",
    "URINARY TRACT INFECTION",
    "ACUTE APPENDICITIS",
    "CHOLELITHIASIS",
    "BRONCHIAL ASTHMA IN ACUTE EXACERBATION",
    "CEREBROVASCULAR DISEASE, INFARCT",
    "ACUTE CORONARY SYNDROME",
    "CHRONIC KIDNEY DISEASE STAGE 4",
    "PULMONARY TUBERCULOSIS",
    "LEPTOSPIROSIS",
};

// The repeats give the personal account four of the nine entries.
const char* const kAccounts[] = {"P0001", "P0001", "P0001", "P0001", "H0001",
                                 "H0002", "H0003", "C0001", "C0002"};

// Lowercases the text and then capitalises the first letter and each letter after a space, so
// "DELA CRUZ" becomes "Dela Cruz". A letter after a hyphen stays lowercase.
QString titleCase(const QString& upper) {
    QString out = upper.toLower();
    for (int i = 0; i < out.size(); ++i)
        if (i == 0 || out.at(i - 1) == QLatin1Char(' '))
            out[i] = out.at(i).toUpper();
    return out;
}

// Holds the person People::make drew. The age feeds the admission's Age column and its senior
// flags.
struct Master {
    QString hospNum;
    QString last, first, middle;
    QString sex;
    QDate birth;
    int age;
};

// Wraps the tbMaster batch. Each make call draws a person, advances world_.nextHospNum and queues
// a row. It holds references to the demo and the world, so it must not outlive them.
class People {
public:
    People(db::Connection& c, DemoContext& demo, World& world)
        : demo_(demo), world_(world),
          rows_(c, QStringLiteral("Patient_Data.tbMaster"),
                {QStringLiteral("HospNum"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                 QStringLiteral("MiddleName"), QStringLiteral("Sex"), QStringLiteral("BirthDate"),
                 QStringLiteral("CivilStatusID"), QStringLiteral("HouseStreet"),
                 QStringLiteral("Barangay"), QStringLiteral("Address"), QStringLiteral("ZipCode"),
                 QStringLiteral("TelNo"), QStringLiteral("MasterAccountCode"),
                 QStringLiteral("SeniorCitizenID"), QStringLiteral("EmployeeID")}) {}

    Master make(int minAge, int maxAge, const QString& account, const QString& employee = {}) {
        using hospitaldb::demo::femaleNames;
        using hospitaldb::demo::maleNames;
        using hospitaldb::demo::places;
        using hospitaldb::demo::surnames;
        Master m;
        // The number grows by 1–9 on each call, so hospital numbers rise strictly and do not
        // repeat within a run. Starting from 35000, a first step of 3 gives "0035003".
        world_.nextHospNum += demo_.between(1, 9);
        m.hospNum = QString::number(world_.nextHospNum).rightJustified(7, QLatin1Char('0'));
        m.sex = demo_.chance(0.5) ? QStringLiteral("M") : QStringLiteral("F");
        m.last = demo_.pick(surnames());
        m.first = demo_.pick(m.sex == QLatin1String("M") ? maleNames() : femaleNames());
        m.middle = demo_.pick(surnames());
        m.age = demo_.between(minAge, maxAge);
        // When maxAge is 0 the person is a newborn born 1–20 days ago. Otherwise the birth date
        // goes back age years and a further 1–360 days.
        m.birth = maxAge == 0 ? demo_.now.date().addDays(-demo_.between(1, 20))
                              : demo_.now.date().addYears(-m.age).addDays(-demo_.between(1, 360));
        const QString place = demo_.pick(places());
        // "A, B, C" splits into barangay "A" and town "B, C".
        const QString barangay = place.section(QStringLiteral(", "), 0, 0);
        const QString town = place.section(QStringLiteral(", "), 1);
        // Civil status is single under 20 and widowed over 70. Between those ages, three of the
        // four choices are married.
        const QString civil = m.age < 20   ? QStringLiteral("S")
                              : m.age > 70 ? QStringLiteral("W")
                                           : demo_.pick(QStringList{"S", "M", "M", "M"});
        // The values follow the column order given in the constructor. The phone is "09" plus nine
        // digits, which is eleven digits in all. Account and employee are null when empty, and
        // only people aged 60 or over get a senior ID.
        rows_.add({m.hospNum, m.last, m.first, m.middle, m.sex, isoDay(m.birth), civil,
                   QStringLiteral("%1 %2 St.")
                       .arg(demo_.between(1, 480))
                       .arg(titleCase(demo_.pick(surnames()))),
                   barangay, town, QStringLiteral("2300"),
                   QStringLiteral("09%1").arg(demo_.between(100000000, 999999999)),
                   account.isEmpty() ? QVariant() : QVariant(account),
                   m.age >= 60 ? QVariant(QStringLiteral("SC-%1").arg(demo_.between(10000, 99999)))
                               : QVariant(),
                   employee.isEmpty() ? QVariant() : QVariant(employee)});
        return m;
    }

    void flush() { rows_.flush(); }

private:
    DemoContext& demo_;
    World& world_;
    BulkInsert rows_;
};

// Always adds the period, even when the middle name is empty.
QString displayName(const Master& m) {
    return m.last + QStringLiteral(", ") + m.first + QLatin1Char(' ') + m.middle.left(1) +
           QLatin1Char('.');
}

} // namespace

// Picks the largest step, from 3 down to 1, for which count × step stays below kCurrentAdmissions.
// The start is the smaller of 2400000 and kCurrentAdmissions − 1 − count × step. The caller adds 1
// to step for each admission, so the last number is at most start + count × step, which is always
// below kCurrentAdmissions.
PastAdmissionNumbers pastAdmissionNumbers(qint64 count) {
    // The usual block (2400001 up, steps of one to three) holds about 33,000 admissions; a longer
    // history starts lower, and one too long for steps of three takes smaller ones.
    constexpr qint64 kUsualFirst = 2400000;
    int step = 3;
    while (step > 1 && count * step >= kCurrentAdmissions)
        --step;
    // Even a step of 1 cannot fit when count reaches kCurrentAdmissions, so the fill stops with a
    // database error.
    if (count * step >= kCurrentAdmissions)
        throw platform::AppError(platform::AppError::kDatabaseError,
                                 QStringLiteral("%1 past admissions do not fit below the current "
                                                "admission numbers.")
                                     .arg(count),
                                 QStringLiteral("hospitaldb.fillDemo"));
    return {std::min(kUsualFirst, kCurrentAdmissions - 1 - count * step), step};
}

void makePatients(db::Connection& c, DemoContext& demo, World& world) {
    // The first hospital number is therefore at least 35001.
    world.nextHospNum = 35000;
    People people(c, demo, world);
    BulkInsert admissions(
        c, QStringLiteral("Patient_Data.tbPatient"),
        {QStringLiteral("IDNum"), QStringLiteral("HospNum"), QStringLiteral("AdmDate"),
         QStringLiteral("RoomID"), QStringLiteral("StationID"), QStringLiteral("DoctorID"),
         QStringLiteral("AccountNum"), QStringLiteral("Age"), QStringLiteral("SeniorCitizen"),
         QStringLiteral("PharmaSeniorDiscounted"), QStringLiteral("BillingDate"),
         QStringLiteral("LateCharges"), QStringLiteral("CashBasis"), QStringLiteral("PackageID"),
         QStringLiteral("DischargeDate"), QStringLiteral("Diagnosis")});
    BulkInsert patients2(c, QStringLiteral("Patient_Data.tbPatient2"),
                         {QStringLiteral("IdNum"), QStringLiteral("PatientsMed")});
    BulkInsert notices(c, QStringLiteral("Station.tbDischargeNotice"),
                       {QStringLiteral("IDNum"), QStringLiteral("NoticeDate"),
                        QStringLiteral("OrderedDate"), QStringLiteral("DischargeNurse"),
                        QStringLiteral("Remarks")});
    BulkInsert clearances(c, QStringLiteral("Billing.tbClearance"),
                          {QStringLiteral("IDNum"), QStringLiteral("RevenueID"),
                           QStringLiteral("UserID"), QStringLiteral("ClearDate"),
                           QStringLiteral("ClearRemarks")});

    // Past admissions, discharged and billed: the patients of most of the stock-card history.
    // Each had its discharge notice and was cleared by the pharmacy.
    const int pastCount = std::max<qint64>(5, demo.size.stockCardLines / 40);
    const PastAdmissionNumbers past = pastAdmissionNumbers(pastCount);
    qint64 admissionNumber = past.first;
    for (int i = 0; i < pastCount; ++i) {
        const Ward& ward = world.wards[size_t(i) % world.wards.size()];
        const QString account = QString::fromLatin1(demo.pick(kAccounts));
        // NIC patients are newborns, PW patients are aged 1–14, and every other ward gets ages
        // 18–88.
        const Master m = people.make(ward.id == QLatin1String("NIC")  ? 0
                                     : ward.id == QLatin1String("PW") ? 1
                                                                      : 18,
                                     ward.id == QLatin1String("NIC")  ? 0
                                     : ward.id == QLatin1String("PW") ? 14
                                                                      : 88,
                                     account);
        admissionNumber += demo.between(1, past.maxStep);
        Admission a;
        a.id = QString::number(admissionNumber);
        a.hospNum = m.hospNum;
        a.name = displayName(m);
        a.stationId = ward.id;
        a.roomId = demo.pick(ward.rooms);
        a.doctorId = demo.pick(world.doctors);
        // Admission falls 12–400 days back, less up to a day. Discharge follows 2–10 days later,
        // plus up to about eleven hours.
        a.admitted = demo.now.addDays(-demo.between(12, 400)).addSecs(-demo.between(0, 86399));
        a.discharged = a.admitted.addDays(demo.between(2, 10)).addSecs(demo.between(0, 40000));
        // Times run back from discharge: ordered 3 h before, noticed 2.5 h before, billed 2 h
        // before and cleared 1 h before, so the steps stay in that order.
        admissions.add({a.id, a.hospNum, iso(a.admitted), a.roomId, a.stationId, a.doctorId,
                        account, QString::number(m.age), m.age >= 60 ? 1 : 0, m.age >= 60 ? 1 : 0,
                        iso(a.discharged.addSecs(-7200)), 0, 0, QVariant(), iso(a.discharged),
                        QString::fromLatin1(demo.pick(kDiagnoses))});
        // The max with 1 avoids a modulo by zero. value() gives an empty name when there are no
        // nurses.
        notices.add({a.id, iso(a.discharged.addSecs(-9000)), iso(a.discharged.addSecs(-10800)),
                     world.nurseNames.value(i % std::max<qsizetype>(1, world.nurseNames.size())),
                     QStringLiteral("MAY GO HOME.")});
        // The first pharmacist clears every past admission, or an empty user when there is none.
        clearances.add({a.id, QStringLiteral("PH"), world.pharmacists.value(0),
                        iso(a.discharged.addSecs(-3600)),
                        QStringLiteral("NO PENDING REQUEST. RETURNS POSTED.")});
        world.discharged.push_back(a);
    }

    // The patients in the hospital now. Their index decides which billing situation they are
    // in, so that even a small hospital has every one of them.
    admissionNumber = kCurrentAdmissions;
    for (int i = 0; i < demo.size.admittedPatients; ++i) {
        // Every ward has patients, the ICU and the NIC included.
        const Ward& ward = world.wards[size_t(i) % world.wards.size()];
        const bool nic = ward.id == QLatin1String("NIC");
        const bool pedia = ward.id == QLatin1String("PW");
        // Every fifth patient outside NIC and PW is a senior aged 60–92. The other adults are
        // 18–59.
        const bool senior = i % 5 == 0 && !nic && !pedia;
        const int minAge = nic ? 0 : pedia ? 1 : senior ? 60 : 18;
        const int maxAge = nic ? 0 : pedia ? 14 : senior ? 92 : 59;
        const QString account = QString::fromLatin1(demo.pick(kAccounts));
        const Master m = people.make(minAge, maxAge, account);
        admissionNumber += demo.between(1, 4);
        Admission a;
        a.id = QString::number(admissionNumber);
        a.hospNum = m.hospNum;
        a.name = displayName(m);
        a.stationId = ward.id;
        // i divided by the ward count is the patient's turn within its ward. With seven wards,
        // patients 0, 7 and 14 get MW's first, second and third rooms.
        a.roomId = ward.rooms.at(i / int(world.wards.size()) % ward.rooms.size());
        // Doctors are assigned by index rather than at random.
        a.doctorId = world.doctors.at((i * 5 + 1) % world.doctors.size());
        // Admission falls 0–9 days back, less one to about 22 hours.
        a.admitted = demo.now.addDays(-demo.between(0, 9)).addSecs(-demo.between(3600, 80000));

        // The index cycles guarantee every situation. For example, i = 3 is billed with late
        // charges, i = 6 is closed, and i = 8 is cleared and so also has a notice.
        const bool billedLate = i % 10 == 3;   // bill made, late charges allowed
        const bool billedClosed = i % 10 == 6; // bill made, no more charges
        const bool cleared = i % 13 == 8;      // cleared by the pharmacy for discharge
        const bool notice = cleared || i % 9 == 2;
        a.cleared = cleared;
        const bool cashBasis = i % 11 == 5;
        // Only billed patients get a billing date. The first argument is 0 for closed bills at i =
        // 6, 26, 46… and 1 for the rest, for example i = 16.
        const QVariant billed = (billedLate || billedClosed)
                                    ? QVariant(iso(demo.before(billedClosed && i % 20 == 6 ? 0 : 1,
                                                               demo.between(600, 20000), 20000)))
                                    : QVariant();
        // A current admission has no discharge date. EXE01 goes to i = 7, 26, 45….
        admissions.add({a.id, a.hospNum, iso(a.admitted), a.roomId, a.stationId, a.doctorId,
                        account, QString::number(m.age), m.age >= 60 ? 1 : 0, m.age >= 60 ? 1 : 0,
                        billed, billedLate ? 1 : 0, cashBasis ? 1 : 0,
                        i % 19 == 7 ? QVariant(QStringLiteral("EXE01")) : QVariant(), QVariant(),
                        QString::fromLatin1(nic ? "NEONATAL SEPSIS" : demo.pick(kDiagnoses))});
        // PatientsMed is 1 for i = 4, 21, 38….
        patients2.add({a.id, i % 17 == 4 ? 1 : 0});
        if (notice) {
            // Ordered today by the doctor, noted by the ward half an hour later.
            const qint64 ago = demo.between(3600, 30000);
            notices.add(
                {a.id, iso(demo.before(0, ago - 1800, 30000)), iso(demo.before(0, ago, 30000)),
                 world.nurseNames.value(i % std::max<qsizetype>(1, world.nurseNames.size())),
                 QStringLiteral("MAY GO HOME. FOLLOW-UP AFTER 1 WEEK.")});
        }
        // The clearance goes to the first pharmacist within the last half hour.
        if (cleared)
            clearances.add({a.id, QStringLiteral("PH"), world.pharmacists.value(0),
                            iso(demo.before(0, demo.between(60, 1800), 1800)),
                            QStringLiteral("NO PENDING REQUEST. RETURNS POSTED.")});
        world.admitted.push_back(a);
    }

    // Out-patient visits: most of them today, some yesterday (late charges allowed), one of the
    // hospital's own employees.
    BulkInsert visits(c, QStringLiteral("Patient_Data.tbOutPatient"),
                      {QStringLiteral("IDNum"), QStringLiteral("HospNum"),
                       QStringLiteral("AdmDate"), QStringLiteral("StationID"),
                       QStringLiteral("DoctorID"), QStringLiteral("AccountNum"),
                       QStringLiteral("Age"), QStringLiteral("PatientType"),
                       QStringLiteral("SeniorCitizen"), QStringLiteral("PharmaSeniorDiscounted"),
                       QStringLiteral("LateCharges"), QStringLiteral("Complaint")});
    static const char* const kComplaints[] = {
        "COUGH AND COLDS", "FEVER",          "HYPERTENSION, FOR REFILL", "ANIMAL BITE",
        "LACERATED WOUND", "ABDOMINAL PAIN", "DIABETES, FOLLOW-UP",      "SORE THROAT"};
    // Generated visit numbers start at 61201 or above, leaving 61199 free for the walk-through
    // visit. The last number reached is stored in tbOPDNumber.
    int opdNumber = 61200;
    for (int i = 0; i < demo.size.outPatients; ++i) {
        // Only index 2 is an employee visit, with the staff account, employee 3003 and patient
        // type "E". A hospital with fewer than three out-patients has none.
        const bool employee = i == 2;
        const QString account = employee ? QStringLiteral("S0001") : QStringLiteral("P0001");
        // Every fourth visit is a senior aged 60–84; the others are 5–58.
        const Master m = people.make(i % 4 == 0 ? 60 : 5, i % 4 == 0 ? 84 : 58, account,
                                     employee ? QStringLiteral("3003") : QString());
        opdNumber += demo.between(1, 5);
        Admission a;
        // The suffix is "A" when i % 3 == 1 and "B" otherwise. Visits with i % 4 == 1 come through
        // the ER.
        a.id = QString::number(opdNumber) + QLatin1Char(i % 3 == 1 ? 'A' : 'B');
        a.hospNum = m.hospNum;
        a.name = displayName(m);
        a.stationId = i % 4 == 1 ? QStringLiteral("ER") : QStringLiteral("OPD");
        a.roomId = QStringLiteral("OPD");
        a.doctorId = world.doctors.at((i * 3 + 2) % world.doctors.size());
        // i = 3 is a day old and gets late charges. i = 6 is three days old and does not. i = 13
        // satisfies i % 5 == 3 first, so it is a day old.
        const int daysAgo = i % 5 == 3 ? 1 : i % 7 == 6 ? 3 : 0;
        a.admitted = demo.before(daysAgo, demo.between(0, 3 * 3600), kLongestVisit);
        visits.add({a.id, a.hospNum, iso(a.admitted), a.stationId, a.doctorId, account,
                    QString::number(m.age), employee ? QStringLiteral("E") : QStringLiteral("O"),
                    m.age >= 60 ? 1 : 0, 0, daysAgo == 1 ? 1 : 0,
                    QString::fromLatin1(demo.pick(kComplaints))});
        world.outPatients.push_back(a);
    }
    // The walk-through visit is added only when at least one out-patient exists.
    if (demo.size.outPatients > 0) {
        // The out-patient of the README's walk, made without the demo's chance so that nothing
        // else of the hospital depends on it.
        Admission& a = world.walkThroughOutPatient;
        // The values are fixed, and its tbMaster row is written directly with only seven columns.
        a.id = QStringLiteral("61199A");
        a.hospNum = QStringLiteral("9061199");
        a.name = QStringLiteral("VILLANUEVA, GRACE T.");
        a.stationId = QStringLiteral("ER");
        a.roomId = QStringLiteral("OPD");
        // value() gives the first doctor code, or an empty one when the list is empty.
        a.doctorId = world.doctors.value(0);
        a.admitted = demo.before(0, 2 * 3600, kLongestVisit);
        c.execute(QStringLiteral("INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName, "
                                 "MiddleName, Sex, BirthDate, MasterAccountCode) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {a.hospNum, QStringLiteral("VILLANUEVA"), QStringLiteral("GRACE"),
                   QStringLiteral("TORRES"), QStringLiteral("F"),
                   isoDay(demo.now.date().addYears(-47)), QStringLiteral("P0001")});
        visits.add({a.id, a.hospNum, iso(a.admitted), a.stationId, a.doctorId,
                    QStringLiteral("P0001"), QStringLiteral("47"), QStringLiteral("O"), 0, 0, 0,
                    QStringLiteral("ACUTE GASTROENTERITIS")});
    }
    // With no out-patients, the stored number stays at 61200.
    c.execute(
        QStringLiteral("INSERT INTO Patient_Data.tbOPDNumber (LastNumber, Suffix) VALUES (?, ?)"),
        {opdNumber, QStringLiteral("B")});

    // Every batch is flushed here, after all its rows are queued.
    people.flush();
    admissions.flush();
    patients2.flush();
    notices.flush();
    clearances.flush();
    visits.flush();
}

} // namespace hospitaldb::base::demo
