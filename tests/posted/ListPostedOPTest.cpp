// The out-patient list of posted medicines and its employee variant: the posted total net of the
// adjustments, the visit's stored senior flag, the out-patient list pick, Print List's report 10
// and the employee's visits by hospital number with each line's own reprint.

#include "core/SlipPrinting.h"
#include "core/mdlMain.h"
#include "platform/widgets/ModelGrid.h"
#include "posted/frmListPosted.h"
#include "reports/frmView.h"
#include "support/CutText.h"
#include "support/PdfPrinter.h"
#include "support/Pesos.h"
#include "support/PharmacyTest.h"
#include "support/PickList.h"
#include "support/Screenshot.h"
#include "support/SignIn.h"
#include "support/TestDataFolder.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using Col = frmListPosted::Column;
using Kind = frmListPosted::Kind;

const QString kListedVisit = QStringLiteral("61299B");
const QString kSecondVisit = QStringLiteral("61299C");
const QString kHospNum = QStringLiteral("H7799");

class ListPostedOPTest : public support::PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        support::signIn();
        if (HasFatalFailure())
            return;
        mdlMain::gintSeniorDiscount = 20;
        folder.addItem({.id = "770001", .name = "AMLODIPINE", .desc = "5MG TAB", .priceIn = 10});
        folder.addItem(
            {.id = "770002", .name = "GAUZE", .priceIn = 5, .master = {{"IsSeniorDiscounted", 0}}});
        folder.addRow("Patient_Data.tbMaster", {{"HospNum", kHospNum},
                                                {"LastName", "REYES"},
                                                {"FirstName", "JOSE"},
                                                {"Sex", "MALE"},
                                                {"SeniorCitizenID", "SC-1177"}});
        for (const QString& id : {kListedVisit, kSecondVisit})
            folder.addRow("Patient_Data.tbOutPatient", {{"IDNum", id},
                                                        {"HospNum", kHospNum},
                                                        {"AdmDate", "2026-03-12 08:00:00"},
                                                        {"Age", "66"},
                                                        {"PharmaSeniorDiscounted", 1}});
        // Issued 100 (discountable), adjusted 20 and returned 30 (not discountable).
        line(kListedVisit, "770001", "2026-03-10 08:00:00", "OP100", 10, 100);
        line(kListedVisit, "770002", "2026-03-11 09:00:00", "OP101", 4, 20, 3, "AS9");
        line(kListedVisit, "770002", "2026-03-11 10:00:00", "OP101", -3, 30, 2, "CM7");
        // Given 1.11 off when posted (an employee's discount).
        line(kSecondVisit, "770002", "2026-03-12 10:00:00", "OP200", 2, 10, {}, {}, 1.11);
    }
    void TearDown() override {
        window.reset();
        PharmacyTest::TearDown();
    }

    void line(const QString& id, const QString& item, const QString& when, const QString& slip,
              double qty, double amount, QVariant kind = {}, QVariant memo = {},
              QVariant discount = {}) {
        folder.addRow("Inventory.tbInvStockCard", {{"IdNum", id},
                                                   {"HospNum", kHospNum},
                                                   {"ItemID", item},
                                                   {"TransDate", when},
                                                   {"RefNum", slip},
                                                   {"Quantity", qty},
                                                   {"Amount", amount},
                                                   {"UserID", "1001"},
                                                   {"PatientType", "O"},
                                                   {"SummaryCode", kind.isNull() ? "PH" : "PC"},
                                                   {"TransactionKind", kind},
                                                   {"CreditMemoNum", memo},
                                                   {"Discount", discount}});
    }

    frmListPosted& open(Kind kind, const QString& id) {
        frmListPosted::state(kind).IDNum = id;
        if (kind == Kind::Employee)
            window = std::make_unique<frmListPostedEM>();
        else
            window = std::make_unique<frmListPostedOP>();
        window->show();
        return *window;
    }
    QString total(const char* label) const { return window->totalText(label).trimmed(); }
    QString cell(int row, int col) const { return window->flexMSHList().TextMatrix(row, col); }
    bool shown(const char* name) const {
        auto* widget = window->findChild<QWidget*>(name);
        return widget && widget->isVisible();
    }

    support::TestDataFolder folder;
    std::unique_ptr<frmListPosted> window;
};

// Opened on a visit whose stored flag is 1: the box is ticked, the discount applied to the
// discountable line, the SC frame shown; the posted total is net of the adjustment; Print List
// hands report 10 those figures and no adjusted total.
TEST_F(ListPostedOPTest, TotalsFlagAndPrintList) {
    frmListPosted& w = open(Kind::OutPatient, kListedVisit);
    EXPECT_EQ(w.windowTitle(), "List of Posted Medicines ( OUT-PATIENT )");
    EXPECT_EQ(w.findChild<QLineEdit*>("txtFind")->text(), " " + kListedVisit);
    EXPECT_EQ(w.lblPatInfo(1)->text(), " REYES, JOSE");
    EXPECT_EQ(w.lblPatInfo(4)->text(), " M");
    for (const char* hidden :
         {"chkPatientsMed", "cmdDrugProfile", "cmdPrintSeniorList", "lblAdjusted", "lblPatInfo_5"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_TRUE(shown("fraSC"));
    EXPECT_EQ(w.findChild<QLineEdit*>("txtSCID")->text(), "SC-1177");
    EXPECT_TRUE(w.chkSenior().isChecked());
    EXPECT_EQ(cell(1, Col::colAmount), "80.00");
    EXPECT_EQ(total("lblTotalPosted"), "80.00");
    EXPECT_EQ(total("lblTotalReturn"), "30.00");
    EXPECT_EQ(total("lblDiscount"), "20.00");
    EXPECT_EQ(total("lblTotal"), "30.00"); // 80 - 20 - 30
    EXPECT_TRUE(support::keepPicture(w, "frmListPostedOP", "posted"));
    EXPECT_EQ(support::cutCaptions(w).join("; ").toStdString(), "");

    w.chkSenior().click();
    EXPECT_EQ(total("lblTotal"), "50.00");
    EXPECT_EQ(folder
                  .query("SELECT PharmaSeniorDiscounted FROM Patient_Data.tbOutPatient WHERE "
                         "IDNum = ?",
                         {kListedVisit})
                  .field(0)
                  .toInt(),
              0);
    EXPECT_FALSE(shown("fraSC"));

    modals.on("frmView", [](QDialog&) { return int(QDialog::Rejected); });
    frmView::state() = frmView::State();
    w.cdmPrintPosted_Click();
    const frmView::State& v = frmView::state();
    EXPECT_EQ(v.WhatReport, 10);
    EXPECT_EQ(v.TotalPosted, 80_php);
    EXPECT_EQ(v.TotalReturned, 30_php);
    EXPECT_EQ(v.TotalDiscount, 0_php);
    EXPECT_EQ(v.TotalAdjusted, 0_php);
    EXPECT_EQ(v.AdmNum, kListedVisit);
}

// Print List is of the visit the box shows: a visit typed and not looked up is listed first, and
// its own totals go to the report.
TEST_F(ListPostedOPTest, PrintListIsOfTheVisitTheBoxShows) {
    frmListPosted& w = open(Kind::OutPatient, "");
    auto* box = w.findChild<QLineEdit*>("txtFind");
    box->setText(kListedVisit);
    w.cmdFind_Click();
    ASSERT_EQ(total("lblTotalPosted"), "80.00");

    modals.on("frmView", [](QDialog&) { return int(QDialog::Rejected); });
    frmView::state() = frmView::State();
    box->setText(kSecondVisit);
    w.cdmPrintPosted_Click();
    const frmView::State& v = frmView::state();
    EXPECT_EQ(v.WhatReport, 10);
    EXPECT_EQ(v.AdmNum, kSecondVisit);
    EXPECT_EQ(v.TotalPosted, 10_php);
    EXPECT_EQ(v.TotalReturned, 0_php);
    EXPECT_EQ(cell(1, Col::colRefNum), "OP200");
}

// A text the out-patient search does not find opens the list of visits with it; a cancelled pick
// empties the box; a visit found through the box goes straight to its list.
TEST_F(ListPostedOPTest, FindThroughTheVisitList) {
    frmListPosted& w = open(Kind::OutPatient, "");
    auto* box = w.findChild<QLineEdit*>("txtFind");
    EXPECT_TRUE(box->isEnabled());
    support::answerPickList(modals, "");
    box->setText("REYES");
    w.cmdFind_Click();
    EXPECT_EQ(box->text(), "");
    EXPECT_EQ(w.lblPatInfo(0)->text(), "");

    box->setText(kSecondVisit);
    w.cmdFind_Click();
    EXPECT_EQ(w.lblPatInfo(0)->text(), " " + kHospNum);
    EXPECT_EQ(w.flexMSHList().Rows(), 2);
    EXPECT_EQ(cell(1, Col::colRefNum), "OP200");
}

// The employee variant lists every visit of the hospital number and reprints a line's slip under
// that line's own visit.
TEST_F(ListPostedOPTest, EmployeeListByHospitalNumber) {
    frmListPosted::state(Kind::Employee).HospNum = kHospNum;
    frmListPosted::state(Kind::Employee).PatientName = "REYES, JOSE";
    frmListPosted& w = open(Kind::Employee, "");
    for (const char* hidden : {"txtFind", "cmdFind", "chkSenior", "fraSC", "lblPatInfo_2"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_EQ(w.lblPatInfo(1)->text(), " REYES, JOSE");
    ASSERT_EQ(w.flexMSHList().Rows(), 5);
    EXPECT_EQ(cell(4, Col::colVisitEM), kSecondVisit);
    EXPECT_EQ(total("lblTotalPosted"), "90.00"); // 100 + 10 - 20
    EXPECT_EQ(total("lblTotal"), "60.00");
    // The list gives no discount: the 1.11 given when posted is out of the line's 10.00.
    EXPECT_EQ(total("lblDiscount"), "0.00");
    EXPECT_TRUE(support::keepPicture(w, "frmListPostedEM", "posted"));

    support::PdfPrinter slips(scratch.filePath("slips"));
    w.flexMSHList().setCurrentCell(4, 0);
    w.cmdPrint_Click();
    const QString text = slips.newPrintText();
    EXPECT_TRUE(text.contains("OP200")) << text.toStdString();
    EXPECT_TRUE(text.contains(kSecondVisit)) << text.toStdString();
}

} // namespace
