/*
 * Tests of the patient component against the fixture's folder, after SetUp replaces the demo's
 * pending requests with a known set. LoadCommunication returns the request board, one row per
 * patient and requesting station, read by column position through Column. keys() turns each row
 * into "patient@station", so one list compares both which rows come back and their order. LoadInfo
 * reads one admission into the component's fields, and ListUnitDosePatients lists patients with
 * active unit-dose orders.
 */
#include "DataComponentFixture.h"

#include "platform/AppError.h"

namespace {

using suitetest::DataComponentTest;

// Columns of the request board's list, by position.
enum Column { HospNum, PatientId, Name, Qty, Room, Requested, Station, StationId, Billed, Warn };

// Pending in-patient lines: 3100001 has two at TW and one at OR, and 3100002 has one at TW; 91001A
// has two out-patient lines at OPD.
class PatientComponentTest : public DataComponentTest {
protected:
    void SetUp() override {
        DataComponentTest::SetUp();
        clearRequests();
        addRequest("3100001", "TW", "99001", "2026-12-10 08:00:00");
        addRequest("3100001", "TW", "99004", "2026-12-10 09:00:00");
        addRequest("3100001", "OR", "99001", "2026-12-10 07:00:00");
        addRequest("3100002", "TW", "99001", "2026-12-09 23:00:00");
        // Not pending, or not for the pharmacy: never listed.
        addRequest("3100002", "TW", "99004", "2026-12-01 08:00:00", "I", "I");
        addRequest("3100001", "TW", "99004", "2026-12-01 08:00:00", "I", "R");
        // addRequest returns the new request number, which picks out that one line and gives it
        // RevenueID 'LB', taking it off the board.
        folder->exec("UPDATE Station.tbnursecommunicationfile SET RevenueID = 'LB' "
                     "WHERE RequestNum = ?",
                     {addRequest("3100002", "OR", "99001", "2026-12-01 06:00:00")});
        addRequest("91001A", "OPD", "99001", "2026-12-12 08:10:00", "O");
        addRequest("91001A", "OPD", "99004", "2026-12-12 08:10:00", "O");
        // The component connects after the rows are in place, and every test uses it.
        patients = connected<suite::PatientComponent>(suite::names::PatientComponent);
    }

    // Patient id and requesting station of every row.
    static QStringList keys(const db::Recordset& rs) {
        // Rows are read by index; a row of patient 3100001 at station TW gives "3100001@TW".
        QStringList out;
        for (int row = 0; row < rs.recordCount(); ++row)
            out << rs.value(row, PatientId).toString() + "@" + rs.value(row, StationId).toString();
        return out;
    }

    std::unique_ptr<suite::PatientComponent> patients;
};

TEST_F(PatientComponentTest, BoardListGroupsPendingLinesByPatientAndStation) {
    // Sort 1 orders groups by their first pending request: 3100002@TW (12/09 23:00), then
    // 3100001@OR (12/10 07:00), then 3100001@TW (12/10 08:00).
    const db::Recordset rs = patients->LoadCommunication("", "", 2, 1, "I");
    ASSERT_EQ(keys(rs), QStringList({"3100002@TW", "3100001@OR", "3100001@TW"}));
    EXPECT_EQ(rs.fieldCount(), 10);

    // A plain row: its number of pending lines, room, first request and the requesting station.
    const int plain = 2;
    EXPECT_EQ(rs.value(plain, HospNum).toString(), "0099001");
    EXPECT_EQ(rs.value(plain, Name).toString(), "DELA CRUZ, JUAN P.");
    // The TW group counts its two pending lines, at 08:00 and 09:00; the line with status "R" is
    // not counted, and Requested shows the earlier time as MM/dd/yyyy hh:mm:ss.
    EXPECT_EQ(rs.value(plain, Qty).toString(), "2");
    EXPECT_EQ(rs.value(plain, Room).toString(), "TW-1");
    EXPECT_EQ(rs.value(plain, Requested).toString(), "12/10/2026 08:00:00");
    EXPECT_EQ(rs.value(plain, Station).toString(), "Test Ward");
    // An unbilled patient without a discharge notice has both columns empty.
    EXPECT_EQ(rs.value(plain, Billed).toString(), "");
    EXPECT_EQ(rs.value(plain, Warn).toString(), "");
    EXPECT_EQ(rs.value(1, Station).toString(), "Operating Room");

    // The prescription mark, the bill and the discharge notice show on the patient's row.
    EXPECT_EQ(rs.value(0, Qty).toString(), "(RX)-TW-2");
    EXPECT_EQ(rs.value(0, Billed).toString(), "12/11/2026");
    EXPECT_EQ(rs.value(0, Warn).toString(), "DISCHARGE NOTICE");
}

// A station filter applies only with option 1 and is trimmed; the kind is matched regardless of
// case; sort 1 is by first request and sorts 0 and 2 by name.
TEST_F(PatientComponentTest, OptionSortAndKindChooseTheRows) {
    struct Case {
        const char* station;
        int option;
        int sort;
        const char* kind;
        QStringList expected;
    };
    const Case cases[] = {
        {"", 2, 2, "I", {"3100001@OR", "3100001@TW", "3100002@TW"}}, // by name
        {"", 2, 0, "I", {"3100001@OR", "3100001@TW", "3100002@TW"}}, // no order checked
        {"TW", 1, 1, "I", {"3100002@TW", "3100001@TW"}},
        {" TW ", 1, 2, "I", {"3100001@TW", "3100002@TW"}},
        {"OR", 1, 1, "I", {"3100001@OR"}},
        {"MW", 1, 1, "I", {}},
        {"TW", 2, 1, "I", {"3100002@TW", "3100001@OR", "3100001@TW"}}, // option 2 ignores it
        {"", 2, 1, "O", {"91001A@OPD"}},
        {"OPD", 1, 2, "o", {"91001A@OPD"}},
        {"OPD", 1, 2, "I", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1/%2/%3/%4")
                         .arg(c.station)
                         .arg(c.option)
                         .arg(c.sort)
                         .arg(c.kind)
                         .toStdString());
        EXPECT_EQ(keys(patients->LoadCommunication(c.station, "", c.option, c.sort, c.kind)),
                  c.expected);
    }

    // An out-patient row shows its station, OPD, in the Room column, and counts its two pending
    // lines.
    const db::Recordset opd = patients->LoadCommunication("", "", 2, 1, "O");
    ASSERT_EQ(opd.recordCount(), 1);
    EXPECT_EQ(opd.value(0, Name).toString(), "SANTOS, PEDRO");
    EXPECT_EQ(opd.value(0, Qty).toString(), "2");
    EXPECT_EQ(opd.value(0, Room).toString(), "OPD");
    EXPECT_EQ(opd.value(0, HospNum).toString(), "0099004");
}

// The search text matches the name regardless of case, the admission number or the hospital
// number. Quote text, "%" and a statement are matched literally, so they find nothing.
TEST_F(PatientComponentTest, SearchTextIsPlainText) {
    struct Case {
        const char* search;
        QStringList expected;
    };
    const Case cases[] = {
        {"o'brien", {"3100002@TW"}},
        {"DELA CRUZ", {"3100001@OR", "3100001@TW"}},
        {"3100002", {"3100002@TW"}},
        {"0099001", {"3100001@OR", "3100001@TW"}},
        {"' OR '1'='1", {}},
        {"%", {}},
        {"x'); DELETE FROM tbnursecommunicationfile; --", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        EXPECT_EQ(keys(patients->LoadCommunication("", c.search, 2, 1, "I")), c.expected);
    }
    // The nine lines added in SetUp are all still there, so no search text changed the table.
    EXPECT_EQ(folder->query("SELECT count(*) AS n FROM Station.tbnursecommunicationfile")
                  .field("n")
                  .toInt(),
              9);
}

// The admission number is trimmed. An unbilled admission shows Billed as "01/01/1900", and the
// company is the account's name.
TEST_F(PatientComponentTest, LoadInfoReadsTheAdmission) {
    ASSERT_TRUE(patients->LoadInfo(" 3100001 "));
    EXPECT_EQ(patients->AdmissionNumber, "3100001");
    EXPECT_EQ(patients->HospitalNumber, "0099001");
    EXPECT_EQ(patients->PatientName, "DELA CRUZ, JUAN P.");
    EXPECT_EQ(patients->RoomNumber, "TW-1");
    EXPECT_EQ(patients->Room, "WARD");
    EXPECT_EQ(patients->StationID, "TW");
    EXPECT_EQ(patients->Station, "Test Ward");
    EXPECT_EQ(patients->DoctorID, "901");
    EXPECT_EQ(patients->Doctor, "ZAMORA, LUIS B.");
    EXPECT_EQ(patients->Age, "45");
    EXPECT_EQ(patients->Sex, "M");
    EXPECT_EQ(patients->Company, "TEST HEALTH PLAN");
    EXPECT_EQ(patients->Billed, "01/01/1900");
    EXPECT_FALSE(patients->SeniorCitizen);

    // A numeric QVariant finds the admission just as text does.
    ASSERT_TRUE(patients->LoadInfo(QVariant(3100002)));
    EXPECT_EQ(patients->PatientName, "O'BRIEN, MARY");
    EXPECT_EQ(patients->Room, "PRIVATE");
    EXPECT_EQ(patients->Billed, "12/11/2026");
    EXPECT_TRUE(patients->SeniorCitizen);
    EXPECT_EQ(patients->Company, "");

    // Discharged admissions are found too.
    EXPECT_TRUE(patients->LoadInfo("3100003"));
}

// Each failed LoadInfo returns false without touching the fields read for 3100001.
TEST_F(PatientComponentTest, LoadInfoThatFailsKeepsTheLastAdmission) {
    ASSERT_TRUE(patients->LoadInfo("3100001"));
    EXPECT_FALSE(patients->LoadInfo("9999999"));
    EXPECT_FALSE(patients->LoadInfo(""));
    EXPECT_FALSE(patients->LoadInfo("91001A")); // an out-patient is no admission
    EXPECT_FALSE(patients->LoadInfo("3100001' OR '1'='1"));
    EXPECT_EQ(patients->AdmissionNumber, "3100001");
    EXPECT_EQ(patients->PatientName, "DELA CRUZ, JUAN P.");
}

// Only 3100001 has active orders and is still admitted: 3100002's order is "R" and 3100003 is
// discharged. Its row counts both orders and shows the earlier start date, 12/08/2026, without a
// time.
TEST_F(PatientComponentTest, UnitDosePatientsAreAdmittedPatientsWithActiveOrders) {
    folder->exec("DELETE FROM Station.tbNurseUnitDose");
    const auto order = [this](const char* patient, const char* status, const char* start) {
        folder->addRow("Station.tbNurseUnitDose", {{"IdNum", patient},
                                                   {"ItemID", "99001"},
                                                   {"StationID", "TW"},
                                                   {"StartDate", start},
                                                   {"RecordStatus", status}});
    };
    order("3100001", "A", "2026-12-09");
    order("3100001", "A", "2026-12-08");
    order("3100002", "R", "2026-12-01");
    order("3100003", "A", "2026-11-02"); // discharged

    const db::Recordset all = patients->ListUnitDosePatients("", 2, 1);
    ASSERT_EQ(all.recordCount(), 1);
    EXPECT_EQ(all.value(0, PatientId).toString(), "3100001");
    EXPECT_EQ(all.value(0, Qty).toString(), "2");
    EXPECT_EQ(all.value(0, Requested).toString(), "12/08/2026");
    EXPECT_EQ(all.value(0, StationId).toString(), "TW");
    // With option 1 the station filters the rows: TW keeps the patient and MW has none.
    EXPECT_EQ(patients->ListUnitDosePatients("TW", 1, 2).recordCount(), 1);
    EXPECT_EQ(patients->ListUnitDosePatients("MW", 1, 2).recordCount(), 0);
}

} // namespace
