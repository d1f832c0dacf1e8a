/*
 * Seeds the demo hospital's reference tables and its staff through one database connection. It
 * also fills the World lists that the patient step draws from. makeHospital writes the hospital
 * record, pharmacy settings, stations with their rooms, companies, dosages and packages. It
 * records the wards, the requesting stations and the dosage codes in the world. It takes nothing
 * from the demo context, so its rows are the same on every run. makeStaff queues doctors and
 * log-on employees in two BulkInsert batches, flushing each one when it is complete. It fills the
 * doctor, licensed-doctor, nurse and pharmacist lists, and its random draws come from the demo
 * context.
 */
#include "hospitaladmin/demo/BaseDemo.h"

#include "hospitaladmin/BulkInsert.h"
#include "hospitaladmin/demo/DemoCatalogue.h"
#include "platform/Cipher.h"
#include "platform/db/Connection.h"

namespace hospitaldb::base::demo {
namespace {

// Describes one tbCoStation row. For a ward, the last four fields describe the tbCoRoom rows
// generated under it. Non-ward rows leave them empty or zero and produce no rooms.
struct StationRow {
    const char* id;
    const char* name;
    bool ward;
    const char* roomPrefix;
    int rooms;
    const char* roomClass;
    double rate;
};

// Patients stay in the wards, ICU and NIC; OR, ER, DR and OPD send requests for patients who
// stay elsewhere or are seen there.
const StationRow kStations[] = {
    {"MW", "Medical Ward", true, "MW-2", 12, "WARD", 850},
    {"SW", "Surgical Ward", true, "SW-3", 10, "WARD", 850},
    {"PW", "Pediatric Ward", true, "PW-4", 8, "SEMI-PRIVATE", 1500},
    {"OBW", "OB-Gyne Ward", true, "OB-5", 8, "SEMI-PRIVATE", 1500},
    {"PVT", "Private Wing", true, "PV-6", 10, "PRIVATE", 3200},
    {"ICU", "Intensive Care Unit", true, "ICU-", 6, "ICU", 5500},
    {"NIC", "Neunatal ICU", true, "NIC-", 4, "NICU", 4800},
    {"OR", "Operating Room", false, "", 0, "", 0},
    {"ER", "Emergency Room", false, "", 0, "", 0},
    {"DR", "Delivery Room", false, "", 0, "", 0},
    {"OPD", "Out-Patient Department", false, "", 0, "", 0},
};

struct Person {
    const char* id;
    const char* last;
    const char* first;
    const char* middle;
};

// Describes one tbpasswordmain row. The password is held as plain text here and is enciphered with
// the demo's key and seed before it is inserted. The rights and the two right codes are copied
// unchanged.
struct Employee {
    const char* id;
    const char* department;
    const char* last;
    const char* first;
    const char* middle;
    const char* password;
    const char* rights;
    const char* rightCode1;
    const char* rightCode2;
};

// The demo's log-on accounts (docs/DATABASE.md lists them): pharmacy staff in department "15",
// supervisors who confirm late charges (rights codes 'A' and 'S') in "15" and "00", and the
// nurses who send the requests (department "06").
const Employee kEmployees[] = {
    {"1001", "15", "DELA CRUZ", "MARIA", "LOPEZ", "PHARMA", "S", "", ""},
    {"1002", "15", "SANTOS", "JOSE", "RAMOS", "DISPENSE", "", "", ""},
    {"1003", "15", "REYES", "ANA", "BAUTISTA", "REYES03", "S", "A", "N"},
    {"1004", "15", "TOMAS", "JOMAR", "DIZON", "AIDE04", "", "", ""},
    {"2001", "15", "GARCIA", "ROSARIO", "TAN", "SUPER", "S", "A", "S"},
    {"2002", "00", "MENDOZA", "RAMON", "CRUZ", "ADMIN", "S", "A", "S"},
    {"3001", "06", "VILLANUEVA", "MARICEL", "ABAD", "NURSE01", "", "", ""},
    {"3002", "06", "AQUINO", "JOCELYN", "PINEDA", "NURSE02", "", "", ""},
    {"3003", "06", "NAVARRO", "KRISTOFFER", "LIM", "NURSE03", "", "", ""},
    {"3004", "06", "SALAZAR", "RHEA", "SISON", "NURSE04", "", "", ""},
    {"3005", "06", "MERCADO", "PAOLO", "DAVID", "NURSE05", "", "", ""},
    {"3006", "06", "BERNARDO", "CAMILLE", "ROXAS", "NURSE06", "", "", ""},
    {"3007", "06", "ESPIRITU", "MAY ANN", "CORPUZ", "NURSE07", "", "", ""},
    {"3008", "06", "PANGILINAN", "ANGELO", "SAMSON", "NURSE08", "", "", ""},
};

// Doctor i gets entry i % 12. With 28 doctors, the first four specialties get three doctors each
// and the rest get two.
const char* const kSpecialties[] = {
    "Internal Medicine", "Pediatrics",     "Obstetrics and Gynecology",
    "General Surgery",   "Anesthesiology", "Family Medicine",
    "Cardiology",        "Pulmonology",    "Orthopedics",
    "Neurology",         "Nephrology",     "Gastroenterology",
};

// Returns the first letter followed by a period, so "LOPEZ" gives "L.". An empty name gives an
// empty string, and the employee's name column then ends with the space written after the first
// name.
QString initialOf(const QString& name) {
    return name.isEmpty() ? QString() : name.left(1) + QLatin1Char('.');
}

} // namespace

void makeHospital(db::Connection& c, DemoContext& demo, World& world) {
    // The name is kept in the world and is also the first column of the single hospital-info row
    // below.
    world.hospitalName = QStringLiteral("SAN LORENZO GENERAL HOSPITAL");
    // The three trailing numbers fill the senior discount and the two cash-employee discount
    // columns, in that order.
    c.execute(
        QStringLiteral("INSERT INTO Patient_Data.tbHospitalInfo (Company, Address1, Address2, "
                       "TelNo, SeniorDiscount, CashEmployeeDiscount, CashEmployeeDiscount2) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {world.hospitalName, QStringLiteral("McArthur Highway, Brgy. San Isidro, Tarlac City"),
         QStringLiteral("Tarlac 2300, Philippines"), QStringLiteral("(045) 982-4410"), 20.0, 10.0,
         5.0});

    c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaOptions (CommunicationTimer, "
                             "SeniorCitizenDiscount) VALUES (?, ?)"),
              {1, 20});
    // The switches are keyed by an IDKey string and all are set to "1". Each description states
    // the rule the switch turns on.
    const QList<QVariantList> switches = {
        {QStringLiteral("14"), QStringLiteral("1"),
         QStringLiteral("Posted quantities are whole numbers")},
        {QStringLiteral("15"), QStringLiteral("1"),
         QStringLiteral("Confirm quantities above 50 or amounts above 5000")},
        {QStringLiteral("80"), QStringLiteral("1"),
         QStringLiteral("Suppliers carry a PDEA number")},
    };
    for (const QVariantList& row : switches)
        c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue, "
                                 "Description) VALUES (?, ?, ?)"),
                  row);
    // The shifts start at 7:00, 15:00 and 23:00, which gives three eight-hour shifts.
    c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaShift (FirstHr, FirstMin, SecondHr, "
                             "SecondMin, ThirdHr, ThirdMin) VALUES (?, ?, ?, ?, ?, ?)"),
              {7, 0, 15, 0, 23, 0});
    // Each row is the discount amount, the TypeA and TypeB flags as 1 or 0, and a description.
    const QList<QVariantList> discounts = {
        {5.0, 1, 0, QStringLiteral("Suki card")},
        {10.0, 1, 1, QStringLiteral("Employee dependent")},
        {20.0, 1, 1, QStringLiteral("Senior citizen")},
        {20.0, 0, 1, QStringLiteral("Person with disability")},
        {15.0, 1, 0, QStringLiteral("Doctor's family")},
        {50.0, 0, 1, QStringLiteral("Charity")},
    };
    for (const QVariantList& row : discounts)
        c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaDiscounts (Discount, TypeA, TypeB, "
                                 "Description) VALUES (?, ?, ?, ?)"),
                  row);
    // The 5000 matches the amount named in switch 15's description.
    c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaMaxCharges (MaxCharges) VALUES (?)"),
              {5000.0});
    // Two rows go in one statement. The parameter list is flattened in row order, so it must hold
    // three values for each VALUES group.
    c.execute(
        QStringLiteral("INSERT INTO Inventory.tbInvLocation (LocationID, Location, PDEAReport) "
                       "VALUES (?, ?, ?), (?, ?, ?)"),
        {QStringLiteral("20"), QStringLiteral("PHARMACY"), 1, QStringLiteral("17"),
         QStringLiteral("CENTRAL SUPPLY ROOM"), 1});

    // Every station gets a row. Only ward stations go on to generate rooms; the others are
    // recorded as requesting stations.
    for (const StationRow& s : kStations) {
        c.execute(QStringLiteral("INSERT INTO Build_File.tbCoStation (StationID, Station, IsWard) "
                                 "VALUES (?, ?, ?)"),
                  {QString::fromLatin1(s.id), QString::fromLatin1(s.name), s.ward ? 1 : 0});
        if (!s.ward) {
            world.requestingStations << QString::fromLatin1(s.id);
            continue;
        }
        // Wards are pushed in kStations order, so world.wards runs MW, SW, PW, OBW, PVT, ICU, NIC.
        // The patient step picks wards by index modulo this size.
        Ward ward{QString::fromLatin1(s.id), QString::fromLatin1(s.name), {}};
        for (int r = 1; r <= s.rooms; ++r) {
            // The room number is padded to two digits: "MW-2" with room 1 gives "MW-201", and
            // "ICU-" with room 6 gives "ICU-06". rightJustified does not truncate, so a hundredth
            // room would get three digits.
            const QString room = QString::fromLatin1(s.roomPrefix) +
                                 QString::number(r).rightJustified(2, QLatin1Char('0'));
            c.execute(QStringLiteral("INSERT INTO Build_File.tbCoRoom (RoomID, StationID, "
                                     "RoomClass, RoomRate) VALUES (?, ?, ?, ?)"),
                      {room, ward.id, QString::fromLatin1(s.roomClass), s.rate});
            ward.rooms << room;
        }
        world.wards.push_back(ward);
    }

    // The first letter of each account number matches its Class. The personal account has a null
    // address. The patient step's kAccounts draws from these account numbers.
    const QList<QVariantList> companies = {
        {QStringLiteral("P0001"), QStringLiteral("PERSONAL ACCOUNT"), QStringLiteral("P"),
         QString()},
        {QStringLiteral("H0001"), QStringLiteral("MABUHAY HEALTHCARE HMO, INC."),
         QStringLiteral("H"), QStringLiteral("Ortigas Center, Pasig City")},
        {QStringLiteral("H0002"), QStringLiteral("PACIFIC STAR MEDICAL CARD"), QStringLiteral("H"),
         QStringLiteral("Ayala Avenue, Makati City")},
        {QStringLiteral("H0003"), QStringLiteral("LUZON HEALTH PLAN, INC."), QStringLiteral("H"),
         QStringLiteral("Dau, Mabalacat, Pampanga")},
        {QStringLiteral("C0001"), QStringLiteral("CENTRAL LUZON RICE MILLS CORP."),
         QStringLiteral("C"), QStringLiteral("Brgy. Sto. Cristo, Tarlac City")},
        {QStringLiteral("C0002"), QStringLiteral("TARLAC AGRI-VENTURES COOPERATIVE"),
         QStringLiteral("C"), QStringLiteral("Brgy. San Roque, Paniqui, Tarlac")},
        {QStringLiteral("S0001"), QStringLiteral("SAN LORENZO GENERAL HOSPITAL EMPLOYEES"),
         QStringLiteral("S"), QStringLiteral("McArthur Highway, Tarlac City")},
    };
    for (const QVariantList& row : companies)
        c.execute(QStringLiteral("INSERT INTO Build_File.tbCoCompany (AccountNum, Company, Class, "
                                 "Address) VALUES (?, ?, ?, ?)"),
                  row);

    // The third value is the number of doses per day. Q4H is 24 / 4 = 6, and PRN is 0 because it
    // has no fixed count.
    const QList<QVariantList> dosages = {
        {QStringLiteral("OD"), QStringLiteral("Once a day"), 1},
        {QStringLiteral("BID"), QStringLiteral("Twice a day"), 2},
        {QStringLiteral("TID"), QStringLiteral("Three times a day"), 3},
        {QStringLiteral("QID"), QStringLiteral("Four times a day"), 4},
        {QStringLiteral("Q4H"), QStringLiteral("Every 4 hours"), 6},
        {QStringLiteral("Q6H"), QStringLiteral("Every 6 hours"), 4},
        {QStringLiteral("Q8H"), QStringLiteral("Every 8 hours"), 3},
        {QStringLiteral("Q12H"), QStringLiteral("Every 12 hours"), 2},
        {QStringLiteral("HS"), QStringLiteral("At bedtime"), 1},
        {QStringLiteral("AC"), QStringLiteral("Before meals"), 3},
        {QStringLiteral("PC"), QStringLiteral("After meals"), 3},
        {QStringLiteral("PRN"), QStringLiteral("As needed"), 0},
        {QStringLiteral("STAT"), QStringLiteral("Immediately, once"), 1},
        {QStringLiteral("ODAM"), QStringLiteral("Once a day in the morning"), 1},
    };
    for (const QVariantList& row : dosages) {
        c.execute(QStringLiteral("INSERT INTO Build_File.tbcodosage (DosageID, Dosage, Frequency) "
                                 "VALUES (?, ?, ?)"),
                  row);
        // Only the codes are kept, in table order.
        world.dosages << row.at(0).toString();
    }

    // The patient step attaches EXE01 to some current admissions.
    c.execute(QStringLiteral("INSERT INTO Build_File.tbCoExecutivePackage (PackageID, Package, "
                             "Amount) VALUES (?, ?, ?), (?, ?, ?)"),
              {QStringLiteral("EXE01"), QStringLiteral("EXECUTIVE CHECK-UP PACKAGE A"), 12500.0,
               QStringLiteral("EXE02"),
               QStringLiteral("EXECUTIVE CHECK-UP PACKAGE B (WITH 2D ECHO)"), 18900.0});
    Q_UNUSED(demo);
}

// Doctor rows are queued first and flushed before the employee batch starts.
void makeStaff(db::Connection& c, DemoContext& demo, World& world) {
    // Doctors: codes 101 and up; "225" is the outside doctor, whose S2 number is typed in.
    BulkInsert doctors(c, QStringLiteral("Build_File.tbcodoctor"),
                       {QStringLiteral("DoctorID"), QStringLiteral("LastName"),
                        QStringLiteral("FirstName"), QStringLiteral("MiddleName"),
                        QStringLiteral("Specialization"), QStringLiteral("s2number")});
    const QStringList& last = hospitaldb::demo::surnames();
    // Doctor i gets a code from 101 + 4i to 104 + 4i. Each doctor therefore has its own block of
    // four, and the codes run from 101 to at most 212, so they never collide with "225".
    for (int i = 0; i < 28; ++i) {
        // About 45% of the doctors are female, and the first name is drawn from the matching list.
        const bool female = demo.chance(0.45);
        const QString first =
            demo.pick(female ? hospitaldb::demo::femaleNames() : hospitaldb::demo::maleNames());
        const QString code = QString::number(101 + i * 4 + demo.between(0, 3));
        // Most doctors hold an S2 licence for regulated drugs; some do not.
        const QVariant s2 = (i % 3 == 2)
                                ? QVariant(QString())
                                : QVariant(QStringLiteral("S2-%1").arg(demo.between(10000, 99999),
                                                                       6, 10, QLatin1Char('0')));
        // The surname comes from a fixed index, (i * 7 + 3) modulo the list size, while the middle
        // name is random. Doctors with i % 7 == 6 get a null S2 number, overriding the string
        // chosen above.
        doctors.add({code, last.at((i * 7 + 3) % last.size()), first, demo.pick(last),
                     QString::fromLatin1(kSpecialties[i % std::size(kSpecialties)]),
                     (i % 7 == 6) ? QVariant() : s2});
        world.doctors << code;
        // A doctor is licensed only when it has neither the empty nor the null S2 value. Of i = 0
        // to 13, that excludes 2, 5, 6, 8, 11 and 13.
        if (i % 3 != 2 && i % 7 != 6)
            world.licensedDoctors << code;
    }
    // The outside doctor is not added to world.doctors, so no generated admission uses it.
    doctors.add({QStringLiteral("225"), QStringLiteral("OUTSIDE DOCTOR"), QString(), QString(),
                 QStringLiteral("Outside Physician"), QVariant()});
    doctors.flush();

    BulkInsert staff(c, QStringLiteral("PASSWORD.tbpasswordmain"),
                     {QStringLiteral("EmployeeID"), QStringLiteral("DepartmentID"),
                      QStringLiteral("Password"), QStringLiteral("Name"),
                      QStringLiteral("Initials"), QStringLiteral("Rights"),
                      QStringLiteral("Right_Code1"), QStringLiteral("Right_Code2")});
    // Each employee row is queued as it is read, and department decides which world list the ID
    // joins.
    for (const Employee& e : kEmployees) {
        const QString lastName = QString::fromLatin1(e.last);
        const QString first = QString::fromLatin1(e.first);
        const QString middle = QString::fromLatin1(e.middle);
        // The initials are in first-middle-last order, while the name column leads with the
        // surname ("LAST, FIRST M.").
        const QString initials = first.left(1) + middle.left(1) + lastName.left(1);
        staff.add({QString::fromLatin1(e.id), QString::fromLatin1(e.department),
                   platform::cipherText(QStringLiteral("E"), demo.cipherKey,
                                        QString::fromLatin1(e.password), demo.cipherSeed),
                   lastName + QStringLiteral(", ") + first + QLatin1Char(' ') + initialOf(middle),
                   initials, QString::fromLatin1(e.rights), QString::fromLatin1(e.rightCode1),
                   QString::fromLatin1(e.rightCode2)});
        const QString department = QString::fromLatin1(e.department);
        // Department "06" staff become nurses, and their names are written "FIRST M. LAST" for
        // discharge notices. Department "15" staff become pharmacists in table order, so 1001 is
        // the first. Department "00" joins neither list.
        if (department == QLatin1String("06")) {
            world.nurses << QString::fromLatin1(e.id);
            world.nurseNames << first + QLatin1Char(' ') + middle.left(1) + QStringLiteral(". ") +
                                    lastName;
        } else if (department == QLatin1String("15"))
            world.pharmacists << QString::fromLatin1(e.id);
    }
    staff.flush();
}

} // namespace hospitaldb::base::demo
