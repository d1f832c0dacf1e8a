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

    // While it is down every action says so, and the lines stay for another try.
    messages.expect(privateserver::kServerDown);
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

// The server goes away right after a posting was saved, before its slip prints: the print fails
// saying that the server cannot be reached, never that nothing was saved (a clerk told so would
// post it again), and the server, back, holds the posting.
TEST_F(ServerLostTest, APrintThatFailsAfterTheSaveNeverSaysNothingWasSaved) {
    open();
    search(kPatient);
    keyLine(1, kAmoxicillin.code, "TID", "4");
    db::Connection& session = mdlMain::SessionComponent->SQLConnection();
    bool posting = false;
    bool stopped = false;
    session.setTrace([&](const QString&, const QVariantList&) {
        posting = posting || session.inTransaction();
        if (posting && !session.inTransaction() && !stopped)
            stopped = testServer({QStringLiteral("down"), server.primary});
    });
    // The slip's print, and the window's look-up of the earlier orders as it lets the patient
    // go: both read.
    messages.expect(privateserver::kServerDown).expect(privateserver::kServerDown);
    click("cmdPrintSave");
    session.setTrace({});
    ASSERT_TRUE(stopped);
    messages.verify();
    for (const auto& shown : messages.shown())
        EXPECT_FALSE(shown.prompt.contains(QStringLiteral("nothing was saved")))
            << shown.prompt.toStdString();
    EXPECT_EQ(slips->prints().size(), 0);

    ASSERT_TRUE(testServer({QStringLiteral("up"), server.primary}));
    EXPECT_EQ(slipLines(kFirstSlip).recordCount(), 1);
}

} // namespace
