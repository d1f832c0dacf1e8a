// The components the out-patient windows reach patients, accounts and items through: the visit
// search, the previous-out-patient pick-list with its master-file flag, the charge accounts with
// their employee form, and what the drug object adds for them.

#include "DataComponentFixture.h"

#include "suite/PickListDialog.h"
#include "support/PickList.h"

#include <QLineEdit>
#include <QTest>

namespace {

using suitetest::DataComponentTest;

class OutPatientComponentTest : public DataComponentTest {
protected:
    void SetUp() override {
        DataComponentTest::SetUp();
        // A visit of O'BRIEN (an admitted patient's master record), with doctor and account.
        folder->addRow("Patient_Data.tbOutPatient", {{"IDNum", "91002B"},
                                                     {"HospNum", "0099002"},
                                                     {"AdmDate", "2026-12-12 09:30:00"},
                                                     {"StationID", "ER"},
                                                     {"DoctorID", "901"},
                                                     {"AccountNum", "T0001"},
                                                     {"Age", "71"}});
        folder->addRow("Patient_Data.tbOutPatient", {{"IDNum", "91000A"},
                                                     {"HospNum", "0099002"},
                                                     {"AdmDate", "2026-11-02 09:30:00"},
                                                     {"StationID", "OPD"}});
        folder->addRow("Build_File.tbCoCompany", {{"AccountNum", "S0901"},
                                                  {"Company", "ST. JUDE'S STAFF"},
                                                  {"Class", "S"},
                                                  {"DateEmployed", "2019-06-03"}});
    }
};

TEST_F(OutPatientComponentTest, SearchLoadsTheVisitAndKeepsItUntilAnotherIsFound) {
    auto visits = connected<suite::OutPatientComponent>(suite::names::OutPatientComponent);
    ASSERT_TRUE(visits->Search(" 91002b "));
    EXPECT_EQ(visits->OPDNumber, "91002B");
    EXPECT_EQ(visits->HospitalNumber, "0099002");
    EXPECT_EQ(visits->PatientName, "O'BRIEN, MARY");
    EXPECT_EQ(visits->Age, "71");
    EXPECT_EQ(visits->Sex, "F");
    EXPECT_EQ(visits->DoctorCode, "901");
    EXPECT_EQ(visits->Doctor, "ZAMORA, LUIS B.");
    EXPECT_EQ(visits->AccountNumber, "T0001");
    EXPECT_EQ(visits->AccountName, "TEST HEALTH PLAN");

    for (const char* missing : {"", "3100002", "91002B' OR '1'='1", "0099002"})
        EXPECT_FALSE(visits->Search(missing)) << missing;
    EXPECT_EQ(visits->OPDNumber, "91002B");

    // A visit without doctor, account or age reads them as empty text.
    ASSERT_TRUE(visits->Search("91001A"));
    EXPECT_EQ(visits->PatientName, "SANTOS, PEDRO");
    EXPECT_EQ(visits->Doctor, "");
    EXPECT_EQ(visits->DoctorCode, "");
    EXPECT_EQ(visits->AccountName, "");
    EXPECT_EQ(visits->Age, "");
}

// The list holds the visits and the master file; the flag tells which was picked, and only the
// last showing counts.
TEST_F(OutPatientComponentTest, PreviousListTellsAVisitFromAMasterFilePatient) {
    auto list = connected<suite::PreviousOutPatientListComponent>(
        suite::names::PreviousOutPatientListComponent);

    // O'BRIEN: the latest visit first, then the earlier one, then the master record.
    QStringList codes;
    modals.on("PickListDialog", [&codes](QDialog& d) {
        auto& pick = static_cast<suite::PickListDialog&>(d);
        d.show();
        EXPECT_EQ(pick.visibleRows(), 3);
        codes << pick.currentCode();
        return support::pickFromList(d, "91002B");
    });
    EXPECT_EQ(list->ShowList("o'brien"), "91002B");
    EXPECT_FALSE(list->MasterOrRegistered);

    // The master record comes after the patient's visits.
    modals.on("PickListDialog", [](QDialog& d) {
        d.show();
        auto* search = d.findChild<QLineEdit*>("txtSearch");
        QTest::keyClick(search, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(search, Qt::Key_Return);
        return d.result();
    });
    EXPECT_EQ(list->ShowList("O'BRIEN"), "0099002");
    EXPECT_TRUE(list->MasterOrRegistered);

    support::answerPickList(modals, QString());
    EXPECT_EQ(list->ShowList("O'BRIEN"), "");
    EXPECT_FALSE(list->MasterOrRegistered);

    // A patient of the master file with no visit at all (ZUBIRI, a past admission) is offered too.
    int shown = 0;
    support::answerPickList(modals, "0099003", &shown);
    EXPECT_EQ(list->ShowList("ZUBIRI"), "0099003");
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(list->MasterOrRegistered);
    EXPECT_EQ(codes, QStringList{"91002B"});
}

TEST_F(OutPatientComponentTest, CompanySearchAndListHaveAnEmployeeForm) {
    auto company = connected<suite::CompanyComponent>(suite::names::CompanyComponent);
    ASSERT_TRUE(company->Search(" t0001 "));
    EXPECT_EQ(company->CompanyCode, "T0001");
    EXPECT_EQ(company->CompanyName, "TEST HEALTH PLAN");
    EXPECT_EQ(company->DateEmployed, "");
    EXPECT_FALSE(company->Search("T0001", "S"));
    EXPECT_EQ(company->CompanyCode, "T0001");
    ASSERT_TRUE(company->Search("S0901", "S"));
    EXPECT_EQ(company->CompanyName, "ST. JUDE'S STAFF");
    EXPECT_EQ(company->DateEmployed, "06/03/2019");
    EXPECT_FALSE(company->Search("S0901' OR '1'='1"));

    auto companies = connected<suite::CompanyListComponent>(suite::names::CompanyListComponent);
    int shown = 0;
    support::answerPickList(modals, "S0901", &shown);
    EXPECT_EQ(companies->ShowList("JUDE'S", "S"), "S0901");
    EXPECT_EQ(shown, 1);
    // The employee form lists employee accounts only; the plain form every active account.
    const int accounts =
        folder->query("SELECT count(*) AS n FROM Build_File.tbCoCompany WHERE Status = 'A'")
            .field("n")
            .toInt();
    const int employee =
        folder
            ->query("SELECT count(*) AS n FROM Build_File.tbCoCompany WHERE Class = 'S' "
                    "AND Status = 'A'")
            .field("n")
            .toInt();
    support::answerPickList(modals, QString(), &shown);
    EXPECT_EQ(companies->ShowList(QString(), "S"), "");
    EXPECT_EQ(shown, employee);
    support::answerPickList(modals, "T0001", &shown);
    EXPECT_EQ(companies->ShowList(), "T0001");
    EXPECT_EQ(shown, accounts);
}

TEST_F(OutPatientComponentTest, PendingRequestsNameTheirDoctorAndItemsTheirDiscount) {
    clearRequests();
    const qint64 withDoctor = addRequest("91002B", "ER", "99001", "2026-12-12 09:40:00", "O");
    addRequest("91002B", "ER", "99004", "2026-12-12 09:41:00", "O");
    folder->exec("UPDATE Station.tbnursecommunicationfile SET DoctorID = '901' "
                 "WHERE RequestNum = ?",
                 {withDoctor});
    auto drugs = connected<suite::DrugComponent>(suite::names::DrugComponent);
    db::Recordset rs = drugs->Drug.ListPendingRequests("91002B", "ER", "O");
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.field("DoctorID").toString(), "901");
    EXPECT_EQ(rs.field("Doctor").toString(), "ZAMORA, LUIS B.");
    rs.moveNext();
    EXPECT_TRUE(rs.field("DoctorID").isNull());
    EXPECT_TRUE(rs.field("Doctor").isNull());

    folder->exec("UPDATE Inventory.tbInvMaster SET IsSeniorDiscounted = 0 WHERE ItemID = '99004'");
    ASSERT_TRUE(drugs->Drug.SearchDrug("99001"));
    EXPECT_TRUE(drugs->Drug.SeniorCitizenDiscounted);
    ASSERT_TRUE(drugs->Drug.SearchDrug("99004"));
    EXPECT_FALSE(drugs->Drug.SeniorCitizenDiscounted);
}

} // namespace
