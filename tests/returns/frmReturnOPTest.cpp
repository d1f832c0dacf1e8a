// The out-patient return window: the find through the visit's gate, the lines of a visit, and
// Save and Print of returns and corrections under the out-patient slips.

#include "ReturnTest.h"

#include "support/PostingStamps.h"

#include "platform/MsgBox.h"
#include "posted/frmListPosted.h"
#include "returns/frmReturnOP.h"

using namespace returntest;

namespace {

// Visits of the tests (the clock says 2026-03-12).
const QString kToday = QStringLiteral("61301B");       // today's visit, charged below
const QString kLateVisit = QStringLiteral("61302A");   // yesterday, late charges allowed
const QString kClosedVisit = QStringLiteral("61303B"); // yesterday, bill closed
const QString kOpdSlip = QStringLiteral("00100701");

class ReturnOPTest : public ReturnWindowTest<frmReturnOP> {
protected:
    void SetUp() override {
        ReturnWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        folder.exec("UPDATE Inventory.tbPharmaSwitch SET KeyValue = '0' WHERE IDKey = '15'");
        visit(kToday, "990301", "SANTOS", "LUZ", "2026-03-12 08:30:00", false);
        visit(kLateVisit, "990302", "RAMOS", "NOEL", "2026-03-11 10:00:00", true);
        visit(kClosedVisit, "990303", "TORRES", "ISABEL", "2026-03-11 11:00:00", false);
        charge(kToday, "990301", kOpdSlip, kAmoxicillin, 12, 75.0, "L-OPD1", "2026-03-12 09:00:00");
        charge(kToday, "990301", kOpdSlip, kParacetamol, 6, 15.0, "", "2026-03-12 09:00:00");
        charge(kLateVisit, "990302", "00100702", kSalbutamol, 10, 4.5, "", "2026-03-11 10:30:00");
    }

    void visit(const QString& id, const char* hospNum, const char* last, const char* first,
               const char* when, bool lateCharges) {
        folder.addRow("Patient_Data.tbMaster", {{"HospNum", hospNum},
                                                {"LastName", last},
                                                {"FirstName", first},
                                                {"MiddleName", "CRUZ"},
                                                {"Sex", "F"}});
        folder.addRow("Patient_Data.tbOutPatient", {{"IDNum", id},
                                                    {"HospNum", hospNum},
                                                    {"AdmDate", when},
                                                    {"StationID", "OPD"},
                                                    {"DoctorID", "9902"},
                                                    {"Age", "37"},
                                                    {"LateCharges", lateCharges ? 1 : 0}});
    }
};

// Each mode opens with its caption; today's visit is accepted and fills the header: the find box
// and labels behind a blank, the doctor box without one, the number of the mode's series.
TEST_F(ReturnOPTest, OpensInTheCallersModeAndAcceptsTodaysVisit) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        frmReturnOP& w = open(mode);
        EXPECT_EQ(w.windowTitle(), mode == 1 ? "Post Returned Medicines ( OUT-PATIENT )"
                                             : "Adjust Posted Medicines ( OUT-PATIENT )");
        EXPECT_EQ(control<QLabel>("Label1_0")->text(), "&OPD No.");
        EXPECT_FALSE(grid().isEnabled());

        search(kToday.toLower());
        EXPECT_TRUE(messages.shown().isEmpty());
        EXPECT_EQ(control<QLineEdit>("txtFind")->text(), " " + kToday);
        EXPECT_EQ(label(0), " 990301");
        EXPECT_EQ(label(1), " SANTOS, LUZ C.");
        EXPECT_EQ(control<QLineEdit>("txtDocCode")->text(), "9902");
        EXPECT_EQ(label(2), " AQUINO, CARMELA");
        EXPECT_EQ(label(3), " " + (mode == 1 ? kFirstMemo : kFirstAdjustment));
        EXPECT_EQ(label(5), " 37");
        EXPECT_EQ(label(6), " F");
        EXPECT_TRUE(grid().isEnabled());
        EXPECT_TRUE(enabled("cmdFind"));
        EXPECT_EQ(entry().Row(), 1);
        EXPECT_EQ(entry().Col(), Col::colCode);
        // The out-patient list of posted medicines opens on the visit found.
        modals.on("frmListPostedOP", [](QDialog&) { return int(QDialog::Rejected); });
        click("cmdPosted");
        EXPECT_EQ(modals.shown("frmListPostedOP"), mode);
        EXPECT_EQ(frmListPosted::state(frmListPosted::Kind::OutPatient).IDNum, kToday);
        window.reset();
    }
}

// The visit's gate: a visit of another day passes only while late charges are allowed; a
// refusal, or an id the list gives that no longer exists, leaves the visit shown with its lines:
// the box shows it again, and a save credits it.
TEST_F(ReturnOPTest, VisitGateDecidesWhetherTheVisitIsAccepted) {
    open(1);
    search(kLateVisit);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(label(0), " 990302");

    search(kToday);
    keyLine(1, kOpdSlip, kAmoxicillin.code, "2");
    ASSERT_TRUE(enabled("cmdSave"));
    const QString header = label(1);
    const QString doctor = control<QLineEdit>("txtDocCode")->text();
    messages.expect("Patient's bill has been closed.  Please verify with Billing section.");
    search(kClosedVisit);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().last().title, "MESSAGE");
    EXPECT_EQ(messages.shown().last().icon, platform::vbInformation);
    EXPECT_EQ(window->acceptedPatient().id, kToday);
    EXPECT_EQ(control<QLineEdit>("txtFind")->text(), " " + kToday);
    EXPECT_EQ(control<QLineEdit>("txtDocCode")->text(), doctor);
    EXPECT_EQ(label(1), header);
    EXPECT_EQ(label(3), " " + kFirstMemo);
    EXPECT_EQ(cell(1, Col::colChargeSlip), kOpdSlip);
    EXPECT_EQ(cell(1, Col::colCode), kAmoxicillin.code);
    EXPECT_TRUE(enabled("cmdSave"));

    // A name opens the visit list; the visit picked is gone by then.
    modals.on("PickListDialog", [this](QDialog& list) {
        folder.exec("DELETE FROM Patient_Data.tbOutPatient WHERE IDNum = ?", {kLateVisit});
        return support::pickFromList(list, kLateVisit);
    });
    messages.expect("Hospital Number not found.");
    search("RAMOS");
    EXPECT_EQ(messages.shown().last().icon, platform::vbExclamation);
    // The visit shown stays, with its line: the box shows it again, not the name found nowhere.
    EXPECT_EQ(control<QLineEdit>("txtFind")->text(), " " + kToday);
    EXPECT_EQ(label(1), " SANTOS, LUZ C.");
    EXPECT_EQ(cell(1, Col::colCode), kAmoxicillin.code);
    EXPECT_TRUE(grid().isEnabled());

    // A list closed without a choice ends the find silently, the box as it was.
    answerLists("");
    search("NOBODY");
    EXPECT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(control<QLineEdit>("txtFind")->text(), " " + kToday);
    // A save then credits the visit shown.
    ASSERT_TRUE(enabled("cmdSave"));
    window->cmdSave_Click();
    const db::Recordset credited = postedUnder(kFirstMemo);
    ASSERT_EQ(credited.recordCount(), 1);
    EXPECT_EQ(credited.text("IdNum"), kToday);
}

// With no visit shown, a visit the gate refuses leaves the OPD No. box empty, and the doctor's
// with it, for the next number.
TEST_F(ReturnOPTest, ARefusedVisitWithNoneShownEmptiesTheBoxes) {
    open(1);
    control<QLineEdit>("txtDocCode")->setText("9902");
    messages.expect("Patient's bill has been closed.  Please verify with Billing section.");
    search(kClosedVisit);
    messages.verify();
    EXPECT_EQ(control<QLineEdit>("txtFind")->text(), "");
    EXPECT_EQ(control<QLineEdit>("txtDocCode")->text(), "");
    EXPECT_EQ(label(1), "");
    EXPECT_FALSE(grid().isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), control("txtFind"));
}

// An out-patient line keeps its quantity when the item is picked again and always carries its
// amount; a quantity of 0 is taken but never posted.
TEST_F(ReturnOPTest, LinesCarryTheirAmount) {
    open(1);
    search(kToday);
    keyLine(1, kOpdSlip, kAmoxicillin.code);
    EXPECT_EQ(cell(1, Col::colIssued), "12");
    EXPECT_EQ(cell(1, Col::colQuantity), "");
    EXPECT_EQ(cell(1, Col::colAmount), "");
    typeAndEnter("3");
    EXPECT_EQ(cell(1, Col::colAmount), "18.75");
    EXPECT_EQ(label(4), " 18.75");

    // The item picked again over the line keeps the quantity, and the amount with it.
    entry().SetCurrentCell(1, Col::colCode);
    answerLists(kParacetamol.code);
    entry().SetEditorText("");
    support::press(Qt::Key_Return);
    EXPECT_EQ(cell(1, Col::colCode), kParacetamol.code);
    EXPECT_EQ(cell(1, Col::colQuantity), "3");
    EXPECT_EQ(cell(1, Col::colAmount), "7.50");
    EXPECT_EQ(label(4), " 7.50");

    keyLine(2, kOpdSlip, kAmoxicillin.code, "0");
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(cell(2, Col::colQuantity), "0");
    EXPECT_TRUE(window->CanSaveRow(1));
    EXPECT_FALSE(window->CanSaveRow(2));
}

// Billing withdraws the late charges of yesterday's visit after the find accepted it: the save
// credits nothing, names the closed bill and keeps the line.
TEST_F(ReturnOPTest, AVisitClosedMeanwhileCreditsNothing) {
    open(1);
    search(kLateVisit);
    keyLine(1, "00100702", kSalbutamol.code, "2");
    ASSERT_TRUE(window->CanSaveRow(1));
    folder.exec("UPDATE Patient_Data.tbOutPatient SET LateCharges = 0 WHERE IDNum = ?",
                {kLateVisit});
    messages.expect("Patient's bill has been closed.  Please verify with Billing section.");
    click("cmdSave");
    messages.verify();
    EXPECT_EQ(creditLines(), 0);
    EXPECT_EQ(nextNumber("CreditMemo"), 4130);
    EXPECT_EQ(cell(1, Col::colCode), kSalbutamol.code);
}

// Returns of a visit: Print posts them as out-patient return lines for the visit the find
// accepted (whatever the component loaded since), stamped by the session they were posted in
// (another employee logged on, the second shift), and prints the out-patient credit memo.
TEST_F(ReturnOPTest, ReturnsArePostedForTheVisitAndPrinted) {
    open(1);
    search(kToday);
    keyLine(1, kOpdSlip, kAmoxicillin.code, "4");
    // The shared component moves on to another visit; the lines stay with the one accepted.
    ASSERT_TRUE(mdlMain::OutPatientComponent->Search(kLateVisit));
    support::PostingSession session;
    session.next();
    click("cmdPrintSave");

    EXPECT_TRUE(messages.shown().isEmpty());
    db::Recordset lines = postedUnder(kFirstMemo);
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(lines.text("IdNum"), kToday);
    EXPECT_EQ(lines.text("HospNum"), "990301");
    EXPECT_EQ(lines.text("RefNum"), kOpdSlip);
    EXPECT_DOUBLE_EQ(lines.field("Quantity").toDouble(), 4);
    EXPECT_DOUBLE_EQ(lines.field("QtyIssued").toDouble(), 12);
    EXPECT_DOUBLE_EQ(lines.field("Amount").toDouble(), 25);
    EXPECT_EQ(support::stampsOf(lines), session.expected({.room = "OPD", .patientType = "O"}));
    EXPECT_EQ(lines.text("SummaryCode"), "PC");
    EXPECT_EQ(lines.text("CreditFlag"), "C");
    EXPECT_EQ(lines.text("DoctorID"), "9902");
    EXPECT_EQ(lines.text("Lotnumber"), "L-OPD1");
    // No supervisor approved the line: its VerifyID is an empty text.
    EXPECT_FALSE(lines.field("VerifyID").isNull());
    EXPECT_EQ(lines.text("VerifyID"), "");
    EXPECT_EQ(nextNumber("CreditMemo"), 4131);

    ASSERT_EQ(slips->prints("OPDCMSlip").size(), 1);
    const QString slip = slips->newPrintText();
    for (const QString& part :
         {QString("CREDIT MEMO"), kFirstMemo, QString("SANTOS, LUZ C."), kToday, QString("990301"),
          kOpdSlip, QString("AMOXICILLIN 500MG CAPSULE"), QString("25.00"), QString("Received by"),
          QString("Encoded by")})
        EXPECT_TRUE(slip.contains(part)) << part.toStdString() << " in " << slip.toStdString();
    EXPECT_EQ(label(3), "");
    EXPECT_FALSE(grid().isEnabled());
    EXPECT_DOUBLE_EQ(mdlMain::DrugComponent->Drug.QuantityIssued(kToday, kAmoxicillin.code), 8);
}

// A correction of a visit posts under the adjustment slip without the return's codes; a second
// Save of the same lines, here or from another workstation's window, credits nothing twice.
TEST_F(ReturnOPTest, CorrectionIsPostedOnce) {
    open(2);
    search(kToday);
    keyLine(1, kOpdSlip, kParacetamol.code, "6");

    // Another workstation corrects the same issue first.
    auto other = std::make_unique<frmReturnOP>();
    std::swap(window, other);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    search(kToday);
    keyLine(1, kOpdSlip, kParacetamol.code, "6");
    click("cmdSave");
    std::swap(window, other);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(postedUnder(kFirstAdjustment).recordCount(), 1);

    messages.expect("Only 0 of PARACETAMOL on charge slip 00100701 is left to credit (line 1). "
                    "Nothing was saved.");
    click("cmdSave");
    EXPECT_EQ(creditLines(), 1);
    EXPECT_EQ(nextNumber("AdjustmentSlip"), 1251);
    db::Recordset lines = postedUnder(kFirstAdjustment);
    EXPECT_EQ(lines.text("SummaryCode"), "PH");
    EXPECT_TRUE(lines.field("CreditFlag").isNull());
    EXPECT_EQ(lines.field("TransactionKind").toInt(), 3);
    EXPECT_EQ(lines.text("PatientType"), "O");
    EXPECT_TRUE(lines.field("Lotnumber").isNull());
    EXPECT_FALSE(lines.field("VerifyID").isNull());
    EXPECT_EQ(lines.text("VerifyID"), "");
    other.reset();

    // The next Print of this visit prints the out-patient adjustment slip.
    search(kToday);
    keyLine(1, kOpdSlip, kAmoxicillin.code, "1");
    click("cmdPrintSave");
    ASSERT_EQ(slips->prints("OPDAdjustSlip").size(), 1);
    EXPECT_TRUE(slips->newPrintText().contains("AS001251"));
}

} // namespace
