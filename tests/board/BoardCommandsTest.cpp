// Which commands run: every command whose window is not built stays disabled, whatever the
// tree asks; the ones that run open what they should.

#include "support/BoardTest.h"

#include "core/frmBarcodeSettings.h"
#include "core/frmOptions.h"

#include <QMenu>
#include <QPrintDialog>

namespace boardtest {
namespace {

class BoardCommandsTest : public support::BoardTest {};

TEST_F(BoardCommandsTest, CommandsOfUnbuiltWindowsStayDisabled) {
    start();
    clickNode("_1.1");
    // The tree asks for the hand-over, and the ward-request window takes it.
    EXPECT_TRUE(board->commandWanted("mnuPending"));
    EXPECT_TRUE(board->command("mnuPending")->isEnabled());

    for (const char* name : {"mnuAutoDispense",
                             "mnuManualOutPatient",
                             "mnuOutsideMeds",
                             "mnuPostInPatient",
                             "mnuPostOutPatient",
                             "mnuAdjustmentInPatient",
                             "mnuAdjustmentOutPatient",
                             "mnuCashAdjustment",
                             "mnuListInPatient",
                             "mnuListOutPatient",
                             "mnuAdmissionList",
                             "mnuDischarge",
                             "mnuUnitDoseList",
                             "mnuForDischarge",
                             "mnuDIRIP",
                             "mnuOPD",
                             "mnuDIRCashSales",
                             "mnuIncomeSummary",
                             "mnuConsumption",
                             "mnuDispenserReport",
                             "mnuCriticalStock",
                             "mnuPDEA",
                             "mnuSeniorCitizenReport",
                             "mnuVerification",
                             "tbrPharma_2",
                             "tbrPharma_5",
                             "tbrPharma_7",
                             "tbrPharma_8",
                             "tbrPharma_10",
                             "tbrPharma_14"})
        EXPECT_FALSE(board->command(name)->isEnabled()) << name;
    for (const char* name :
         {"mnuSorted", "mnuFIFO", "mnuRefresh", "mnuPrinterSetup", "mnuMuteUnit", "mnuChangeShift",
          "mnuLogOff", "mnuDrugsInquiry", "mnuHelpSearch", "mnuInpatient", "mnuOutPatient",
          "mnuBarcodeUnit", "mnuReprintAssess", "mnuRevokeAssess", "tbrPharma_11", "tbrPharma_12",
          "mnuManualInPatient", "tbrPharma_4"})
        EXPECT_TRUE(board->command(name)->isEnabled()) << name;
}

// The menu entry and the drop-down button's in-patient variant open the manual posting window;
// its out-patient variant stays without a window.
TEST_F(BoardCommandsTest, ManualInPatientPostingOpensFromMenuAndToolbar) {
    start();
    modals.on("frmEntry", [](QDialog&) { return int(QDialog::Rejected); });
    board->command("mnuManualInPatient")->trigger();
    board->toolbarButton(4)->trigger();
    EXPECT_EQ(modals.shown("frmEntry"), 2);
    board->tbrPharma_ButtonMenuClick(4, 2);
    board->toolbarButton(4)->trigger();
    EXPECT_EQ(modals.shown("frmEntry"), 2);
}

TEST_F(BoardCommandsTest, DrugInquiryAndPrinterSetupOpenTheirDialogs) {
    start();
    modals.on("PickListDialog", [](QDialog&) { return int(QDialog::Rejected); });
    modals.on("QPrintDialog", [](QDialog&) { return int(QDialog::Rejected); });
    board->toolbarButton(11)->trigger();
    board->command("mnuDrugsInquiry")->trigger();
    EXPECT_EQ(modals.shown("PickListDialog"), 2);
    board->command("mnuPrinterSetup")->trigger();
    EXPECT_EQ(modals.shown("QPrintDialog"), 1);
}

TEST_F(BoardCommandsTest, CoreDialogsOpenFromTheirMenus) {
    start();
    modals.on<frmBarcodeSettings>([](frmBarcodeSettings&) { return int(QDialog::Rejected); });
    board->command("mnuBarcodeUnit")->trigger();
    EXPECT_EQ(modals.shown("frmBarcodeSettings"), 1);

    // The verification window's OK needs the report viewer: until the viewer is built the
    // window could only be cancelled, so its command does not open it.
    board->command("mnuVerification")->trigger();
    EXPECT_EQ(modals.shown("frmVerification"), 0);

    // The hidden options entry shows its window without waiting for it.
    board->command("mnuOptions")->trigger();
    auto* options = board->findChild<frmOptions*>();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->isVisible());
    EXPECT_TRUE(board->isEnabled());
    options->close();
}

TEST_F(BoardCommandsTest, EachDropDownButtonRemembersItsOwnChoice) {
    start();
    for (int button : {4, 7, 8, 10})
        EXPECT_EQ(board->dropDownChoice(button), 1) << button;
    board->tbrPharma_ButtonMenuClick(8, 2);
    EXPECT_EQ(board->dropDownChoice(8), 2);
    EXPECT_EQ(board->dropDownChoice(10), 1);
    board->tbrPharma_ButtonMenuClick(8, 1);
    EXPECT_EQ(board->dropDownChoice(8), 1);
}

} // namespace
} // namespace boardtest
