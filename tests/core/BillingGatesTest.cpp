/*
 * Drives the mdlMain billing gate functions against rows seeded into the shared fixture's folder:
 * admissions, outpatient visits, clearances, company accounts and an executive package, with the
 * clock pinned at kNow. Expected answers follow from those rows and the fixed date, so changing
 * either changes the tables below. Tests that add rows or replace a procedure do so before calling
 * the gates. The error test drops the session first so the gates throw. The last suite uses no
 * fixture and checks pure billing text helpers.
 */
#include "SharedRulesFixture.h"

#include "core/BillingGates.h"
#include "platform/AppError.h"
#include "support/FixedClock.h"

namespace {

using namespace mdlMain;

// Billing and visit dates are compared against this day, not the hour: 900005 billed at 23:59 on
// the same date still counts as billed today, while 900003 billed at 16:00 the day before does
// not.
const QDateTime kNow(QDate(2025, 3, 14), QTime(10, 0));

class BillingGatesTest : public support::SharedRulesTest {
protected:
    // The base SetUp runs first because it provides folder; the rows below exist only for the
    // current test.
    void SetUp() override {
        SharedRulesTest::SetUp();
        clock = std::make_unique<support::FixedClock>(kNow);
        folder->addAdmission(
            {.id = "900001", .station = "ICU", .account = "S0009", .package = "EXEZ"});
        folder->addAdmission(
            {.id = "900002", .billed = "2025-03-14 08:15:00", .lateCharges = true});
        folder->addAdmission({.id = "900003", .billed = "2025-03-13 16:00:00", .cashBasis = true});
        folder->addAdmission({.id = "900004"});
        folder->addAdmission({.id = "900005", .billed = "2025-03-14 23:59:00"});
        // 900001 also gets a clearance row, but with revenue id LB, and the table expects it not
        // cleared, so only the PH row makes 900004 cleared.
        folder->addRow("Billing.tbClearance", {{"IDNum", "900004"}, {"RevenueID", "PH"}});
        folder->addRow("Billing.tbClearance", {{"IDNum", "900001"}, {"RevenueID", "LB"}});
        folder->addRow(
            "Patient_Data.tbOutPatient",
            {{"IDNum", "77001A"}, {"HospNum", "H77001"}, {"AdmDate", "2025-03-14 07:10:00"}});
        // The table queries this visit as " 77002B " with padding and still expects late charges,
        // so HasLateCharges must see past the spaces.
        folder->addRow("Patient_Data.tbOutPatient", {{"IDNum", "77002B"},
                                                     {"HospNum", "H77002"},
                                                     {"AdmDate", "2025-03-13 15:00:00"},
                                                     {"LateCharges", 1}});
        folder->addRow(
            "Build_File.tbCoCompany",
            {{"AccountNum", "S0009"}, {"Company", "STAFF OF THE HOSPITAL"}, {"Class", "S"}});
        // Class "s" in lower case is not treated as an employee account; the test below expects
        // only a capital S.
        folder->addRow("Build_File.tbCoCompany",
                       {{"AccountNum", "S0010"}, {"Company", "LOWER CASE"}, {"Class", "s"}});
        folder->addRow("Build_File.tbCoCompany",
                       {{"AccountNum", "N0001"}, {"Company", "NO CLASS"}});
        folder->addRow("Build_File.tbCoExecutivePackage",
                       {{"PackageID", "EXEZ"}, {"Package", "EXECUTIVE PACKAGE Z"}});
    }
    // The clock is released before the base TearDown, the reverse of the order SetUp built things
    // in.
    void TearDown() override {
        clock.reset();
        SharedRulesTest::TearDown();
    }
    std::unique_ptr<support::FixedClock> clock;
};

TEST_F(BillingGatesTest, PatientGatesTable) {
    struct Case {
        QString id;
        bool lateCharges, okeyCharge, billedToday, cleared, visitToday;
    };
    // Columns: late charges, charge allowed, billed today, cleared, outpatient visit today. An
    // unknown id such as 999999 still allows charging and answers false everywhere else.
    const QList<Case> cases = {
        {"900001", false, true, false, false, false},  // unbilled, charged on account
        {"900002", true, true, true, false, false},    // billed this morning, late charges on
        {"900003", false, false, false, false, false}, // billed yesterday, cash basis only
        {"900004", false, true, false, true, false},   // cleared for discharge
        {"900005", false, true, true, false, false},   // billed today, late in the day
        {"999999", false, true, false, false, false},  // no such admission
        {"77001A", false, true, false, false, true},   // visit today
        {" 77002B ", true, true, false, false, false}, // visit yesterday, late charges on
    };
    for (const Case& c : cases) {
        // Labels any failing expectation with the case's id, since all cases share one loop.
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(HasLateCharges(c.id), c.lateCharges);
        // OkeyCharge and IsOPDAdmittedToday receive the trimmed id, while the other three gates
        // get the raw, possibly padded one.
        EXPECT_EQ(OkeyCharge(c.id.trimmed()), c.okeyCharge);
        EXPECT_EQ(IsBilledToday(c.id), c.billedToday);
        EXPECT_EQ(CheckClearance(c.id), c.cleared);
        EXPECT_EQ(IsOPDAdmittedToday(c.id.trimmed()), c.visitToday);
    }
}

// Quote characters are just part of the id text, so no admission or account matches and each gate
// gives its unknown-patient answer.
TEST_F(BillingGatesTest, IdsWithQuotesAreJustUnknownPatients) {
    EXPECT_FALSE(HasLateCharges("9' OR '1'='1"));
    EXPECT_TRUE(OkeyCharge("9' OR '1'='1"));
    EXPECT_FALSE(CheckClearance("x' OR 1=1 --"));
    EXPECT_FALSE(IsEmployeeAccount("' OR Class = 'S"));
}

// 900003 is cash basis and is refused in the table, but when the procedure returns a NULL OK
// column the gate allows charging.
TEST_F(BillingGatesTest, OkeyChargeNullMeansAllowed) {
    db::Registry::addProcedure(
        "Inventory.Pharma_OkeyCharge",
        [](db::Connection& c, const QVariantList&) { return c.open("SELECT NULL AS OK"); });
    // The guard re-runs the shared procedure registration on scope exit, even after a failed
    // expectation, so this override is not left in place for later tests.
    auto restore = qScopeGuard([] { hospitaldb::registerStandIns(); });
    EXPECT_TRUE(OkeyCharge("900003"));
}

TEST_F(BillingGatesTest, EmployeeAccountIsClassCapitalS) {
    EXPECT_TRUE(IsEmployeeAccount("S0009"));
    EXPECT_FALSE(IsEmployeeAccount("S0010"));
    EXPECT_FALSE(IsEmployeeAccount("N0001"));
    EXPECT_FALSE(IsEmployeeAccount("ZZZ"));
}

// Only item 10001 counts: a null issue date, an issue date of the day before, an item never dosed,
// or another patient's admission all give false.
TEST_F(BillingGatesTest, UnitDoseIssuedTodayOnly) {
    auto dose = [&](const QString& item, const QVariant& issued) {
        folder->addRow("Station.tbNurseUnitDose",
                       {{"IdNum", "900001"}, {"ItemID", item}, {"DateIssued", issued}});
    };
    dose("10001", "2025-03-14 09:30:00");
    dose("10002", QVariant());
    dose("10003", "2025-03-13 09:30:00");
    EXPECT_TRUE(IssuedUnitDose("900001", "10001"));
    EXPECT_FALSE(IssuedUnitDose("900001", "10002"));
    EXPECT_FALSE(IssuedUnitDose("900001", "10003"));
    EXPECT_FALSE(IssuedUnitDose("900001", "10004"));
    EXPECT_FALSE(IssuedUnitDose("900002", "10001"));
}

TEST_F(BillingGatesTest, TextAnswersAreEmptyWithoutARow) {
    EXPECT_EQ(GetExecutivePackage("900001"), "EXECUTIVE PACKAGE Z");
    EXPECT_EQ(GetExecutivePackage("900002"), "");
    EXPECT_EQ(SearchAccount("900001"), "S0009 - STAFF OF THE HOSPITAL");
    EXPECT_EQ(SearchAccount("900002"), "");

    folder->addRow("Station.tbnursecommunicationfile",
                   {{"RequestNum", 880001}, {"IdNum", "900001"}, {"StationID", "ER"}});
    folder->addRow("Inventory.tbInvStockCard", {{"RefNum", "SLIPX"},
                                                {"IdNum", "900001"},
                                                {"HospNum", "H900001"},
                                                {"ItemID", "10001"},
                                                {"RequestNum", "880001"},
                                                {"SummaryCode", "PH"}});
    folder->addRow(
        "Inventory.tbInvStockCard",
        {{"RefNum", "SLIPY"}, {"IdNum", "900001"}, {"ItemID", "10001"}, {"SummaryCode", "PH"}});
    // SLIPX's request number 880001 matches a nurse communication row, so that row's station wins.
    // SLIPY has no request number and SLIPW has a blank one, so both fall back to the admission's
    // ICU station.
    EXPECT_EQ(GetStationID("900001", "SLIPX"), "ER");  // the requesting station
    EXPECT_EQ(GetStationID("900001", "SLIPY"), "ICU"); // no request: the patient's station
    // A manual posting keeps its request number blank.
    folder->addRow("Inventory.tbInvStockCard", {{"RefNum", "SLIPW"},
                                                {"IdNum", "900001"},
                                                {"ItemID", "10001"},
                                                {"RequestNum", ""},
                                                {"SummaryCode", "PH"}});
    EXPECT_EQ(GetStationID("900001", "SLIPW"), "ICU");
    EXPECT_EQ(GetStationID("NOBODY", "SLIPZ"), "");
    EXPECT_EQ(GetStockCardIDNum("SLIPX"), "900001");
    EXPECT_EQ(GetStockCardIDNum("NONE"), "");
}

TEST_F(BillingGatesTest, FailuresReachTheCallerWithTheirSource) {
    // With the session gone every database call fails, and the gates are expected to throw
    // AppError naming the gate as "mdlMain.<function>".
    SessionComponent.reset();
    try {
        OkeyCharge("900001");
        FAIL() << "no error";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.source(), "mdlMain.OkeyCharge");
        EXPECT_EQ(e.number(), 3709);
    }
    try {
        IssuedUnitDose("900001", "10001");
        FAIL() << "no error";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.source(), "mdlMain.IssuedUnitDose");
    }
    EXPECT_THROW(HasLateCharges("900001"), platform::AppError);
    EXPECT_THROW(CheckClearance("900001"), platform::AppError);
}

TEST(BillingGateTexts, BillMadeAndCashBasisWording) {
    // Both the 01/01/1900 date and an empty string count as no bill made.
    EXPECT_FALSE(BillingGates::BillMade("01/01/1900"));
    EXPECT_FALSE(BillingGates::BillMade(""));
    EXPECT_TRUE(BillingGates::BillMade("03/13/2025"));
    EXPECT_EQ(BillingGates::CashBasisMessage("DELA CRUZ, JUAN P.", "2500011"),
              "DELA CRUZ, JUAN P. ( with Admission # 2500011 ) is for cash basis only. Please "
              "verify with the billing section.");
}

} // namespace
