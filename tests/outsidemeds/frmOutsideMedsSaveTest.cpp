// The outside-medicine window's save: the checks and their messages, the rows recorded under the
// number actually taken, a failed save that keeps the lines, the patient the lines are filed
// under, and the hidden preview.

#include "OutsideMedsTest.h"

#include "core/SlipPrinting.h"
#include "platform/MsgBox.h"

using namespace outsidetest;

namespace {

class SaveTest : public OutsideMedsTest {
protected:
    void SetUp() override {
        OutsideMedsTest::SetUp();
        if (HasFatalFailure())
            return;
        open();
        search(kPatient);
    }
};

// From the keyboard: two complete lines and one holding only a code, then Save. Another
// workstation took the number shown meanwhile, so the lines go under the next one, and that is
// the number the window shows and the message names as it reports the save. The window then
// waits for the next patient; nothing of the pharmacy's stock moves.
TEST_F(SaveTest, SavedUnderTheNumberTaken) {
    keyLine(1, kLagundi.barcode, "TID", "21");
    keyLine(2, kInsulin.code, "HS", "2");
    entry().SetCurrentCell(2, Col::colRemarks);
    typeAndEnter("own pens");
    entry().SetCurrentCell(3, Col::colCode);
    typeAndEnter(kAlbumin.code);
    ASSERT_EQ(label(5), " OM57");
    setCounter(57);
    const double stockBefore =
        folder.query("SELECT StockOnHand FROM Inventory.tbinvent WHERE ItemID = ?", {kLagundi.code})
            .field("StockOnHand")
            .toDouble();

    QString numberShown;
    messages.expect("Saved under OM58: OM57, the number shown, was already taken.", platform::vbOK,
                    [&](const platform::MessageBoxCall&) { numberShown = label(5); });
    messages.expect("Print Barcodes?", platform::vbNo);
    ASSERT_TRUE(enabled("cmdSave"));
    click("cmdSave");
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[0].icon, platform::vbInformation);
    EXPECT_EQ(messages.shown()[1].buttons, platform::vbYesNo);
    EXPECT_EQ(numberShown, " OM58");

    db::Recordset rows = omRows("OM58");
    ASSERT_EQ(rows.recordCount(), 3);
    EXPECT_EQ(rows.text("Itemid"), kLagundi.code);
    EXPECT_EQ(rows.text("Idnum"), kPatient);
    EXPECT_EQ(rows.text("Hospnum"), "990201");
    EXPECT_EQ(rows.text("RoomID"), "MW-990");
    EXPECT_EQ(rows.text("Quantity"), "21");
    EXPECT_EQ(rows.text("DosageID"), "TID");
    rows.moveNext();
    EXPECT_EQ(rows.text("Itemid"), kInsulin.code);
    rows.moveNext();
    EXPECT_EQ(rows.text("Itemid"), kAlbumin.code);
    EXPECT_EQ(rows.text("Quantity"), "");
    EXPECT_EQ(counter().toInt(), 58);
    EXPECT_DOUBLE_EQ(
        folder.query("SELECT StockOnHand FROM Inventory.tbinvent WHERE ItemID = ?", {kLagundi.code})
            .field("StockOnHand")
            .toDouble(),
        stockBefore);

    for (int index = 0; index < 10; ++index)
        EXPECT_EQ(label(index), "") << index;
    EXPECT_EQ(control<QLineEdit>("txtFind")->text(), "");
    EXPECT_EQ(control<QLineEdit>("txtDocCode")->text(), "");
    EXPECT_EQ(cell(1, Col::colCode), "");
    EXPECT_FALSE(grid().isEnabled());
    // The emptied grid marks no cell: the current one (on line 3, where the typing ended) looks
    // as the empty cell beside it.
    const QImage drawn = grid().viewport()->grab().toImage();
    const auto shade = [&](int row, int col) {
        return drawn.pixelColor(grid().visualRect(grid().model()->index(row, col)).center());
    };
    ASSERT_EQ(grid().currentRow(), 3);
    EXPECT_EQ(shade(grid().currentRow(), grid().currentColumn()),
              shade(grid().currentRow(), grid().currentColumn() + 1));
    EXPECT_FALSE(enabled("cmdSave"));
    EXPECT_FALSE(mdlMain::gblnLimitsConfirmed);
    EXPECT_EQ(QApplication::focusWidget(), control("txtFind"));
}

// The header shows the series' next number; one already used under another admission (the
// counter behind it) is passed over, and the save names the number the lines took. A save under
// the number shown just says "Saved.".
TEST_F(SaveTest, ANumberAlreadyUsedIsPassedOverAndTheNumberTakenNamed) {
    setCounter(1024);
    search(kPatient);
    ASSERT_EQ(label(5), " OM1025");
    folder.addRow("Inventory.tbinvOutSideMedsStockCard", {{"SummaryCode", "PH"},
                                                          {"Idnum", kOther},
                                                          {"Itemid", kInsulin.code},
                                                          {"Refnum", "OM1025"},
                                                          {"Quantity", "1"}});
    keyLine(1, kInsulin.code, "HS", "1");
    messages.expect("Saved under OM1026: OM1025, the number shown, was already taken.");
    messages.expect("Print Barcodes?", platform::vbNo);
    click("cmdSave");
    messages.verify();
    EXPECT_EQ(omRows("OM1026").text("Idnum"), kPatient);
    EXPECT_EQ(omRows("OM1025").text("Idnum"), kOther);

    search(kPatient);
    ASSERT_EQ(label(5), " OM1027");
    keyLine(1, kInsulin.code, "HS", "1");
    messages.expect("Saved.");
    messages.expect("Print Barcodes?", platform::vbNo);
    click("cmdSave");
    messages.verify();
    EXPECT_EQ(omRows("OM1027").recordCount(), 1);
}

struct SaveRefusal {
    const char* name;
    QString quantity;
    QString doctor;
    QString message;
    int icon;
};

// Refused saves record nothing, take no number and keep the lines.
TEST_F(SaveTest, RefusalsKeepTheLines) {
    const SaveRefusal refusals[] = {
        {"decimals", "50.5", "9901",
         "Some of the quantities entered have decimals in it. Please check quantities.",
         platform::vbInformation},
        {"too much, not confirmed", "51", "9901",
         "Some of the items in the list either exceeds qty of 50 or exceeds amount of Php "
         "5000.00. Proceed transaction?",
         platform::vbInformation},
        {"only incomplete lines", "", "9901", "Entries has incomplete information.  Please check.",
         platform::vbExclamation},
        {"regulated item for a doctor without S2 number", "2", "9902", "regulated by PDEA.",
         platform::vbInformation},
    };
    for (const SaveRefusal& r : refusals) {
        SCOPED_TRACE(r.name);
        window.reset();
        open();
        search(kPatient);
        entry().SetCurrentCell(1, Col::colCode);
        typeAndEnter(kMorphine.code);
        if (!r.quantity.isEmpty()) {
            entry().SetCurrentCell(1, Col::colDosage);
            typeAndEnter("TID");
            grid().setTextMatrix(1, Col::colQuantity, r.quantity);
        }
        control<QLineEdit>("txtDocCode")->setText(r.doctor);
        messages.expect(r.message, platform::vbNo);
        window->cmdSave_Click();
        ASSERT_FALSE(messages.shown().isEmpty());
        EXPECT_TRUE(messages.shown().last().prompt.contains(r.message));
        EXPECT_EQ(messages.shown().last().icon, r.icon);
        EXPECT_EQ(omRowCount(), 0);
        EXPECT_EQ(counter().toInt(), 56);
        EXPECT_EQ(cell(1, Col::colCode), kMorphine.code);
        EXPECT_TRUE(grid().isEnabled());
    }
}

// Switch "15": the question comes once for a posting; a Yes holds until the save that goes
// through, and the next posting is asked again. With switch "14" off decimals pass.
TEST_F(SaveTest, LimitsQuestionOncePerPosting) {
    setSwitch("14", false);
    const QString limits = "Some of the items in the list either exceeds qty of 50";
    entry().SetCurrentCell(1, Col::colCode);
    typeAndEnter(kAlbumin.code);
    grid().setTextMatrix(1, Col::colQuantity, "60.5"); // no dosage yet
    messages.expect(limits, platform::vbYes);
    messages.expect("Entries has incomplete information.");
    window->cmdSave_Click();
    EXPECT_TRUE(mdlMain::gblnLimitsConfirmed);

    grid().setTextMatrix(1, Col::colDosage, "OD");
    messages.expect("Saved.").expect("Print Barcodes?", platform::vbNo);
    window->cmdSave_Click();
    EXPECT_EQ(omRows("OM57").recordCount(), 1);
    EXPECT_EQ(omRows("OM57").text("Quantity"), "60.5");
    EXPECT_FALSE(mdlMain::gblnLimitsConfirmed);

    search(kPatient);
    keyLine(1, kAlbumin.code, "OD", "60");
    messages.expect(limits, platform::vbNo);
    window->cmdSave_Click();
    EXPECT_EQ(omRows("OM58").recordCount(), 0);
    messages.verify();
}

// A save the database refuses writes nothing, says so, asks nothing about labels and keeps the
// lines and the patient for another try.
TEST_F(SaveTest, FailedSaveKeepsTheLines) {
    folder.refuse("trFailingLine", "Inventory.tbinvOutSideMedsStockCard", "INSERT",
                  "disk I/O error", "NEW.Itemid = '880006'");
    keyLine(1, kLagundi.code, "TID", "3");
    keyLine(2, kAlbumin.code, "OD", "1");
    messages.expect("An error occured during saving. Transaction not saved.");
    window->cmdSave_Click();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().last().icon, platform::vbCritical);
    EXPECT_EQ(omRowCount(), 0);
    EXPECT_EQ(counter().toInt(), 56);
    EXPECT_EQ(cell(2, Col::colCode), kAlbumin.code);
    EXPECT_EQ(label(0), " 990201");
    EXPECT_TRUE(grid().isEnabled());
    EXPECT_TRUE(enabled("cmdSave"));
}

// Billing makes the bill while the lines are keyed: the save records nothing, names the gate
// that closed and keeps the lines.
TEST_F(SaveTest, ABillMadeMeanwhileRefusesTheSave) {
    keyLine(1, kLagundi.code, "TID", "3");
    folder.exec("UPDATE Patient_Data.tbPatient SET BillingDate = '2026-03-12 13:00:00' "
                "WHERE IDNum = ?",
                {kPatient});
    messages.expect("Patient's bill has been closed today.  Please verify with Billing section. "
                    "Nothing was saved.");
    window->cmdSave_Click();
    messages.verify();
    EXPECT_EQ(messages.shown().last().title, "MESSAGE");
    EXPECT_EQ(omRowCount(), 0);
    EXPECT_EQ(counter().toInt(), 56);
    EXPECT_EQ(cell(1, Col::colCode), kLagundi.code);
}

// The lines are filed under the admission the window accepted, which the search box shows again
// after every refusal: never under what the patient component loaded since (the posted list
// loads patients too).
TEST_F(SaveTest, LinesAreFiledUnderTheAcceptedPatient) {
    keyLine(1, kLagundi.code, "TID", "3");
    messages.expect("is for cash basis only").expect("bill has been closed today");
    search(kCash);
    EXPECT_EQ(control<QLineEdit>("txtFind")->text(), " " + kPatient);
    search(kToday);
    EXPECT_EQ(control<QLineEdit>("txtFind")->text(), " " + kPatient);
    EXPECT_EQ(label(2), " DELA CRUZ, JUAN B.");
    folder.exec("UPDATE Patient_Data.tbPatient SET RoomID = 'PW-101' WHERE IDNum = ?", {kOther});
    ASSERT_TRUE(mdlMain::PatientComponent->LoadInfo(kOther));
    messages.expect("Saved.").expect("Print Barcodes?", platform::vbNo);
    window->cmdSave_Click();
    db::Recordset rows = omRows("OM57");
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.text("Idnum"), kPatient);
    EXPECT_EQ(rows.text("Hospnum"), "990201");
    EXPECT_EQ(rows.text("RoomID"), "MW-990");
}

// Exit and Esc leave at once, unsaved lines and all.
TEST_F(SaveTest, LeavingAsksNothing) {
    keyLine(1, kLagundi.code, "TID", "3");
    ASSERT_TRUE(window->isVisible());
    support::press(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(omRowCount(), 0);
}

// The hidden preview saves, then prints the charge slip of the number the lines went under; a
// save that did not go through prints nothing.
TEST_F(SaveTest, PreviewPrintsTheSlipOfTheSave) {
    support::PdfPrinter slips(scratch.filePath("slips"));
    keyLine(1, kLagundi.code, "TID", "3");
    setCounter(60);
    messages.expect("Saved under OM61: OM57, the number shown, was already taken.")
        .expect("Print Barcodes?", platform::vbNo);
    window->cmdPrintPreview_Click();
    ASSERT_EQ(slips.prints("ChargeSlip").size(), 1);
    const QString slip = slips.lastText();
    for (const QString& part : {QString("OM61"), QString("DELA CRUZ, JUAN B."), kPatient,
                                QString("990201"), QString("MW-990 (MW)"), QString("MP")})
        EXPECT_TRUE(slip.contains(part)) << part.toStdString() << " in " << slip.toStdString();
    EXPECT_FALSE(mdlMain::gblnLimitsConfirmed);

    search(kPatient);
    keyLine(1, kLagundi.code, "TID", "3");
    control<QLineEdit>("txtDocCode")->clear();
    messages.expect("pls add requesting doctor..");
    window->cmdPrintPreview_Click();
    EXPECT_EQ(slips.prints("ChargeSlip").size(), 1);
    EXPECT_EQ(omRows("OM62").recordCount(), 0);
}

} // namespace
