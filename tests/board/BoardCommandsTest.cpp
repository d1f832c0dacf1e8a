// Which commands run: every command whose window is not built stays disabled, whatever the
// tree asks; the ones that run open what they should.

#include "support/BoardTest.h"

#include "core/frmBarcodeSettings.h"
#include "core/frmOptions.h"
#include "core/frmVerification.h"
#include "reports/frmReports.h"
#include "reports/frmReportsRange.h"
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

    for (const char* name : {"mnuAutoDispense", "tbrPharma_2", "tbrPharma_14"})
        EXPECT_FALSE(board->command(name)->isEnabled()) << name;
    for (const char* name :
         {"mnuSorted",          "mnuFIFO",         "mnuRefresh",          "mnuPrinterSetup",
          "mnuMuteUnit",        "mnuChangeShift",  "mnuLogOff",           "mnuDrugsInquiry",
          "mnuHelpSearch",      "mnuInpatient",    "mnuOutPatient",       "mnuBarcodeUnit",
          "mnuReprintAssess",   "mnuRevokeAssess", "tbrPharma_11",        "tbrPharma_12",
          "mnuManualInPatient", "tbrPharma_4",     "mnuAdmissionList",    "mnuUnitDoseList",
          "mnuCriticalStock",   "mnuVerification", "mnuOutsideMeds",      "mnuListInPatient",
          "tbrPharma_10",       "mnuPDEA",         "mnuManualOutPatient", "mnuConsumption",
          "mnuDispenserReport"})
        EXPECT_TRUE(board->command(name)->isEnabled()) << name;
    EXPECT_TRUE(board->command("mnuListOutPatient")->isEnabled());
    // The report windows (the two hidden ones: below).
    for (const char* name : {"mnuDischarge", "mnuForDischarge", "mnuDIRIP", "mnuOPD",
                             "mnuDIRCashSales", "mnuIncomeSummary", "mnuSeniorCitizenReport"})
        EXPECT_TRUE(board->command(name)->isEnabled()) << name;
    // The return windows.
    for (const char* name : {"mnuPostInPatient", "mnuAdjustmentInPatient", "mnuPostOutPatient",
                             "mnuAdjustmentOutPatient", "tbrPharma_7", "tbrPharma_8"})
        EXPECT_TRUE(board->command(name)->isEnabled()) << name;
}

// The drug distribution and dispenser report windows open from the Reports menu.
TEST_F(BoardCommandsTest, ReportWindowsOpenFromTheReportsMenu) {
    start();
    modals.on("frmPostedDrugs", [](QDialog&) { return int(QDialog::Rejected); });
    modals.on("frmDispReport", [](QDialog&) { return int(QDialog::Rejected); });
    board->command("mnuConsumption")->trigger();
    board->command("mnuDispenserReport")->trigger();
    EXPECT_EQ(modals.shown("frmPostedDrugs"), 1);
    EXPECT_EQ(modals.shown("frmDispReport"), 1);
}

// The menu entries and the drop-down button's two variants open the manual posting windows.
TEST_F(BoardCommandsTest, ManualPostingOpensFromMenuAndToolbar) {
    start();
    modals.on("frmEntry", [](QDialog&) { return int(QDialog::Rejected); });
    modals.on("frmEntryOP", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Manual Posting ( OUT-PATIENT )");
        return int(QDialog::Rejected);
    });
    board->command("mnuManualInPatient")->trigger();
    board->toolbarButton(4)->trigger();
    EXPECT_EQ(modals.shown("frmEntry"), 2);
    // Choosing the out-patient variant opens its window, and the button then repeats it.
    board->tbrPharma_ButtonMenuClick(4, 2);
    board->toolbarButton(4)->trigger();
    board->command("mnuManualOutPatient")->trigger();
    EXPECT_EQ(modals.shown("frmEntry"), 2);
    EXPECT_EQ(modals.shown("frmEntryOP"), 3);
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

// The toolbar button opens the employee window; its menu entry stays hidden.
TEST_F(BoardCommandsTest, EmployeesMedicinesOpensFromTheToolbar) {
    start();
    modals.on("frmEmployee", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Employee's Medicines");
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(board->toolbarButton(5)->isEnabled());
    EXPECT_FALSE(board->command("mnuEmployeesMeds")->isVisible());
    board->toolbarButton(5)->trigger();
    EXPECT_EQ(modals.shown("frmEmployee"), 1);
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

    // The regulated-drug report's window first; left without "Generate Report", it shows nothing.
    modals.on("frmPDEA", [&](QDialog& d) {
        d.show();
        EXPECT_EQ(d.windowTitle(), "PDEA REPORT");
        return int(QDialog::Rejected);
    });
    board->command("mnuPDEA")->trigger();
    EXPECT_EQ(modals.shown("frmPDEA"), 1);
    EXPECT_EQ(shown.size(), 2);
}

// Each command of the Reports menu opens its date window on its report type.
TEST_F(BoardCommandsTest, ReportDateCommandsOpenTheirWindows) {
    start();
    QStringList opened;
    modals.on("frmReports", [&opened](QDialog& d) {
        opened << QStringLiteral("%1 %2").arg(frmReports::state().ReportType).arg(d.windowTitle());
        return int(QDialog::Rejected);
    });
    modals.on("frmReportsRange", [&opened](QDialog& d) {
        opened << QStringLiteral("range %1 %2")
                      .arg(frmReportsRange::state().ReportType)
                      .arg(d.windowTitle());
        return int(QDialog::Rejected);
    });
    for (const char* name :
         {"mnuDischarge", "mnuForDischarge", "mnuDIRIP", "mnuOPD", "mnuZULAdmin", "mnuRepSisMeds",
          "mnuDIRCashSales", "mnuIncomeSummary", "mnuSeniorCitizenReport"})
        board->command(name)->trigger();
    EXPECT_EQ(opened, QStringList({"2 Daily Discharge Report", "3 Patients for Discharge",
                                   "1 Daily Income Report", "4 OPD Daily Income Report",
                                   "7 Reports", "8 Reports", "5 Cash Daily Income Report",
                                   "range 1 Income Summary Report",
                                   "range 27 Senior Citizen Dispensed Report"}));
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
