/*
 * Tests the shift-picking dialog. Each test fixes the server's time with a FixedClock, builds the
 * dialog, reads which of the four radio options is checked and clicks OK. It then checks
 * frmShift::Shift and the mdlMain flags. The shift hours come from Inventory.tbPharmaShift in the
 * test data folder, which some tests change, empty or drop. mdlMain::gblnFirstActivate decides
 * whether a different choice is confirmed by a Yes/No question, and gblnShiftChanged records a
 * confirmed change.
 */
#include "CoreDialogTest.h"
#include "support/TestDataFolder.h"

#include "core/clsShift.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "platform/MsgBox.h"
#include "support/FixedClock.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

namespace {

using coretest::CoreDialogTest;

class frmShiftTest : public CoreDialogTest {
protected:
    // The workstation's clock at 10:00; the server's `serverTime` on the same day.
    std::unique_ptr<support::FixedClock> serverAt(const QTime& serverTime) {
        // The offset from the workstation's 10:00 to the server's time is passed to FixedClock in
        // seconds: 15:00 gives 18000 and 09:00 gives -3600.
        const QDateTime workstation(QDate(2026, 12, 12), QTime(10, 0));
        return std::make_unique<support::FixedClock>(
            workstation, workstation.secsTo(QDateTime(workstation.date(), serverTime)));
    }

    // The option selected when the window is up.
    static int selected(frmShift& dlg) {
        const char* names[] = {"optFirst", "optSecond", "optThird", "optFourth"};
        // Gives 1 to 4 for the checked option, or 0 when none is checked, and fails the test when
        // more than one is checked.
        int found = 0;
        for (int i = 0; i < 4; ++i)
            if (child<QRadioButton>(dlg, names[i])->isChecked()) {
                EXPECT_EQ(found, 0) << "two options selected";
                found = i + 1;
            }
        return found;
    }

    static void clickOk(frmShift& dlg) {
        QTest::mouseClick(child<QPushButton>(dlg, "cmdOk"), Qt::LeftButton);
    }
};

TEST_F(frmShiftTest, ProposesTheShiftOfTheServersHour) {
    struct Case {
        QTime server;
        int shift;
    };
    // The cases sit at the edges of the hours 7, 15 and 23: 7:00 to 14:59 is first, 15:00 to 22:59
    // second, and 23:00 through midnight to 6:59 third.
    const Case cases[] = {{QTime(15, 0), 2}, {QTime(14, 59), 1}, {QTime(23, 0), 3},
                          {QTime(6, 59), 3}, {QTime(7, 0), 1},   {QTime(22, 59), 2},
                          {QTime(0, 0), 3}};
    // First activation is set so that OK takes the proposal without a question.
    mdlMain::gblnFirstActivate = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server.toString().toStdString());
        auto clock = serverAt(c.server);
        frmShift dlg;
        dlg.show();
        EXPECT_EQ(selected(dlg), c.shift);
        // OK without touching the options takes the proposal, without a question.
        clickOk(dlg);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(frmShift::Shift(), c.shift);
    }
    // Across all cases no change is recorded and no message box is shown.
    EXPECT_FALSE(mdlMain::gblnShiftChanged);
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(frmShiftTest, StartMinutesPlayNoPart) {
    // A start minute of 30 for the second shift still puts 15:10 in the second shift, so only the
    // hour decides.
    folder->exec("UPDATE Inventory.tbPharmaShift SET SecondMin = 30");
    auto clock = serverAt(QTime(15, 10));
    frmShift dlg;
    dlg.show();
    EXPECT_EQ(selected(dlg), 2);
}

TEST_F(frmShiftTest, WithoutShiftHoursProposesTheFirstShift) {
    folder->exec("DELETE FROM Inventory.tbPharmaShift");
    auto clock = serverAt(QTime(16, 0));
    frmShift dlg;
    dlg.show();
    EXPECT_EQ(selected(dlg), 1);

    // The defaults are held, with the workstation's time.
    const clsShift& shift = *mdlMain::gobjShift;
    EXPECT_EQ(shift.FirstHour, 7);
    EXPECT_EQ(shift.SecondHour, 15);
    EXPECT_EQ(shift.ThirdHour, 23);
    EXPECT_EQ(shift.ServerHour, 10);
    EXPECT_EQ(shift.ServerMin, 0);
}

TEST_F(frmShiftTest, AFailedReadIsShownAndTheWindowStaysUsable) {
    // Dropping the table makes the read fail: the error message is expected, the first option is
    // proposed, and another can still be chosen and taken.
    folder->exec("DROP TABLE Inventory.tbPharmaShift");
    messages.expect(support::noSuchTableText());
    mdlMain::gblnFirstActivate = true;
    frmShift dlg;
    dlg.show();
    EXPECT_EQ(selected(dlg), 1);
    QTest::mouseClick(child<QRadioButton>(dlg, "optThird"), Qt::LeftButton);
    clickOk(dlg);
    EXPECT_EQ(frmShift::Shift(), 3);
}

TEST_F(frmShiftTest, TheFourthShiftIsNeverOffered) {
    auto clock = serverAt(QTime(9, 30));
    frmShift dlg;
    dlg.show();
    // Only the fourth option and its label are hidden; the first label still shows.
    EXPECT_FALSE(child(dlg, "optFourth")->isVisible());
    EXPECT_FALSE(child(dlg, "Label1_3")->isVisible());
    EXPECT_TRUE(child(dlg, "Label1_0")->isVisible());
}

TEST_F(frmShiftTest, AtTheFirstActivationAnyChoiceIsTakenWithoutAQuestion) {
    auto clock = serverAt(QTime(9, 0));
    mdlMain::gblnFirstActivate = true;
    frmShift dlg;
    showActive(dlg);
    // The arrow keys walk the options.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(selected(dlg), 3);
    clickOk(dlg);
    EXPECT_EQ(frmShift::Shift(), 3);
    EXPECT_FALSE(mdlMain::gblnShiftChanged);
}

TEST_F(frmShiftTest, EscDoesNotCloseTheWindow) {
    auto clock = serverAt(QTime(9, 0));
    frmShift dlg;
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(frmShiftTest, ChangingTheShiftLaterAsksFirst) {
    struct Case {
        const char* option;
        int answer; // 0: no question expected
        int shift;
        bool changed;
    };
    // setShift(2) makes the second shift current. Picking it again asks nothing; picking the third
    // asks, and only Yes changes Shift and sets gblnShiftChanged.
    const Case cases[] = {
        {"optSecond", 0, 2, false},             // the shift at opening: nothing asked
        {"optThird", platform::vbNo, 2, false}, // No keeps the old shift
        {"optThird", platform::vbYes, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        auto clock = serverAt(QTime(9, 0));
        // The flags and the current shift are static and outlive each dialog, so every case resets
        // them.
        mdlMain::gblnFirstActivate = false;
        mdlMain::gblnShiftChanged = false;
        frmShift::setShift(2);
        if (c.answer) {
            // The question is a Yes/No box with the question icon under the application's title,
            // answered with the case's answer.
            messages.expect("Are you sure to change the shift?", c.answer,
                            [](const platform::MessageBoxCall& call) {
                                EXPECT_EQ(call.prompt, "Are you sure to change the shift?");
                                EXPECT_EQ(call.buttons, platform::vbYesNo);
                                EXPECT_EQ(call.icon, platform::vbQuestion);
                                EXPECT_EQ(call.title, platform::applicationTitle());
                            });
        }
        frmShift dlg;
        dlg.show();
        QTest::mouseClick(child<QRadioButton>(dlg, c.option), Qt::LeftButton);
        clickOk(dlg);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(frmShift::Shift(), c.shift);
        EXPECT_EQ(mdlMain::gblnShiftChanged, c.changed);
        messages.verify();
    }
}

TEST_F(frmShiftTest, AfterAChangeTheNextOpeningProposesTheCurrentShift) {
    // The server's 9:00 would propose the first shift, but once the change to the second shift is
    // confirmed, a new dialog proposes the current shift, 2.
    auto clock = serverAt(QTime(9, 0)); // the server's hour says first shift
    mdlMain::gblnFirstActivate = false;
    frmShift::setShift(1);
    messages.expect("Are you sure to change the shift?", platform::vbYes);
    {
        frmShift dlg;
        dlg.show();
        QTest::mouseClick(child<QRadioButton>(dlg, "optSecond"), Qt::LeftButton);
        clickOk(dlg);
    }
    ASSERT_TRUE(mdlMain::gblnShiftChanged);
    frmShift dlg;
    dlg.show();
    EXPECT_EQ(selected(dlg), 2);
}

} // namespace
