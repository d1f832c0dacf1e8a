// The hospital's server fails over: the workstation's address names the primary and its
// streaming standby. The primary stops in the middle of a posting, which says that nothing was
// saved; until the standby is promoted the workstation finds no server that takes writes; once it
// is, the same session posts through the same address: every posting committed before the stop
// is there, and the one that was cut posts once. The test runs a primary and a standby of its own
// (scripts/test-server) in the server pass.

#include "PrivateServer.h"
#include "frmEntryTest.h"

#include "core/mdlMain.h"
#include "suite/SessionComponent.h"

using namespace entrytest;

namespace {

using privateserver::testServer;

using FailoverTest = privateserver::OnPrivateServer<EntryTest, true>;

TEST_F(FailoverTest, TheWorkstationPostsOnThePromotedStandbyAndLosesNothing) {
    open();
    // The address names both hosts; the workstation took the primary, the one that takes writes.
    ASSERT_TRUE(folder.path().contains(server.primary + QLatin1Char(',') + server.standby))
        << folder.path().toStdString();
    search(kPatient);
    keyLine(1, kParacetamol.barcode, "Q4H", "6");
    click("cmdPrintSave");
    ASSERT_EQ(slipLines(kFirstSlip).recordCount(), 1);

    // The primary stops as the next posting is about to write its second stock-card line.
    search(kPatient);
    keyLine(1, kAmoxicillin.code, "TID", "4");
    keyLine(2, kCefuroxime.code, "OD", "1");
    ASSERT_EQ(saveCutAtSecondLine(), 2);

    // The standby still replays the primary's log and takes no writes: the workstation does not
    // log on to it, and says the same as while a server is down.
    messages.expect(privateserver::kServerLost);
    click("cmdPrintSave");
    EXPECT_EQ(cell(2, Col::colCode), kCefuroxime.code);

    ASSERT_TRUE(testServer({QStringLiteral("promote"), server.standby}));
    // Everything the primary committed is on the promoted standby; nothing of the cut posting.
    EXPECT_EQ(slipLines(kFirstSlip).recordCount(), 1);
    EXPECT_EQ(stockCardLinesOf(kPatient), 1);
    EXPECT_DOUBLE_EQ(stockOnHand(kParacetamol), 50 - 6);
    EXPECT_DOUBLE_EQ(stockOnHand(kAmoxicillin), 100);
    EXPECT_EQ(nextSlipNumber(), 100778);
    EXPECT_EQ(slips->prints().size(), 1);

    // The same session, through the same address, posts the lines once on the new primary.
    click("cmdPrintSave");
    EXPECT_EQ(slipLines(QStringLiteral("00100778")).recordCount(), 2);
    EXPECT_EQ(stockCardLinesOf(kPatient), 3);
    EXPECT_DOUBLE_EQ(stockOnHand(kAmoxicillin), 100 - 4);
    EXPECT_DOUBLE_EQ(stockOnHand(kCefuroxime), 100 - 1);
    EXPECT_EQ(nextSlipNumber(), 100779);
    EXPECT_EQ(slips->prints().size(), 2);
    EXPECT_EQ(folder.query("SELECT CAST(pg_is_in_recovery() AS INTEGER) AS standby")
                  .field("standby")
                  .toInt(),
              0);
}

} // namespace
