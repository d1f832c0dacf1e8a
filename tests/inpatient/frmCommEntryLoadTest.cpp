// The ward-request window's load: header, lines of the pending requests, the closed-bill
// refusal, the patients-med note, and the ways out.

#include "frmCommEntryTest.h"

#include "platform/MsgBox.h"
#include "reports/frmView.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QRadioButton>

using namespace commentrytest;
using support::press;

namespace {

TEST_F(CommEntryTest, LoadsTheHeaderOfThePatient) {
    frmCommEntry& w = open(kPatient, "ICU");
    EXPECT_EQ(w.windowTitle(), "Communication File Entry ( IN-PATIENT )");
    EXPECT_EQ(label(7), " 2599001");
    EXPECT_EQ(label(0), " 990001");
    EXPECT_EQ(label(5), " 00100777");
    EXPECT_EQ(label(2), " " + mdlMain::PatientComponent->PatientName);
    EXPECT_TRUE(label(2).contains("DELA CRUZ"));
    EXPECT_EQ(label(3), " " + mdlMain::PatientComponent->Doctor);
    EXPECT_TRUE(label(3).contains("BAUTISTA"));
    EXPECT_EQ(label(1), " MW - Medical Ward");
    // The room label names the requesting station, not the patient's own.
    EXPECT_EQ(label(4), " ICU (MW-990)");
    EXPECT_EQ(label(9), " 45");
    EXPECT_EQ(label(10), " M");
    EXPECT_EQ(label(8), " MEDICARD PHILS");
    EXPECT_EQ(label(6), "0");
    EXPECT_EQ(control<QLineEdit>("txtDocCode")->text(), "9901");
    EXPECT_TRUE(messages.shown().isEmpty());
}

// The request of an item that no longer exists leaves no gap; other stations' and issued
// requests are not listed.
TEST_F(CommEntryTest, FillsOneLinePerPendingRequest) {
    open(kPatient, "ICU");
    ASSERT_EQ(grid().Rows(), 6);
    EXPECT_EQ(grid().Cols(), 26);
    EXPECT_EQ(cell(0, Col::colCode), "Code ");
    EXPECT_EQ(cell(0, Col::colGenericName), "Generic Request");
    EXPECT_EQ(cell(0, Col::colBarcode), "Barcode");
    const QStringList codes = {cell(1, 1), cell(2, 1), cell(3, 1), cell(4, 1), cell(5, 1)};
    EXPECT_EQ(codes, QStringList({"880001", "880002", "88001", "880003", "880004"}));

    // A product line.
    EXPECT_EQ(cell(1, Col::colLine), "1");
    EXPECT_EQ(cell(1, Col::colDescription), "PARACETAMOL 500MG TABLET");
    EXPECT_EQ(cell(1, Col::colDosage), "Q4H");
    EXPECT_EQ(cell(1, Col::colRequested), "6");
    EXPECT_EQ(cell(1, Col::colIssued), "0");
    EXPECT_EQ(cell(1, Col::colStock), "50");
    EXPECT_EQ(cell(1, Col::colAmount), "0.00");
    EXPECT_EQ(cell(1, Col::colRemarks), "FOR FEVER");
    EXPECT_EQ(cell(1, Col::colSellPriceIn), "2.5");
    EXPECT_EQ(cell(1, Col::colRequestNumber), "9900001");
    EXPECT_FALSE(cell(1, Col::colNurse).isEmpty());
    EXPECT_TRUE(cell(1, Col::colRequestDate).startsWith("03/12/2026"));
    EXPECT_EQ(cell(1, Col::colOldAmount), "15");
    EXPECT_EQ(cell(1, Col::colRequestedItem), "880001");
    EXPECT_EQ(cell(1, Col::colGenericPending), "");
    EXPECT_EQ(cell(1, Col::colSellPriceOut), "3");
    EXPECT_EQ(cell(1, Col::colChargedPrice), "2.5");
    EXPECT_EQ(cell(1, Col::colBarcode), "4800088000012");
    EXPECT_EQ(cell(1, Col::colScanned), "0");
    EXPECT_EQ(cell(1, Col::colFinished), "");

    // A generic line.
    EXPECT_EQ(cell(3, Col::colLine), "3+");
    EXPECT_EQ(cell(3, Col::colDescription), "G: CEFUROXIME");
    EXPECT_EQ(cell(3, Col::colStock), "n/a");
    EXPECT_EQ(cell(3, Col::colAmount), "");
    EXPECT_EQ(cell(3, Col::colSellPriceIn), "n/a");
    EXPECT_EQ(cell(3, Col::colGenericPending), "*");
    EXPECT_EQ(cell(3, Col::colGenericRequest), "*");
    EXPECT_EQ(cell(3, Col::colGenericName), "CEFUROXIME");
    EXPECT_EQ(cell(3, Col::colBarcode), "");
    EXPECT_EQ(cell(3, Col::colScanned), "0");

    for (int row = 1; row < grid().Rows(); ++row) {
        EXPECT_TRUE(pictureIs(row, Col::colLine, GridPictures::imgUncheck())) << row;
        EXPECT_TRUE(pictureIs(row, Col::colDiscount, GridPictures::ilsGrid(1))) << row;
    }
    // Hidden columns, and the discount column of a patient who is no senior citizen.
    for (int col : {9, 10, 11, 14, 15, 16, 17, 18, 20, 21, 23, 24, 25})
        EXPECT_EQ(grid().ColWidth(col), 0) << col;
    for (int col : {1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 19, 22})
        EXPECT_GT(grid().ColWidth(col), 0) << col;
}

TEST_F(CommEntryTest, OpensOnTheFirstCodeWithItsEarlierOrders) {
    folder.addRow("Inventory.tbInvStockCard", {{"IdNum", kPatient},
                                               {"HospNum", "990001"},
                                               {"ItemID", kParacetamol.code},
                                               {"SummaryCode", "PH"},
                                               {"TransDate", "2026-03-10 09:15:00"},
                                               {"Quantity", 6},
                                               {"DosageID", "Q4H"},
                                               {"Remarks", "GIVEN AT 9"}});
    frmCommEntry& w = open(kPatient, "ICU");
    EXPECT_EQ(entry().Row(), 1);
    EXPECT_EQ(entry().Col(), Col::colCode);
    EXPECT_TRUE(editorOpen());
    EXPECT_TRUE(editorFocused());
    EXPECT_EQ(entry().EditorText(), "880001");
    platform::FlexGrid* previous = entry().flexMSHPrevious();
    EXPECT_EQ(previous->TextMatrix(0, 0), "Trans. Date");
    EXPECT_TRUE(previous->TextMatrix(1, 0).startsWith("03/10/2026"));
    EXPECT_EQ(previous->TextMatrix(1, 4), "GIVEN AT 9");

    EXPECT_TRUE(control<QPushButton>("cmdCancel")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("cmdDelayReq")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("cmdSave")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("cmdPrintSave")->isEnabled());
    // The posted-medicines list and, at every load, the preview.
    EXPECT_TRUE(control<QPushButton>("cmdPosted")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("cmdPrintPreview")->isEnabled());
    EXPECT_TRUE(control<QRadioButton>("optBarcode")->isChecked());
    for (const char* hidden :
         {"chkSenior", "txtDiscount", "cmdDrugProfile", "chkOPPrice", "cmdtestqr", "txtfind"})
        EXPECT_FALSE(control(hidden)->isVisible()) << hidden;
    EXPECT_FALSE(mdlMain::gblnLimitsConfirmed);

    // The hidden drug-profile button hands the viewer the patient of the header.
    modals.on("frmView", [](QDialog&) { return int(QDialog::Rejected); });
    control<QPushButton>("cmdDrugProfile")->click();
    EXPECT_EQ(modals.shown("frmView"), 1);
    EXPECT_EQ(frmView::state().WhatReport, 16);
    EXPECT_EQ(frmView::state().AdmNum, w.lblPatInfo(7)->text().trimmed());
    EXPECT_EQ(frmView::state().PatientName, w.lblPatInfo(2)->text().trimmed());
    EXPECT_FALSE(frmView::state().PatientName.isEmpty());
}

TEST_F(CommEntryTest, SeniorCitizenSeesTheDiscountColumn) {
    open(kSenior, "MW");
    EXPECT_GT(grid().ColWidth(Col::colDiscount), 0);
    EXPECT_EQ(control<QLineEdit>("txtDiscount")->text(), "20");
    EXPECT_TRUE(control<QCheckBox>("chkSenior")->isChecked());
    for (int row = 1; row < grid().Rows(); ++row)
        EXPECT_TRUE(pictureIs(row, Col::colDiscount, GridPictures::ilsGrid(1)));
    // Making line 1 current at the end of the load is a cell entry, which allows Cancel again.
    EXPECT_TRUE(control<QPushButton>("cmdCancel")->isEnabled());
}

struct BillCase {
    const char* name;
    QString patient;
    bool refused;
};

void PrintTo(const BillCase& c, std::ostream* os) {
    *os << c.name;
}

class CommEntryBill : public CommEntryTest, public ::testing::WithParamInterface<BillCase> {};

// A bill made without late charges stops the load: the window stays empty.
TEST_P(CommEntryBill, ClosedBillStopsTheLoad) {
    const BillCase& c = GetParam();
    if (c.refused)
        messages.expect("Patient's bill has been closed.  Please verify with Billing section.");
    open(c.patient, "MW");
    if (c.refused) {
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown().at(0).icon, platform::vbInformation);
        EXPECT_EQ(messages.shown().at(0).title, "MESSAGE");
        EXPECT_EQ(grid().Rows(), 2);
        EXPECT_TRUE(entry().BlankRow(1));
        for (int i = 0; i <= 10; ++i)
            EXPECT_EQ(label(i), "") << i;
    } else {
        EXPECT_TRUE(messages.shown().isEmpty());
        EXPECT_EQ(label(7), " " + c.patient);
        EXPECT_EQ(cell(1, Col::colCode), "880001");
    }
}

INSTANTIATE_TEST_SUITE_P(Bills, CommEntryBill,
                         ::testing::Values(BillCase{"BilledWithoutLateCharges", kBilled, true},
                                           BillCase{"BilledWithLateCharges", kLate, false},
                                           BillCase{"NotBilled", kSenior, false}),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

TEST_F(CommEntryTest, PatientsMedIsANoteOnly) {
    messages.expect("This patient is tagged under patients med.");
    open(kTagged, "MW");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().at(0).title, "Message");
    EXPECT_EQ(messages.shown().at(0).icon, platform::vbInformation);
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_EQ(cell(1, Col::colCode), "880001");
}

// No patient, an unknown one, one without requests, and a typed id that tries to change the
// statement: an empty window and no message.
TEST_F(CommEntryTest, NothingToLoadGivesOneEmptyLine) {
    for (const QString& id : {QString(), QStringLiteral("2599999"), kNoRequests,
                              QStringLiteral("2599001' OR '1'='1")}) {
        SCOPED_TRACE(id.toStdString());
        open(id, "MW");
        EXPECT_EQ(grid().Rows(), 2);
        EXPECT_TRUE(entry().BlankRow(1));
        EXPECT_EQ(label(7), id == kNoRequests ? " " + kNoRequests : QString());
        EXPECT_TRUE(messages.shown().isEmpty());
        // The empty line is no request: Cancel asks nothing and marks nothing.
        window->cmdCancel_Click();
        EXPECT_TRUE(entry().BlankRow(1));
        window.reset();
    }
}

// Esc asks first; CancelledForm is True even when the answer keeps the window open.
TEST_F(CommEntryTest, EscAsksBeforeLeaving) {
    frmCommEntry& w = open(kPatient, "ICU");
    messages.expect("You have unsaved entry.  Do you wish to exit?", platform::vbNo);
    press(Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(frmCommEntry::CancelledForm());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().at(0).icon, platform::vbQuestion);
    EXPECT_EQ(messages.shown().at(0).buttons, platform::vbYesNo);

    messages.expect("You have unsaved entry.  Do you wish to exit?", platform::vbYes);
    press(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

// The close box asks too, but leaves CancelledForm as the last opening left it.
TEST_F(CommEntryTest, CloseBoxKeepsCancelledForm) {
    for (bool before : {false, true}) {
        frmCommEntry::setCancelledForm(before);
        frmCommEntry& w = open(kPatient, "ICU");
        messages.expect("You have unsaved entry.  Do you wish to exit?", platform::vbYes);
        QCloseEvent event;
        event.setAccepted(false);
        QApplication::sendEvent(&w, &event);
        EXPECT_TRUE(event.isAccepted());
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(frmCommEntry::CancelledForm(), before);
        window.reset();
    }
}

// The inputs are properties of the run: a second opening keeps them until the caller sets them.
TEST_F(CommEntryTest, PropertiesSurviveTheWindow) {
    open(kPatient, "ICU");
    window.reset();
    EXPECT_EQ(frmCommEntry::PatientID(), kPatient);
    EXPECT_EQ(frmCommEntry::RequestedStationID(), "ICU");
    mdlMain::resetForTests();
    EXPECT_EQ(frmCommEntry::PatientID(), "");
    EXPECT_FALSE(frmCommEntry::CancelledForm());
}

} // namespace
