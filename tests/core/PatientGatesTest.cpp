// The billing gates a window stated when it accepted its patient, read again by the posting made
// with them: a gate closed meanwhile refuses the posting, naming the gate, before anything is
// written; a gate already closed when stated, or never stated, is not asked.

#include "SharedRulesFixture.h"

#include "core/BillingGates.h"
#include "core/PatientGates.h"
#include "core/Posting.h"
#include "platform/AppError.h"
#include "support/FixedClock.h"

namespace {

using namespace mdlMain;

class PatientGatesTest : public support::SharedRulesTest {
protected:
    void SetUp() override {
        SharedRulesTest::SetUp();
        clock = std::make_unique<support::FixedClock>(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
    }
    void TearDown() override {
        clock.reset();
        SharedRulesTest::TearDown();
    }
    // The refusal of a posting made with `gates`; empty when it was made.
    QString refusal(const PatientGates& gates) {
        try {
            Posting posting(db(), gates);
            posting.commit();
            return {};
        } catch (const platform::AppError& e) {
            EXPECT_TRUE(GateClosed(e)) << e.description().toStdString();
            EXPECT_FALSE(db().inTransaction());
            return e.description();
        }
    }
    std::unique_ptr<support::FixedClock> clock;
};

TEST_F(PatientGatesTest, AGateClosedSinceAcceptanceRefusesThePosting) {
    const unsigned charge =
        PatientGates::BillClosed | PatientGates::Cleared | PatientGates::CashBasis;
    struct Case {
        const char* name;
        QString id;
        unsigned gates;
        QString close; // the statement of another workstation, with the id bound
        QString message;
    };
    const QList<Case> cases = {
        {"bill closed", "900011", charge,
         "UPDATE Patient_Data.tbPatient SET BillingDate = '2025-03-13' WHERE IDNum = ?",
         BillingGates::kBillClosedMessage},
        {"cleared", "900012", charge,
         "INSERT INTO Billing.tbClearance (IDNum, RevenueID) VALUES (?, 'PH')",
         BillingGates::kAlreadyClearedMessage},
        {"cash basis", "900013", charge,
         "UPDATE Patient_Data.tbPatient SET CashBasis = 1 WHERE IDNum = ?",
         BillingGates::CashBasisMessage("SANTOS, ANA", "900013")},
        {"late charges withdrawn", "900014", PatientGates::BillClosed,
         "UPDATE Patient_Data.tbPatient SET LateCharges = 0 WHERE IDNum = ?",
         BillingGates::kBillClosedMessage},
        {"billed today", "900015", PatientGates::BilledToday | PatientGates::BillMade,
         "UPDATE Patient_Data.tbPatient SET BillingDate = '2025-03-14 09:30:00' WHERE IDNum = ?",
         BillingGates::kBillClosedTodayMessage},
        {"bill made", "900016", PatientGates::BilledToday | PatientGates::BillMade,
         "UPDATE Patient_Data.tbPatient SET BillingDate = '2025-03-10' WHERE IDNum = ?",
         BillingGates::kBillClosedNoChargesMessage},
        {"visit closed", "77002B", PatientGates::VisitClosed,
         "UPDATE Patient_Data.tbOutPatient SET LateCharges = 0 WHERE IDNum = ?",
         BillingGates::kBillClosedMessage},
    };
    folder->addRow("Patient_Data.tbOutPatient", {{"IDNum", "77002B"},
                                                 {"HospNum", "H77002"},
                                                 {"AdmDate", "2025-03-13 15:00:00"},
                                                 {"LateCharges", 1}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.id != "77002B")
            folder->addAdmission({.id = c.id,
                                  .billed = c.id == "900014" ? "2025-03-12" : "",
                                  .lateCharges = c.id == "900014"});
        const PatientGates gates(c.id, c.gates, " SANTOS, ANA ");
        EXPECT_EQ(gates.closedMeanwhile(), "");
        EXPECT_EQ(refusal(gates), "");
        exec(c.close, {c.id});
        EXPECT_EQ(gates.closedMeanwhile(), c.message);
        EXPECT_EQ(refusal(gates), c.message + " Nothing was saved.");
    }
}

// The board lets a cleared patient with a discharge notice through to the unit-dose window, and a
// made bill with late charges is not asked about the clearance: neither refuses the posting.
TEST_F(PatientGatesTest, GatesClosedWhenStatedOrNotStatedAreNotAsked) {
    folder->addAdmission({.id = "900021"});
    folder->addRow("Billing.tbClearance", {{"IDNum", "900021"}, {"RevenueID", "PH"}});
    folder->addAdmission({.id = "900022", .billed = "2025-03-12", .lateCharges = true});
    const PatientGates clearedAtOpening("900021", PatientGates::CashBasis | PatientGates::Cleared);
    const PatientGates lateCharges("900022", PatientGates::BillClosed);
    exec("INSERT INTO Billing.tbClearance (IDNum, RevenueID) VALUES ('900022', 'PH')");
    EXPECT_EQ(refusal(clearedAtOpening), "");
    EXPECT_EQ(refusal(lateCharges), "");
    EXPECT_EQ(refusal(PatientGates()), "");
}

} // namespace
