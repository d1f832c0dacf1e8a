// Which commands run: every command whose window is not built stays disabled, whatever the
// tree asks; the ones that run open what they should.

#include "support/BoardTest.h"

#include "core/frmBarcodeSettings.h"
#include "core/frmOptions.h"
#include "core/frmVerification.h"
#include "reports/frmView.h"

#include <QLineEdit>
#include <QPushButton>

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

    for (const char* name :
         {"mnuAutoDispense", "mnuManualOutPatient", "mnuDischarge", "mnuForDischarge", "mnuDIRIP",
          "mnuOPD", "mnuDIRCashSales", "mnuIncomeSummary", "mnuConsumption", "mnuDispenserReport",
          "mnuPDEA", "mnuSeniorCitizenReport", "tbrPharma_2", "tbrPharma_5", "tbrPharma_14"})
        EXPECT_FALSE(board->command(name)->isEnabled()) << name;
    for (const char* name :
         {"mnuSorted",          "mnuFIFO",         "mnuRefresh",       "mnuPrinterSetup",
          "mnuMuteUnit",        "mnuChangeShift",  "mnuLogOff",        "mnuDrugsInquiry",
          "mnuHelpSearch",      "mnuInpatient",    "mnuOutPatient",    "mnuBarcodeUnit",
          "mnuReprintAssess",   "mnuRevokeAssess", "tbrPharma_11",     "tbrPharma_12",
          "mnuManualInPatient", "tbrPharma_4",     "mnuAdmissionList", "mnuUnitDoseList",
          "mnuCriticalStock",   "mnuVerification", "mnuOutsideMeds",   "mnuListInPatient",
          "tbrPharma_10"})
        EXPECT_TRUE(board->command(name)->isEnabled()) << name;
    EXPECT_TRUE(board->command("mnuListOutPatient")->isEnabled());
    // The return windows.
    for (const char* name : {"mnuPostInPatient", "mnuAdjustmentInPatient", "mnuPostOutPatient",
                             "mnuAdjustmentOutPatient", "tbrPharma_7", "tbrPharma_8"})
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

TEST_F(BoardCommandsTest, OutsideMedsOpensTheOutsideMedicineWindow) {
    start();
    modals.on("frmOutsideMeds", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Outside Meds");
        return int(QDialog::Rejected);
    });
    board->command("mnuOutsideMeds")->trigger();
    EXPECT_EQ(modals.shown("frmOutsideMeds"), 1);
}

// The menu and the toolbar button open the in-patient list without a patient.
TEST_F(BoardCommandsTest, ListInPatientOpensThePostedList) {
    start();
    modals.on("frmListPosted", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "List of Posted Medicines ( IN-PATIENT )");
        EXPECT_TRUE(d.findChild<QLineEdit*>("txtFind")->isEnabled());
        return int(QDialog::Rejected);
    });
    board->command("mnuListInPatient")->trigger();
    board->toolbarButton(10)->trigger();
    EXPECT_EQ(modals.shown("frmListPosted"), 2);
}

// The out-patient list opens from its menu and from the toolbar button's out-patient variant.
TEST_F(BoardCommandsTest, ListOutPatientOpensTheOutPatientList) {
    start();
    modals.on("frmListPostedOP", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "List of Posted Medicines ( OUT-PATIENT )");
        EXPECT_TRUE(d.findChild<QLineEdit*>("txtFind")->isEnabled());
        return int(QDialog::Rejected);
    });
    board->command("mnuListOutPatient")->trigger();
    // Choosing the variant runs it, and the button keeps it.
    board->tbrPharma_ButtonMenuClick(10, 2);
    board->toolbarButton(10)->trigger();
    EXPECT_EQ(modals.shown("frmListPostedOP"), 3);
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

    // Verification's OK shows the document of the reference typed, trimmed, in the viewer.
    modals.on<frmVerification>([](frmVerification& w) {
        w.show();
        w.findChild<QLineEdit*>("txtRefNum")->setText("SOA2210 ");
        w.findChild<QPushButton*>("optOptions_0")->click();
        EXPECT_TRUE(w.isVisible()); // it stays for another number
        return int(QDialog::Rejected);
    });
    modals.on<frmView>([](frmView& v) {
        v.show();
        EXPECT_EQ(frmView::state().WhatReport, 18);
        EXPECT_EQ(frmView::state().vlRefnum, "SOA2210");
        EXPECT_EQ(v.windowTitle(), "Verification Reference Number");
        EXPECT_TRUE(v.hasReport());
        return int(QDialog::Rejected);
    });
    board->command("mnuVerification")->trigger();
    EXPECT_EQ(modals.shown("frmVerification"), 1);
    EXPECT_EQ(modals.shown("frmView"), 1);

    // The hidden options entry shows its window without waiting for it.
    board->command("mnuOptions")->trigger();
    auto* options = board->findChild<frmOptions*>();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->isVisible());
    EXPECT_TRUE(board->isEnabled());
    options->close();
}

// The Reports menu's lists: the unit-dose and critical-stock reports modally, the admission list
// beside the board.
TEST_F(BoardCommandsTest, ReportCommandsShowTheirReportsInTheViewer) {
    start();
    QList<int> shown;
    modals.on<frmView>([&](frmView& v) {
        v.show();
        EXPECT_TRUE(v.hasReport());
        shown << frmView::state().WhatReport;
        return int(QDialog::Rejected);
    });
    board->command("mnuUnitDoseList")->trigger();
    board->command("mnuCriticalStock")->trigger();
    EXPECT_EQ(shown, QList<int>({3, 24}));

    board->command("mnuAdmissionList")->trigger();
    frmView* list = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<frmView*>(w); v && v->isVisible())
            list = v;
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isModal());
    EXPECT_EQ(list->windowTitle(), "Admission List Report");
    EXPECT_TRUE(list->hasReport());
    EXPECT_TRUE(board->isEnabled());
}

TEST_F(BoardCommandsTest, EachDropDownButtonRemembersItsOwnChoice) {
    start();
    // A choice runs its command: the return windows open and are left.
    modals.on("frmReturn", [](QDialog&) { return int(QDialog::Rejected); });
    modals.on("frmReturnOP", [](QDialog&) { return int(QDialog::Rejected); });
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
