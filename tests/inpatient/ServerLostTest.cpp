// The database server goes away in the middle of a posting: the window says plainly that nothing
// was saved, nothing of the posting is on the server when it is back, and the next Print posts
// the lines once. The test runs a private server of its own (scripts/test-server), which it stops
// and starts again; it needs an installed PostgreSQL and runs in the server pass.

#include "PrivateServer.h"
#include "frmEntryTest.h"

#include "core/mdlMain.h"
#include "suite/SessionComponent.h"

using namespace entrytest;

namespace {

using privateserver::testServer;

using ServerLostTest = privateserver::OnPrivateServer<EntryTest, privateserver::Standby::None>;

TEST_F(ServerLostTest, NothingIsHalfPostedAndThePostingGoesThroughOnceItIsBack) {
    open();
    search(kPatient);
    keyLine(1, kAmoxicillin.code, "TID", "4");
    keyLine(2, kCefuroxime.code, "OD", "1");

    // The server stops as the posting is about to write its second stock-card line.
    ASSERT_EQ(saveCutAtSecondLine(), 2);
    EXPECT_FALSE(messages.shown().last().prompt.contains(QStringLiteral("FATAL")));

    // While it is down every action says the same, and the lines stay for another try.
    messages.expect(privateserver::kServerLost);
    click("cmdPrintSave");
    EXPECT_EQ(cell(2, Col::colCode), kCefuroxime.code);
    EXPECT_TRUE(enabled("cmdPrintSave"));

    ASSERT_TRUE(testServer({QStringLiteral("up"), server.primary}));
    EXPECT_EQ(stockCardLinesOf(kPatient), 0);
    EXPECT_DOUBLE_EQ(stockOnHand(kAmoxicillin), 100);
    EXPECT_EQ(nextSlipNumber(), 100777);
    EXPECT_EQ(slips->prints().size(), 0);

    // Back, the same session posts without being started again.
    click("cmdPrintSave");
    EXPECT_EQ(slipLines(kFirstSlip).recordCount(), 2);
    EXPECT_DOUBLE_EQ(stockOnHand(kAmoxicillin), 100 - 4);
    EXPECT_DOUBLE_EQ(stockOnHand(kCefuroxime), 100 - 1);
    EXPECT_EQ(nextSlipNumber(), 100778);
    EXPECT_EQ(slips->prints().size(), 1);
}

} // namespace
