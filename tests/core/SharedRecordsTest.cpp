/*
 * Checks the shared lookup objects for patients, drugs, assessments and cash slips against seeded
 * table rows and registered database procedures. SharedRecordsTest seeds one company, two
 * patients, two admissions and two drug items; CashInfoTest adds a fixed clock, two cash lines and
 * a nurse request. A test may swap in its own procedure with replaceProcedure, and TearDown then
 * registers the defaults again so later tests see them. Several tests show that a failed search
 * keeps the previous values, and that a NULL column raises an AppError only after the columns
 * before it were assigned.
 */
#include "SharedRulesFixture.h"
#include "support/Pesos.h"

#include "core/MasterPatientInfo.h"
#include "core/clsAssessInfo.h"
#include "core/clsCashInfo.h"
#include "core/clsDrugInfo.h"
#include "platform/AppError.h"
#include "support/FixedClock.h"

namespace {

using namespace mdlMain;

class SharedRecordsTest : public support::SharedRulesTest {
protected:
    void SetUp() override {
        SharedRulesTest::SetUp();
        // Patient 0990001 points at this account, so its MasterAccountName and AccountName()
        // resolve to "ACME HMO".
        folder->addRow("Build_File.tbCoCompany",
                       {{"AccountNum", "H0099"}, {"Company", "ACME HMO"}, {"Class", "H"}});
        addMaster("0990001", "ZZREYES", "ANA", "LOPEZ", "F", "1950-06-01", "H0099");
        // The second patient has no middle name and a NULL account code.
        addMaster("0990002", "ZZCRUZ", "BEN", "", "M", "1990-01-20", QVariant());
        // Only admission 990001 carries a billed time, so isBilled is true for it alone.
        folder->addAdmission(
            {.id = "990001", .hospNum = "0990001", .billed = "2025-03-01 08:00:00"});
        folder->addAdmission({.id = "990002", .hospNum = "0990002"});
        addItem({.id = "D1", .name = "AMOXICILLIN", .desc = "500 mg capsule", .priceIn = 12.5});
        // The inactive flag is what makes the second search report Active false.
        addItem({.id = "D2",
                 .name = "CEFALEXIN",
                 .desc = "250 mg capsule",
                 .priceIn = 30,
                 .inactive = true});
    }
    // Override a stand-in for one test.
    template <typename F> void replaceProcedure(const QString& name, F procedure) {
        // The registry keeps the override after this test; the restore flag makes TearDown
        // register the default procedures again.
        db::Registry::addProcedure(name, procedure);
        restore = true;
    }
    void TearDown() override {
        if (restore)
            hospitaldb::registerStandIns();
        SharedRulesTest::TearDown();
    }
    void addMaster(const QString& hosp, const QString& last, const QString& first,
                   const QString& middle, const QString& sex, const QString& birth,
                   const QVariant& account) {
        folder->addRow("Patient_Data.tbMaster", {{"HospNum", hosp},
                                                 {"LastName", last},
                                                 {"FirstName", first},
                                                 {"MiddleName", middle},
                                                 {"Sex", sex},
                                                 {"BirthDate", birth},
                                                 {"MasterAccountCode", account},
                                                 {"Address", "TARLAC CITY"},
                                                 {"Barangay", "SAN ROQUE"},
                                                 {"CivilStatusID", "M"}});
    }
    // A drug of cost class A (150 a unit), 100 in stock, sold to out-patients for 1 less.
    void addItem(support::TestDataFolder::Item item) {
        // Every item gets the same stock, cost and class; the out-patient price is derived, so
        // 12.5 in gives 11.5 out.
        item.stock = 100;
        item.priceOut = item.priceIn - 1;
        item.master = {{"ItemClassificationID", "ANTI"}};
        item.stockRow = {{"UnitCost", 150}};
        folder->addItem(item);
    }
    bool restore = false;
};

TEST_F(SharedRecordsTest, MasterPatientKeepsTheLastPatientFound) {
    // With the date fixed at 2025-03-14, a birth date of 1950-06-01 gives age 74, because that
    // year's birthday has not come yet.
    support::FixedClock clock(QDateTime(QDate(2025, 3, 14), QTime(9, 0)));
    MasterPatientInfo& master = FirstUse(gobjMasterPatientInfo);
    ASSERT_TRUE(master.Search("0990001"));
    // Name is built as last, first and middle initial.
    EXPECT_EQ(master.PatientName, "ZZREYES, ANA L.");
    EXPECT_EQ(master.HospitalNumber, "0990001");
    EXPECT_EQ(master.Sex, "F");
    EXPECT_EQ(master.Age, "74");
    EXPECT_EQ(master.MasterAccountCode, "H0099");
    EXPECT_EQ(master.MasterAccountName, "ACME HMO");
    // A failed search leaves the last patient's fields in place, as the next check shows.
    EXPECT_FALSE(master.Search("NO-SUCH"));
    EXPECT_EQ(master.PatientName, "ZZREYES, ANA L.");

    EXPECT_TRUE(master.isBilled("990001"));
    EXPECT_FALSE(master.isBilled("990002"));
    EXPECT_FALSE(master.isBilled("NOPE"));
}

TEST_F(SharedRecordsTest, MasterPatientNullColumnFailsAfterTheColumnsBeforeIt) {
    // The NULL Sex comes after PatientName and HospNum, so those two are assigned before the
    // failure.
    replaceProcedure("Inventory.Pharma_MasterPatientInfo", [](db::Connection& c,
                                                              const QVariantList&) {
        return c.open("SELECT 'NEW NAME' AS PatientName, 'H1' AS HospNum, NULL AS Sex, '1' AS Age, "
                      "'' AS MasterAccountCode, '' AS MasterAccountName");
    });
    MasterPatientInfo master;
    // Preset so the test can show that the failing column keeps its old value while PatientName is
    // overwritten.
    master.Sex = "M";
    try {
        master.Search("H1");
        FAIL() << "no error";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.source(), "MasterPatientInfo.Search");
    }
    EXPECT_EQ(master.PatientName, "NEW NAME");
    EXPECT_EQ(master.Sex, "M");
}

TEST_F(SharedRecordsTest, DrugInfoReadsOneItemAtALocation) {
    clsDrugInfo& drug = FirstUse(gobjDrugInfo);
    // The second argument is the location; the same item at "17" is not found.
    ASSERT_TRUE(drug.Search("D1", "20"));
    EXPECT_EQ(drug.DrugName, "AMOXICILLIN");
    EXPECT_EQ(drug.Description, "500 mg capsule");
    EXPECT_EQ(drug.SellingPriceIn, 12.5_php);
    EXPECT_EQ(drug.SellingPriceOut, 11.5_php);
    EXPECT_DOUBLE_EQ(drug.StockOnHand, 100);
    EXPECT_EQ(drug.Classification, "A");
    EXPECT_TRUE(drug.Active);
    ASSERT_TRUE(drug.Search("D2", "20"));
    EXPECT_EQ(drug.DrugName, "CEFALEXIN");
    EXPECT_FALSE(drug.Active);
    // Neither the unknown item nor the other location overwrites the fields, which still hold D2's
    // values.
    EXPECT_FALSE(drug.Search("D3", "20"));
    EXPECT_FALSE(drug.Search("D1", "17"));
    EXPECT_EQ(drug.DrugName, "CEFALEXIN");
    EXPECT_EQ(drug.SellingPriceIn, 30_php);
    // After the searches the shared recordset grsDrugInfo tests false.
    EXPECT_FALSE(grsDrugInfo);
}

TEST_F(SharedRecordsTest, DrugInfoNullStatusIsActiveNullNameFails) {
    // The name is NULL only when the first parameter is 'X'; Status is NULL on every call.
    replaceProcedure("Inventory.Drug_MiniInfo", [](db::Connection& c, const QVariantList& a) {
        return c.open(
            "SELECT CASE WHEN ? = 'X' THEN NULL ELSE 'GOOD' END AS \"Drug Name\", '' AS "
            "Description, 1 AS Stock, 2 AS \"IP Price\", 3 AS \"OP Price\", 'A' AS ClassID, "
            "1 AS Discounted, 1 AS UnitCost, NULL AS Status",
            {a.value(0)});
    });
    clsDrugInfo drug;
    ASSERT_TRUE(drug.Search("G", "20"));
    // A NULL status counts as active.
    EXPECT_TRUE(drug.Active);
    try {
        drug.Search("X", "20");
        FAIL() << "no error";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.source(), "clsDrugInfo.Search");
    }
    EXPECT_EQ(drug.DrugName, "GOOD");
}

TEST_F(SharedRecordsTest, AssessmentPatientAndItsQuestions) {
    clsAssessInfo& info = FirstUse(gobjAssessInfo);
    ASSERT_TRUE(info.PatientInformationFound(3, 2, "990001"));
    EXPECT_EQ(info.IDnumber, "990001");
    EXPECT_EQ(info.HospNumber, "0990001");
    EXPECT_EQ(info.LastName, "ZZREYES");
    EXPECT_EQ(info.AccountName(), "ACME HMO");
    EXPECT_EQ(info.Address, "TARLAC CITY");
    EXPECT_EQ(info.Barangay, "SAN ROQUE");
    // The stored ISO date 1950-06-01 comes back as month/day/year.
    EXPECT_EQ(info.BirthDate, "06/01/1950");
    EXPECT_FALSE(info.PatientInformationFound(3, 2, "NOBODY"));
    EXPECT_EQ(info.IDnumber, "990001");

    const auto list = info.PatientList(3, 1, "ZZREY");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->value(0, 0), "990001");
    EXPECT_FALSE(info.PatientList(3, 1, "ZZZZZ"));
    // The text anywhere in a name or number, in any case; "%" and "_" are plain characters.
    const auto inside = info.PatientList(3, 1, "zrey");
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->recordCount(), 1);
    EXPECT_EQ(inside->value(0, 0), "990001");
    // Each pattern is matched literally, so none finds a patient.
    for (const char* pattern : {"%", "_", "ZZ%"})
        EXPECT_FALSE(info.PatientList(3, 1, pattern)) << pattern;

    // With no stock-card rows the total is "0.00".
    EXPECT_EQ(info.GetPatientTotalCharges("990002"), "0.00");
    folder->addRow("Inventory.tbInvStockCard",
                   {{"IdNum", "990002"}, {"Amount", 1300.5}, {"SummaryCode", "PH"}});
    folder->addRow("Inventory.tbInvStockCard",
                   {{"IdNum", "990002"}, {"Amount", 66}, {"SummaryCode", "PC"}});
    // The PC row takes off: 1300.50 - 66 = 1234.50.
    EXPECT_EQ(info.GetPatientTotalCharges("990002"), "1234.50");
    // A correction keeps the charge's code; it takes off all the same.
    folder->addRow(
        "Inventory.tbInvStockCard",
        {{"IdNum", "990002"}, {"Amount", 34.5}, {"SummaryCode", "PH"}, {"TransactionKind", 3}});
    // The kind-3 row takes off despite its PH code: 1234.50 - 34.50 = 1200.00.
    EXPECT_EQ(info.GetPatientTotalCharges("990002"), "1200.00");
    EXPECT_EQ(info.GetMaxCharges(), 5000_php);
    // With the table empty, GetMaxCharges gives 3000 instead of the 5000 read before.
    exec("DELETE FROM Inventory.tbPharmaMaxCharges");
    EXPECT_EQ(info.GetMaxCharges(), 3000_php);
    EXPECT_EQ(info.GetGeneric("NOPE"), "");
}

class CashInfoTest : public SharedRecordsTest {
protected:
    void SetUp() override {
        SharedRecordsTest::SetUp();
        // Held for the whole test and released in TearDown before the base teardown.
        clock = std::make_unique<support::FixedClock>(QDateTime(QDate(2025, 3, 14), QTime(9, 0)));
        // A line without an OR number is unpaid; PH99002 with OR 777001 is paid.
        addLine("PH99001", "CASTRO, JOEL", QVariant());
        addLine("PH99002", "DIAZ, EMMA", "777001");
        // The request with status X that refers to PH99001 is what revocation changes.
        folder->addRow("Station.tbnursecommunicationfile", {{"RequestNum", 770001},
                                                            {"IdNum", "990002"},
                                                            {"RecordStatus", "X"},
                                                            {"ReferenceNum", "PH99001"}});
    }
    void TearDown() override {
        clock.reset();
        SharedRecordsTest::TearDown();
    }
    void addLine(const QString& ref, const QString& name, const QVariant& orNumber) {
        folder->addRow("Billing.tbCashCommunication", {{"Refnum", ref},
                                                       {"IdNum", "CASH"},
                                                       {"PatientName", name},
                                                       {"Amount", 10},
                                                       {"TransDate", "2025-03-14 08:00:00"},
                                                       {"ORNumber", orNumber}});
    }
    std::unique_ptr<support::FixedClock> clock;
};

TEST_F(CashInfoTest, ListsShareOneRecordset) {
    clsCashInfo& cash = FirstUse(gobjCashInfo);
    db::Recordset& paid = cash.LoadPharmaPaidAssessment(1);
    ASSERT_EQ(paid.recordCount(), 1);
    EXPECT_EQ(paid.value(0, 0), "PH99002");
    db::Recordset& unpaid = cash.LoadPharmaAssessment(1, "");
    // Both lists return the same recordset, so loading the unpaid list replaces the paid rows read
    // before.
    EXPECT_EQ(&paid, &unpaid);
    ASSERT_EQ(paid.recordCount(), 1);
    EXPECT_EQ(paid.value(0, 0), "PH99001");
    EXPECT_EQ(paid.value(0, 1), "CASTRO, JOEL");
    // "DIAZ" finds nothing because that line is paid; "STRO" matches inside "CASTRO".
    EXPECT_EQ(cash.LoadPharmaAssessment(1, "DIAZ").recordCount(), 0);
    EXPECT_EQ(cash.LoadPharmaAssessment(1, "STRO").recordCount(), 1);
    EXPECT_EQ(cash.LoadPharmaPaidAssessmentItems("777001").recordCount(), 1);
}

TEST_F(CashInfoTest, SearchTextChoosesTheProcedure) {
    QStringList called;
    replaceProcedure("Inventory.Pharma_AssessmentList",
                     [&](db::Connection&, const QVariantList& a) {
                         called << "list:" + a.value(0).toString();
                         return db::Recordset();
                     });
    replaceProcedure("Inventory.Pharma_AssessmentList_WithSearch",
                     [&](db::Connection&, const QVariantList& a) {
                         called << "search:" + a.value(0).toString() + "/" + a.value(1).toString();
                         return db::Recordset();
                     });
    clsCashInfo cash;
    // Only exactly empty text uses the plain list; a single space already goes to the search
    // procedure with the space passed on.
    cash.LoadPharmaAssessment(2, "");
    cash.LoadPharmaAssessment(3, " ");
    EXPECT_EQ(called, QStringList({"list:2", "search:3/ "}));
}

TEST_F(CashInfoTest, RevocationSaysWhatHappened) {
    clsCashInfo cash;
    messages.expect("Request has been revoked.");
    // The first revocation moves the nurse request from X to P.
    cash.Revoke_Assessment("PH99001");
    EXPECT_EQ(messages.shown().last().title, "Message");
    EXPECT_EQ(scalar("SELECT RecordStatus FROM Station.tbnursecommunicationfile WHERE RequestNum = "
                     "770001"),
              "P");
    // Revoked already, or paid: nothing changes and the message says so.
    messages.expect("Nothing was revoked");
    // The request is no longer X, so this second call changes nothing.
    cash.Revoke_Assessment("PH99001");
    messages.expect("Nothing was revoked");
    // The paid line is refused and its RecordStatus stays NULL.
    cash.Revoke_Assessment("PH99002");
    EXPECT_TRUE(scalar("SELECT RecordStatus FROM Billing.tbCashCommunication WHERE Refnum = "
                       "'PH99002'")
                    .isNull());

    // Without the session component saving fails, and the message shows a critical icon.
    SessionComponent.reset();
    messages.expect("Error in Saving. ");
    cash.Revoke_Assessment("PH99001");
    EXPECT_EQ(messages.shown().last().prompt, "Error in Saving. ");
    EXPECT_EQ(messages.shown().last().icon, platform::vbCritical);
}

TEST_F(CashInfoTest, HospitalHeaderAndCashPatientOfASlip) {
    clsCashInfo cash;
    // HospitalName stays empty until GetHospitalInfo fills it.
    EXPECT_TRUE(cash.HospitalName.isEmpty());
    ASSERT_TRUE(cash.GetHospitalInfo());
    EXPECT_FALSE(cash.HospitalName.isEmpty());
    EXPECT_FALSE(cash.ServerDate.isEmpty());
    // Both an unknown slip and a slip with a NULL cash id give "CASH".
    EXPECT_EQ(cash.GetCashAdmNum("NO-SLIP"), "CASH");
    folder->addRow("Inventory.tbInvStockCard", {{"RefNum", "CI1"}, {"CashIDnum", QVariant()}});
    EXPECT_EQ(cash.GetCashAdmNum("CI1"), "CASH");
    // Marks the cash line's RecordStatus as Y.
    cash.Update_CashCommunication("PH99002");
    EXPECT_EQ(scalar("SELECT RecordStatus FROM Billing.tbCashCommunication WHERE Refnum = "
                     "'PH99002'"),
              "Y");
}

} // namespace
