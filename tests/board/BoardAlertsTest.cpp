// The board's timers, each tick run directly: pending-request banner and spoken alerts,
// discharge notices, critical stock.

#include "support/BoardTest.h"

#include "core/Posting.h"
#include "core/SharedDb.h"
#include "core/StockCard.h"
#include "reports/frmView.h"

#include "platform/AgentCharacter.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

namespace boardtest {
namespace {

class BoardAlertsTest : public support::BoardTest {
protected:
    QLabel* label(const char* name) const { return board->findChild<QLabel*>(name); }
    // Every item of the pharmacy above its critical level, one (of the demo's first drugs) at
    // `aboveCritical` over it.
    void stockWith(const QString& item, double aboveCritical) {
        folder->exec("UPDATE Inventory.tbinvent SET StockOnHand = CriticalLevel + 100");
        folder->exec("UPDATE Inventory.tbinvent SET StockOnHand = CriticalLevel + ? "
                     "WHERE ItemID = ? AND LocationID = '20'",
                     {aboveCritical, item});
    }
};

TEST_F(BoardAlertsTest, PendingRequestRaisesTheBannerAndSpeaksTheThreeAlertsInTurn) {
    platform::settings::SaveSetting("Mute", "Unit", "False");
    start();

    board->timerDetect_Timer();
    EXPECT_TRUE(label("lblPendingRed")->isVisible());
    EXPECT_FALSE(label("lblPendingBlue")->isVisible());
    EXPECT_FALSE(board->timerDetect.isActive());
    EXPECT_TRUE(board->timerB.isActive());
    EXPECT_EQ(board->pendingBackColor(), 64);

    const int colours[] = {12632319, 8421631, 255, 192, 128, 64};
    for (int tick = 0; tick < 6; ++tick) {
        board->timerB_Timer();
        EXPECT_EQ(board->pendingBackColor(), colours[tick]) << tick;
    }
    EXPECT_EQ(spokenTexts(),
              (QStringList{"<voice 1>", "You Have Pending Request", "<voice 1>",
                           "There are Pending request.", "<voice 1>",
                           "Please Check your Computer...", "<voice 1>", "<stop>", "<voice 1>",
                           "You Have Pending Request", "<voice 1>", "There are Pending request."}));

    // A node click stops the blinking and the speech; detection runs again.
    spoken.clear();
    clickNode("_1.1");
    EXPECT_FALSE(board->timerB.isActive());
    EXPECT_TRUE(board->timerDetect.isActive());
    EXPECT_TRUE(label("lblPendingBlue")->isVisible());
    EXPECT_FALSE(label("lblPendingRed")->isVisible());
    // The next alert goes on where the last one stopped.
    board->timerB_Timer();
    EXPECT_EQ(spokenTexts(), (QStringList{"<voice 1>", "Please Check your Computer..."}));
}

TEST_F(BoardAlertsTest, MutingStopsTheSpeechButNotTheBlinking) {
    platform::settings::SaveSetting("Mute", "Unit", "False");
    start();
    board->timerDetect_Timer();

    board->command("mnuMuteUnit")->trigger();
    EXPECT_EQ(platform::settings::GetSetting("Mute", "Unit"), "True");
    EXPECT_FALSE(board->speechControlVisible());
    board->timerB_Timer();
    board->timerB_Timer();
    EXPECT_EQ(board->pendingBackColor(), 8421631);
    EXPECT_TRUE(spoken.isEmpty());

    // Unmuted, but the speech control clicked off: the control is told to be quiet.
    board->command("mnuMuteUnit")->trigger();
    EXPECT_EQ(platform::settings::GetSetting("Mute", "Unit"), "False");
    EXPECT_TRUE(board->speechControlVisible());
    board->Speech_Click();
    EXPECT_FALSE(board->spokenAlertsOn());
    board->timerB_Timer();
    EXPECT_EQ(spokenTexts(), QStringList{"<stop>"});
    board->Speech_Click();
    board->timerB_Timer();
    EXPECT_EQ(spokenTexts(), (QStringList{"<stop>", "<voice 1>", "You Have Pending Request"}));
}

// Muting saves the one setting: every other line of the settings file stays as the person wrote
// it, the printers' folders and the barcode font with their commas and semicolons among them.
TEST_F(BoardAlertsTest, MutingChangesNoOtherLineOfTheSettingsFile) {
    const QByteArray written = "; printers of the pharmacy\n"
                               "[PdfPrinters]\n"
                               "Labels = /srv/pdf,labels\n"
                               "Ward = /srv/pdf;ward 3\n"
                               "Marked = \xEF\xBB\xBF/srv/pdf\n"
                               "\n"
                               "[Mute]\n"
                               "Unit = False\n"
                               "\n"
                               "[Printer]\n"
                               "Font=Code 128,bold\n";
    QFile file(platform::settings::filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(written);
    file.close();
    start();
    board->command("mnuMuteUnit")->trigger();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(written).replace("Unit = False", "Unit = True"));
}

// Muting with a settings file that cannot be saved to (a folder stands where it should be) mutes
// says that the choice was not kept, and leaves the file's place as it was.
TEST_F(BoardAlertsTest, MutingWhereTheSettingsCannotBeSavedSaysSo) {
    const QString heldFolder =
        QFileInfo(platform::settings::filePath()).absolutePath() + QStringLiteral("/held.ini");
    ASSERT_TRUE(QDir().mkpath(heldFolder));
    platform::settings::setFilePath(heldFolder);
    start();
    messages.expect(QStringLiteral("The setting was not saved: the settings file ") + heldFolder +
                    QStringLiteral(" cannot be read or written. Nothing in it was changed."));
    board->command("mnuMuteUnit")->trigger();
    messages.verify();
    EXPECT_TRUE(QFileInfo(heldFolder).isDir());
}

TEST_F(BoardAlertsTest, NoPendingRequestKeepsTheBlueBanner) {
    start();
    folder->exec("UPDATE Station.tbnursecommunicationfile SET RecordStatus = 'I'");
    board->timerDetect_Timer();
    EXPECT_TRUE(label("lblPendingBlue")->isVisible());
    EXPECT_FALSE(label("lblPendingRed")->isVisible());
    EXPECT_TRUE(board->timerDetect.isActive());
    EXPECT_FALSE(board->timerB.isActive());
}

TEST_F(BoardAlertsTest, AFailingCheckIsToldAndTheTimerGoesOn) {
    start();
    folder->exec("DROP TABLE Station.tbnursecommunicationfile");
    messages.expect("tbnursecommunicationfile");
    board->timerDetect_Timer();
    EXPECT_TRUE(board->timerDetect.isActive());
    EXPECT_FALSE(board->timerB.isActive());
}

TEST_F(BoardAlertsTest, DischargeNoticesAreAnnouncedUntilNoneIsLeft) {
    start();
    const int notices =
        folder
            ->query("SELECT count(*) AS n FROM Station.tbDischargeNotice d JOIN "
                    "Patient_Data.tbPatient p ON p.IDNum = d.IDNum WHERE p.DischargeDate IS NULL "
                    "AND NOT EXISTS (SELECT 1 FROM Billing.tbClearance c WHERE c.IDNum = d.IDNum "
                    "AND c.RevenueID = 'PH')")
            .field("n")
            .toInt();
    ASSERT_GT(notices, 0);
    platform::AgentCharacter& agent = board->agent();
    const QStringList announcement = {"Show",
                                      "Balloon style 1",
                                      "Play announce",
                                      "Speak You have a discharge notice!",
                                      "Speak Double Click on the wizard.",
                                      "Balloon hidden",
                                      "Play idle1_1"};

    board->tmrNotice_Timer();
    EXPECT_EQ(agent.requests(), announcement);
    EXPECT_TRUE(agent.isShown());
    EXPECT_TRUE(board->tmrMerlin.isActive());
    EXPECT_TRUE(board->tmrNotice.isActive());

    // Every activation checks again, and the repeat timer announces again.
    agent.clearRequests();
    board->Form_Activate();
    EXPECT_EQ(agent.requests(), announcement);
    agent.clearRequests();
    board->tmrMerlin_Timer();
    EXPECT_EQ(agent.requests(), announcement);

    // Once every noticed patient is cleared the character goes away (after what it is saying).
    folder->exec("INSERT INTO Billing.tbClearance (IDNum, RevenueID, UserID, ClearDate) "
                 "SELECT IDNum, 'PH', '1001', '2026-01-01' FROM Station.tbDischargeNotice d "
                 "WHERE NOT EXISTS (SELECT 1 FROM Billing.tbClearance c WHERE c.IDNum = d.IDNum "
                 "AND c.RevenueID = 'PH')");
    agent.clearRequests();
    board->tmrNotice_Timer();
    EXPECT_EQ(agent.requests(), QStringList{"Hide"});
    EXPECT_FALSE(board->tmrMerlin.isActive());
    EXPECT_TRUE(board->tmrNotice.isActive());

    // The discharge windows switch the notices off, the character at once, and on again.
    board->stopNotices();
    EXPECT_FALSE(agent.isShown());
    EXPECT_EQ(agent.pendingRequests(), 0);
    EXPECT_FALSE(board->tmrNotice.isActive());
    board->resumeNotices(true);
    EXPECT_TRUE(board->tmrNotice.isActive());
    EXPECT_TRUE(board->tmrMerlin.isActive());
}

TEST_F(BoardAlertsTest, CriticalStockMakesForOrderBlinkOnceAnHour) {
    stockWith("10001", 0);
    start();
    ASSERT_GT(folder
                  ->query("SELECT count(*) AS n FROM Inventory.tbinvent WHERE LocationID = '20' "
                          "AND StockOnHand <= CriticalLevel AND ItemStatus = '0'")
                  .field("n")
                  .toInt(),
              0);
    for (int tick = 0; tick < 59; ++tick)
        board->tmrFOQuery_Timer();
    EXPECT_EQ(board->criticalStockTicks(), 59);
    EXPECT_FALSE(board->tmrFOBlink.isActive());

    board->tmrFOQuery_Timer();
    EXPECT_EQ(board->criticalStockTicks(), 0);
    EXPECT_TRUE(board->tmrFOBlink.isActive());
    EXPECT_EQ(board->forOrderBackColor(), frmPharma::kHighlightColor);
    board->tmrFOBlink_Timer();
    EXPECT_EQ(board->forOrderBackColor(), 192);
    board->tmrFOBlink_Timer();
    EXPECT_EQ(board->forOrderBackColor(), frmPharma::kHighlightColor);
    board->tmrFOBlink_Timer();

    // Restocked: the next hourly check stops the blinking and restores the colour.
    folder->exec("UPDATE Inventory.tbinvent SET StockOnHand = CriticalLevel + 100");
    for (int tick = 0; tick < 60; ++tick)
        board->tmrFOQuery_Timer();
    EXPECT_FALSE(board->tmrFOBlink.isActive());
    EXPECT_EQ(board->forOrderBackColor(), frmPharma::kHighlightColor);
}

// Dispensing brings an item down to its critical level: the next hourly check makes "FOR ORDER"
// blink.
TEST_F(BoardAlertsTest, APostingThatTakesAnItemToItsCriticalLevelMakesForOrderBlink) {
    stockWith("10001", 3);
    start();
    for (int tick = 0; tick < 60; ++tick)
        board->tmrFOQuery_Timer();
    ASSERT_FALSE(board->tmrFOBlink.isActive());

    mdlMain::StockCardLine line;
    line.hospitalNumber = "H900001";
    line.patientId = "900001";
    line.itemCode = "10001";
    line.quantity = 3;
    line.amount = platform::Money::fromCentavos(3000);
    mdlMain::FillSessionFields(line);
    mdlMain::Posting posting(mdlMain::sessionConnection(),
                             mdlMain::SlipNumberKind::DispensingChargeSlip);
    posting.append(line);
    posting.commit();

    for (int tick = 0; tick < 60; ++tick)
        board->tmrFOQuery_Timer();
    EXPECT_TRUE(board->tmrFOBlink.isActive());
}

// A click on the label: the blinking stops, the colour comes back and the check runs at once,
// whatever the hour's count, so the label blinks again only while items are still critical.
TEST_F(BoardAlertsTest, ClickingForOrderChecksTheStockAgainAtOnce) {
    stockWith("10001", 0);
    start();
    QLabel* forOrder = label("lblForOrder");
    // Before the first hourly check: the click runs it.
    for (int tick = 0; tick < 10; ++tick)
        board->tmrFOQuery_Timer();
    QTest::mouseClick(forOrder, Qt::LeftButton);
    EXPECT_EQ(board->criticalStockTicks(), 0);
    ASSERT_TRUE(board->tmrFOBlink.isActive());

    // Clicked while red and items are still critical: the colour is restored, blinking resumes.
    board->tmrFOBlink_Timer();
    ASSERT_EQ(board->forOrderBackColor(), 192);
    QTest::mouseClick(forOrder, Qt::LeftButton);
    EXPECT_EQ(board->forOrderBackColor(), frmPharma::kHighlightColor);
    EXPECT_TRUE(board->tmrFOBlink.isActive());

    // Restocked: the click stops the blinking for good.
    board->tmrFOBlink_Timer();
    folder->exec("UPDATE Inventory.tbinvent SET StockOnHand = CriticalLevel + 100");
    QTest::mouseClick(forOrder, Qt::LeftButton);
    EXPECT_FALSE(board->tmrFOBlink.isActive());
    EXPECT_EQ(board->forOrderBackColor(), frmPharma::kHighlightColor);
    EXPECT_EQ(board->criticalStockTicks(), 0);
    // Each click shows the pharmacy's critical stocks beside the board, in one viewer.
    QList<frmView*> viewers;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<frmView*>(w); v && v->isVisible())
            viewers << v;
    ASSERT_EQ(viewers.size(), 1);
    EXPECT_EQ(frmView::state().WhatReport, 26);
    EXPECT_FALSE(viewers.at(0)->isModal());
    EXPECT_TRUE(viewers.at(0)->hasReport());
}

} // namespace
} // namespace boardtest
