/*
 * Checks against the demo hospital's own data that each shared gate gives each of its answers for
 * at least one current admission, account, drug or credit memo. One lambda lists the admitted
 * patients, and a second asks whether any of them passes a given predicate, so each expectation
 * needs only that predicate. The regulated-drug check runs on a one-line grid from the fixture:
 * once with a doctor who has an S2 number and once with a doctor who has none, and the second call
 * is expected to show its message.
 */
#include "SharedRulesFixture.h"

#include "core/BillingGates.h"
#include "core/MasterPatientInfo.h"
#include "core/PostingChecks.h"
#include "core/StockCard.h"

#include <algorithm>

namespace {

using namespace mdlMain;

using SharedRulesDemoTest = support::SharedRulesTest;

// The demo hospital holds a patient or an item for every answer the shared checks can give, so
// that each can be seen in the running program.
TEST_F(SharedRulesDemoTest, DemoHospitalExercisesEveryGate) {
    // Returns the IDNum of every patient with no discharge date who also meets the SQL condition,
    // which is appended verbatim after AND; '1 = 1' therefore lists all current admissions.
    auto admissions = [&](const QString& condition) {
        QStringList ids;
        const db::Recordset rs = query("SELECT IDNum FROM Patient_Data.tbPatient WHERE "
                                       "DischargeDate IS NULL AND " +
                                       condition);
        for (int r = 0; r < rs.recordCount(); ++r)
            ids << rs.value(r, 0).toString();
        return ids;
    };
    const QStringList current = admissions("1 = 1");
    // With no admission, every any() below would be false, so the test stops here instead of
    // reporting each gate as failing.
    ASSERT_FALSE(current.isEmpty());
    // True when the predicate holds for at least one current admission; std::any_of stops at the
    // first match.
    auto any = [&](auto gate) { return std::any_of(current.cbegin(), current.cend(), gate); };
    EXPECT_TRUE(any([](const QString& id) { return !OkeyCharge(id); }));
    EXPECT_TRUE(any([](const QString& id) { return CheckClearance(id); }));
    EXPECT_TRUE(any([](const QString& id) { return HasLateCharges(id); }));
    EXPECT_TRUE(any([](const QString& id) {
        // Billed yet without late charges: together with the check above, both answers of
        // HasLateCharges are seen.
        return FirstUse(gobjMasterPatientInfo).isBilled(id) && !HasLateCharges(id);
    }));
    EXPECT_TRUE(any([](const QString& id) { return !GetExecutivePackage(id).isEmpty(); }));
    EXPECT_TRUE(IsEmployeeAccount(
        scalar("SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE PatientType = 'E'")
            .toString()));

    // Regulated drugs at the pharmacy, doctors with and without an S2 number.
    const QString regulated = scalar("SELECT b.ItemID FROM Inventory.tbInvMaster b JOIN "
                                     "Inventory.tbinvent i ON i.ItemID = b.ItemID AND "
                                     "i.LocationID = '20' WHERE b.PDEA = 1 LIMIT 1")
                                  .toString();
    // An empty ID would give a grid with no regulated item, so neither S2 check below would test
    // regulation.
    ASSERT_FALSE(regulated.isEmpty());
    // One line after the heading row, with the item in column 1 and column 0 left blank.
    auto g = grid({{"", regulated}});
    const QString withS2 = scalar("SELECT DoctorID FROM Build_File.tbcodoctor WHERE "
                                  "coalesce(s2number, '') <> '' LIMIT 1")
                               .toString();
    const QString withoutS2 = scalar("SELECT DoctorID FROM Build_File.tbcodoctor WHERE "
                                     "coalesce(s2number, '') = '' AND DoctorID <> '225' LIMIT 1")
                                  .toString();
    EXPECT_TRUE(CheckPDEARegulated(withS2, *g));
    // Registered ahead of the check that is expected to refuse the doctor with this text.
    messages.expect("Doctor has no S2Number.");
    EXPECT_FALSE(CheckPDEARegulated(withoutS2, *g));

    // Charge slips with returns under credit memos.
    const QString memo = scalar("SELECT CreditMemoNum FROM Inventory.tbInvStockCard WHERE "
                                "SummaryCode = 'PC' LIMIT 1")
                             .toString();
    EXPECT_TRUE(IsCreditMemoPosted(memo));
}

} // namespace
