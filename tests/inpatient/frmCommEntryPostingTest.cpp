// Posting a ward request: Print/Save posts the lines under one charge slip, withdraws cancelled
// requests, leaves delayed ones pending, prints the labels and the slip and closes; Save posts
// alone; a failed posting writes nothing and a retry posts every line once.

#include "frmCommEntryPostingTest.h"
#include "support/Pesos.h"

#include <QRegularExpression>

#include "core/BillingGates.h"

#include "suite/StockCardRow.h"

using namespace commentrytest;

namespace {

const QString kSlip = QStringLiteral("00100777");

// The whole road of one request, from the first scan to the slip on the printer.
TEST_F(WardPostingTest, PrintSaveWorksOffTheWholeRequest) {
    workRequest();
    keepWindowPicture("frmCommEntry-worked");
    ASSERT_TRUE(button("cmdPrintSave")->isEnabled());
    click("cmdPrintSave");

    // Three lines under one slip, each with what the line and the window say.
    db::Recordset rows = stockCard();
    ASSERT_EQ(rows.recordCount(), 3);
    struct Expected {
        const char* item;
        double quantity, amount;
        const char* dosage;
        int request;
        const char* remarks;
    };
    const Expected expected[] = {{"880001", 6, 15, "Q4H", 9900001, "FOR FEVER"},
                                 {"880002", 3, 630, "Q12H", 9900003, ""},
                                 {"880003", 10, 500, "Q6H", 9900005, ""}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.item);
        EXPECT_EQ(rows.text("ItemID"), e.item);
        EXPECT_EQ(rows.text("RefNum"), kSlip);
        EXPECT_EQ(rows.text("HospNum"), "990001");
        EXPECT_DOUBLE_EQ(rows.field("Quantity").toDouble(), e.quantity);
        EXPECT_DOUBLE_EQ(rows.field("QtyIssued").toDouble(), 0);
        EXPECT_DOUBLE_EQ(rows.field("Amount").toDouble(), e.amount);
        EXPECT_EQ(rows.text("DosageID"), e.dosage);
        EXPECT_EQ(rows.text("RequestNum"), QString::number(e.request));
        EXPECT_EQ(rows.text("RequestItemID"), e.item);
        EXPECT_EQ(rows.text("Remarks"), e.remarks);
        EXPECT_EQ(rows.field("RequestSource").toInt(), 1);
        EXPECT_TRUE(rows.field("CreditMemoNum").isNull());
        EXPECT_EQ(rows.text("TransDate"), "2026-03-12 09:45:10");
        EXPECT_EQ(rows.text("UserID"), "1001");
        EXPECT_EQ(rows.text("DoctorID"), "9901");
        EXPECT_EQ(rows.text("RoomID"), "MW-990");
        EXPECT_EQ(rows.field("Shift").toInt(), 2);
        EXPECT_EQ(rows.text("HostID"), "PHARMA-07");
        EXPECT_EQ(rows.text("SummaryCode"), "PH");
        rows.moveNext();
    }

    // Posted requests are issued under the slip, the delayed one stays pending, the cancelled
    // one is withdrawn; the request of another station is untouched.
    for (int request : {9900001, 9900003, 9900005})
        EXPECT_EQ(requestStatus(request), "I") << request;
    const db::Recordset issued = folder.query(
        "SELECT ReferenceNum, IssuedDate, IssuedBy FROM Station.tbnursecommunicationfile "
        "WHERE RequestNum = 9900001");
    EXPECT_EQ(issued.text("ReferenceNum"), kSlip);
    EXPECT_EQ(issued.text("IssuedBy"), "1001");
    EXPECT_EQ(issued.text("IssuedDate"), "2026-03-12 09:45:10");
    EXPECT_EQ(requestStatus(9900004), "P");
    EXPECT_EQ(requestStatus(9900006), "R");
    EXPECT_EQ(requestStatus(9900007), "P");
    EXPECT_EQ(nextSlip(), kSlipSeries + 1);
    // The posted quantities come off the stock on hand; the omeprazole of the cancelled line
    // stays.
    EXPECT_DOUBLE_EQ(stockOnHand(kParacetamol), 50 - 6);
    EXPECT_DOUBLE_EQ(stockOnHand(kCeftriaxone), 5 - 3);
    EXPECT_DOUBLE_EQ(stockOnHand(kSalbutamol), 500 - 10);
    EXPECT_DOUBLE_EQ(stockOnHand(kOmeprazole), 20);

    // The labels (paracetamol once, ceftriaxone once a vial) and then the slip.
    EXPECT_EQ(printer->prints("ItemLabel").size(), 4);
    const QStringList slips = printer->prints("ChargeSlip");
    ASSERT_EQ(slips.size(), 1);
    keepForLooking(slips.first(), "chargeslip");
    const QString slip = support::pdfText(slips.first());
    for (const char* text : {"CHARGE SLIP", "00100777", "PARACETAMOL", "CEFTRIAXONE", "SALBUTAMOL",
                             "Intensive Care Unit", "CF", "DELA CRUZ", "H9901 - MEDICARD PHILS",
                             "SAN LORENZO GENERAL HOSPITAL", "1,145.00"})
        EXPECT_TRUE(slip.contains(QString::fromLatin1(text))) << text << "\n" << slip.toStdString();
    for (const char* text : {"OMEPRAZOLE", "CEFUROXIME", "PREVIEW"})
        EXPECT_FALSE(slip.contains(QString::fromLatin1(text))) << text;

    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(frmCommEntry::CancelledForm());
    messages.verify();
}

// A delayed line is not given out: Print/Save prints labels for the posted lines only.
TEST_F(WardPostingTest, DelayedLineGetsNoLabel) {
    folder.exec("UPDATE Inventory.tbInvMaster SET LabelPerUnit = 0 WHERE ItemID = ?",
                {kCeftriaxone.code});
    open(kPatient, "ICU");
    scan(kParacetamol.barcode);
    key("6");
    ASSERT_EQ(entry().Row(), 2); // ceftriaxone, one label for the line
    for (int row : {2, 3}) {
        ASSERT_EQ(entry().Row(), row);
        messages.expect("Are you sure to delay the request?", platform::vbYes);
        click("cmdDelayReq");
        support::press(Qt::Key_Down);
    }
    support::press(Qt::Key_Return);
    key("10");
    messages.expect("Are you sure to cancel the request?", platform::vbYes);
    click("cmdCancel");
    click("cmdPrintSave");

    EXPECT_EQ(stockCard().recordCount(), 2);
    const QStringList labels = printer->prints("ItemLabel");
    ASSERT_EQ(labels.size(), 1);
    EXPECT_TRUE(support::pdfText(labels.first()).contains("PARACETAMOL", Qt::CaseInsensitive));
    EXPECT_EQ(printer->prints("ChargeSlip").size(), 1);
    messages.verify();
}

// A posting that fails writes nothing at all: no line, no request change, no number; the window
// keeps its lines, and the next Print/Save posts every line once.
TEST_F(WardPostingTest, FailedPostingLeavesNothingAndARetryPostsEachLineOnce) {
    workRequest();
    // The third line's insert fails, as a full disk would.
    folder.refuse("tgRefuseSalbutamol", "Inventory.tbInvStockCard", "INSERT",
                  "database or disk is full", "NEW.ItemID = '880003'");
    messages.expect("database or disk is full");
    click("cmdPrintSave");
    messages.verify();

    EXPECT_EQ(stockCard().recordCount(), 0);
    for (int request : {9900001, 9900003, 9900004, 9900005, 9900006})
        EXPECT_EQ(requestStatus(request), "P") << request;
    EXPECT_EQ(nextSlip(), kSlipSeries);
    EXPECT_DOUBLE_EQ(stockOnHand(kParacetamol), 50);
    EXPECT_DOUBLE_EQ(stockOnHand(kCeftriaxone), 5);
    EXPECT_TRUE(printer->prints("ChargeSlip").isEmpty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(frmCommEntry::CancelledForm());
    EXPECT_EQ(label(5), " " + kSlip);
    EXPECT_EQ(cell(5, Col::colDosage), "CANCELLED");
    EXPECT_TRUE(window->CanSaveRow(1));
    EXPECT_TRUE(button("cmdPrintSave")->isEnabled());

    folder.allow("tgRefuseSalbutamol", "Inventory.tbInvStockCard");
    click("cmdPrintSave");
    EXPECT_EQ(stockCard().recordCount(), 3);
    EXPECT_EQ(folder
                  .query("SELECT COUNT(DISTINCT ItemID) AS n FROM Inventory.tbInvStockCard "
                         "WHERE IdNum = ? AND RefNum = ?",
                         {kPatient, kSlip})
                  .field("n")
                  .toInt(),
              3);
    EXPECT_EQ(requestStatus(9900006), "R");
    EXPECT_EQ(nextSlip(), kSlipSeries + 1);
    EXPECT_DOUBLE_EQ(stockOnHand(kParacetamol), 50 - 6);
    EXPECT_DOUBLE_EQ(stockOnHand(kCeftriaxone), 5 - 3);
    EXPECT_EQ(printer->prints("ChargeSlip").size(), 1);
    EXPECT_FALSE(window->isVisible());
}

// Two workstations open the same patient's requests before either saves: the first posts them; the
// second posts nothing, says why and closes, so that the board lists what is still pending.
TEST_F(WardPostingTest, ASecondWindowOnTheSameRequestsPostsNothing) {
    open(kPatient, "ICU");
    std::unique_ptr<frmCommEntry> stale = std::move(window);
    workRequest();
    click("cmdPrintSave");
    ASSERT_EQ(stockCard().recordCount(), 3);
    ASSERT_FALSE(window->isVisible());

    window = std::move(stale);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    workLines();
    messages.expect(suite::requestNoLongerPending(QStringLiteral("9900001")));
    click("cmdPrintSave");
    messages.verify();

    EXPECT_EQ(stockCard().recordCount(), 3);
    EXPECT_EQ(nextSlip(), kSlipSeries + 1);
    EXPECT_EQ(printer->prints("ChargeSlip").size(), 1);
    for (int request : {9900001, 9900003, 9900005})
        EXPECT_EQ(requestStatus(request), "I") << request;
    EXPECT_EQ(requestStatus(9900004), "P");
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(frmCommEntry::CancelledForm());
}

// Billing closes a gate while the request is worked off: the patient put on cash basis, or the
// bill closed. The save posts nothing, names the gate, and the requests stay pending in the open
// window.
TEST_F(WardPostingTest, AGateClosedMeanwhileChargesNothing) {
    const struct {
        const char* gate;
        const char* close;
        const char* reopen;
    } gates[] = {
        {"cash basis", "UPDATE Patient_Data.tbPatient SET CashBasis = 1 WHERE IDNum = ?",
         "UPDATE Patient_Data.tbPatient SET CashBasis = 0 WHERE IDNum = ?"},
        {"bill closed",
         "UPDATE Patient_Data.tbPatient SET BillingDate = '2026-03-11' WHERE IDNum = ?",
         "UPDATE Patient_Data.tbPatient SET BillingDate = NULL WHERE IDNum = ?"},
    };
    for (const auto& g : gates) {
        SCOPED_TRACE(g.gate);
        workRequest();
        const QString message =
            QString(g.gate) == "cash basis"
                ? mdlMain::BillingGates::CashBasisMessage(label(2).trimmed(), kPatient)
                : mdlMain::BillingGates::kBillClosedMessage;
        folder.exec(g.close, {kPatient});
        messages.expect(message + " Nothing was saved.");
        click("cmdSave");
        messages.verify();
        EXPECT_EQ(stockCard().recordCount(), 0);
        for (int request : {9900001, 9900003, 9900006})
            EXPECT_EQ(requestStatus(request), "P") << request;
        EXPECT_EQ(nextSlip(), kSlipSeries);
        EXPECT_TRUE(window->isVisible());
        window.reset();
        folder.exec(g.reopen, {kPatient});
    }
}

// The number shown at load was taken meanwhile: the lines post under the next free number,
// which the window and the slip show.
TEST_F(WardPostingTest, UsedNumberIsSkipped) {
    workRequest();
    folder.addRow("Inventory.tbInvStockCard", {{"RefNum", kSlip},
                                               {"IdNum", "2500001"},
                                               {"ItemID", kParacetamol.code},
                                               {"SummaryCode", "PH"},
                                               {"HostID", "PHARMA-02"}});
    click("cmdPrintSave");
    EXPECT_EQ(stockCard().text("RefNum"), "00100778");
    EXPECT_EQ(label(5), " 00100778");
    EXPECT_EQ(nextSlip(), kSlipSeries + 2);
    const QStringList slips = printer->prints("ChargeSlip");
    ASSERT_EQ(slips.size(), 1);
    EXPECT_TRUE(support::pdfText(slips.first()).contains("00100778"));
}

// Every line delayed: nothing is posted and no number is taken; the slip still prints under the
// number shown.
TEST_F(WardPostingTest, PostingWithoutLinesTakesNoNumber) {
    open(kSenior, "MW");
    for (int row : {1, 2}) {
        entry().SetCurrentCell(row, Col::colCode);
        messages.expect("Are you sure to delay the request?", platform::vbYes);
        click("cmdDelayReq");
    }
    ASSERT_TRUE(button("cmdPrintSave")->isEnabled());
    click("cmdPrintSave");
    EXPECT_EQ(stockCard(kSenior).recordCount(), 0);
    EXPECT_EQ(nextSlip(), kSlipSeries);
    EXPECT_EQ(requestStatus(9900011), "P");
    EXPECT_EQ(requestStatus(9900012), "P");
    const QStringList slips = printer->prints("ChargeSlip");
    ASSERT_EQ(slips.size(), 1);
    EXPECT_TRUE(support::pdfText(slips.first()).contains(kSlip));
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(frmCommEntry::CancelledForm());
}

// Save alone posts and closes, printing nothing.
TEST_F(WardPostingTest, SaveAlonePostsWithoutPrinting) {
    workRequest();
    click("cmdSave");
    EXPECT_EQ(stockCard().recordCount(), 3);
    EXPECT_EQ(requestStatus(9900006), "R");
    EXPECT_TRUE(printer->prints().isEmpty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(frmCommEntry::CancelledForm());
}

// Save posts what the lines show: an issued quantity typed over a line and not entered is entered
// first, as Enter would, and posted.
TEST_F(WardPostingTest, AQuantityTypedAndNotEnteredIsEnteredBeforeTheSave) {
    workRequest();
    entry().SetCurrentCell(4, Col::colIssued);
    ASSERT_TRUE(editorFocused());
    ASSERT_EQ(entry().EditorText(), "10");
    entry().txtEntry()->selectAll();
    support::type("7");
    click("cmdSave");
    QList<double> quantities;
    for (db::Recordset lines = stockCard(); !lines.eof(); lines.moveNext())
        quantities << lines.field("Quantity").toDouble();
    EXPECT_EQ(quantities, (QList<double>{6, 3, 7}));
}

// A doctor code typed over the doctor box and not looked up is looked up by Print as Enter would:
// one that names no doctor (the list gives none) is refused and nothing is posted or printed, the
// box showing the doctor the header names again; a known one is the doctor of the stock card and
// of the slip alike.
TEST_F(WardPostingTest, ADoctorTypedAndNotLookedUpIsLookedUpBeforeThePosting) {
    workRequest();
    QLineEdit* doctor = control<QLineEdit>("txtDocCode");
    const QString attending = label(3);
    support::typeOver(*doctor, "999");
    support::answerPickList(modals, "");
    messages.expect("Doctor's code is not found.");
    click("cmdPrintSave");
    messages.verify();
    EXPECT_EQ(stockCard().recordCount(), 0);
    EXPECT_TRUE(printer->prints().isEmpty());
    EXPECT_EQ(doctor->text(), "9901");
    EXPECT_EQ(label(3), attending);

    support::typeOver(*doctor, "9902");
    click("cmdPrintSave");
    db::Recordset lines = stockCard();
    ASSERT_EQ(lines.recordCount(), 3);
    EXPECT_EQ(lines.text("DoctorID"), "9902");
    const QString slip = support::pdfText(printer->prints("ChargeSlip").value(0));
    EXPECT_TRUE(slip.contains("AQUINO, CARMELA")) << slip.toStdString();
}

// A delayed line whose drug is inactive stops the posting: nothing is written, neither labels nor
// slip print, and the window stays open.
TEST_F(WardPostingTest, InactiveDrugStopsThePosting) {
    workRequest(QStringLiteral("10"), true);
    messages.expect("Drug in line  5 was set to inactive.");
    click("cmdPrintSave");
    EXPECT_EQ(messages.shown().last().icon, platform::vbExclamation);
    EXPECT_EQ(stockCard().recordCount(), 0);
    EXPECT_EQ(nextSlip(), kSlipSeries);
    EXPECT_TRUE(printer->prints("ItemLabel").isEmpty());
    EXPECT_TRUE(printer->prints("ChargeSlip").isEmpty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(frmCommEntry::CancelledForm());
    messages.verify();
}

// With switch 15 on, a line above 50 units is asked about once per Print/Save: No posts
// nothing, Yes posts.
TEST_F(WardPostingTest, LargeQuantityIsAskedOncePerPosting) {
    workRequest(QStringLiteral("60"));
    const QString question = QStringLiteral("Proceed transaction?");
    messages.expect(question, platform::vbNo);
    click("cmdPrintSave");
    EXPECT_EQ(stockCard().recordCount(), 0);
    EXPECT_TRUE(window->isVisible());

    messages.expect(question, platform::vbYes);
    click("cmdPrintSave");
    EXPECT_EQ(stockCard().recordCount(), 3);
    int asked = 0;
    for (const auto& box : messages.shown())
        asked += box.prompt.contains(question) ? 1 : 0;
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(window->isVisible());
}

// The Yes to the limits question lasts for the pass that asked it: a preview asks once, though its
// save runs the checks again, and the Print/Save after it asks afresh.
TEST_F(WardPostingTest, LimitsAnswerLastsForOnePass) {
    workRequest(QStringLiteral("60"));
    const QString question = QStringLiteral("Proceed transaction?");
    messages.expect(question, platform::vbYes);
    click("cmdPrintPreview");
    messages.verify();
    EXPECT_EQ(patientRows("Inventory.tbPharmaChargePreview"), 3);
    EXPECT_EQ(printer->prints("ChargeSlip_Preview").size(), 1);

    messages.expect(question, platform::vbYes);
    click("cmdPrintSave");
    messages.verify();
    EXPECT_EQ(stockCard().recordCount(), 3);
    EXPECT_FALSE(window->isVisible());
}

// A refused Print/Save leaves nothing of its pass behind: once the inactive line is cancelled,
// Save asks the limits question again and is a plain save that erases no print lines, prints
// nothing and closes.
TEST_F(WardPostingTest, SaveAfterARefusedPrintSaveIsAPlainSave) {
    workRequest(QStringLiteral("60"), true);
    // A print line of the slip under this workstation, as an earlier print left it.
    folder.addRow("Inventory.tbPharmaChargePrint", {{"UserID", "PHARMA-07"},
                                                    {"IdNum", kPatient},
                                                    {"RefNum", kSlip},
                                                    {"ItemID", kParacetamol.code}});
    const QString question = QStringLiteral("Proceed transaction?");
    messages.expect(question, platform::vbYes);
    messages.expect("Drug in line  5 was set to inactive.");
    click("cmdPrintSave");
    messages.verify();
    ASSERT_TRUE(window->isVisible());
    ASSERT_EQ(stockCard().recordCount(), 0);

    entry().SetCurrentCell(5, Col::colCode);
    messages.expect("Are you sure to cancel the request?", platform::vbYes);
    click("cmdCancel");
    messages.expect(question, platform::vbYes);
    click("cmdSave");
    messages.verify();

    EXPECT_EQ(stockCard().recordCount(), 3);
    EXPECT_EQ(requestStatus(9900006), "R");
    EXPECT_EQ(patientRows("Inventory.tbPharmaChargePrint"), 1);
    EXPECT_TRUE(printer->prints().isEmpty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(frmCommEntry::CancelledForm());
}

// Print Preview: the preview rows of the lines (requested quantities), the cancelled request
// withdrawn at once, the labels and the preview slip; nothing posted, the window stays open and
// is then left without the close question.
TEST_F(WardPostingTest, PreviewPrintsWithoutPosting) {
    open(kPatient, "ICU");
    scan(kParacetamol.barcode);
    key("4");
    entry().SetCurrentCell(5, Col::colCode);
    messages.expect("Are you sure to cancel the request?", platform::vbYes);
    click("cmdCancel");
    click("cmdPrintPreview");

    db::Recordset preview = folder.query("SELECT * FROM Inventory.tbPharmaChargePreview "
                                         "ORDER BY LineID");
    ASSERT_EQ(preview.recordCount(), 3); // paracetamol, ceftriaxone, salbutamol
    EXPECT_EQ(preview.text("ItemID"), kParacetamol.code);
    EXPECT_EQ(preview.text("RefNum"), kSlip);
    EXPECT_EQ(preview.text("IdNum"), kPatient);
    EXPECT_DOUBLE_EQ(preview.field("Quantity").toDouble(), 6); // requested
    EXPECT_DOUBLE_EQ(preview.field("Amount").toDouble(), 10);  // 4 issued at 2.50
    EXPECT_EQ(preview.text("AmountText"), "10.00");
    EXPECT_EQ(preview.text("UserID"), "1001");
    EXPECT_EQ(preview.text("Shift"), "2");
    EXPECT_EQ(preview.text("HostID"), "PHARMA-07");
    preview.moveNext();
    // Nothing issued yet: the in-patient price times the issued quantity, 0.
    EXPECT_DOUBLE_EQ(preview.field("Amount").toDouble(), 0);

    EXPECT_EQ(stockCard().recordCount(), 0);
    EXPECT_EQ(nextSlip(), kSlipSeries);
    EXPECT_EQ(requestStatus(9900006), "R");
    EXPECT_EQ(printer->prints("ItemLabel").size(), 4); // omeprazole is cancelled
    const QStringList slips = printer->prints("ChargeSlip_Preview");
    ASSERT_EQ(slips.size(), 1);
    keepForLooking(slips.first(), "chargeslip-preview");
    const QString slip = support::pdfText(slips.first());
    for (const char* text : {"CHARGE SLIP PREVIEW", "Not posted", "MW - ", "MP", "PARACETAMOL"})
        EXPECT_TRUE(slip.contains(QString::fromLatin1(text))) << text << "\n" << slip.toStdString();
    EXPECT_FALSE(slip.contains("Intensive Care Unit"));
    EXPECT_FALSE(button("cmdPrintPreview")->isEnabled());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(frmCommEntry::CancelledForm());
    // The labels are scanned next, starting with the first line.
    EXPECT_TRUE(editorFocused());
    EXPECT_EQ(entry().Row(), 1);
    EXPECT_EQ(entry().Col(), Col::colCode);

    support::press(Qt::Key_Escape); // no close question after a preview
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(frmCommEntry::CancelledForm());
    messages.verify();
}

// The senior discount is taken off each line once, to the centavo: the window shows the rounded
// lines and their sum, the stock card posts those amounts with the discount given, and the slip
// prints the same lines and total. The ceftriaxone is no senior-discount item: the discount the
// window took is stored all the same.
TEST_F(WardPostingTest, SeniorDiscountIsChargedToTheCentavoEverywhere) {
    folder.exec("UPDATE Inventory.tbinvent SET SellingPriceIn = 33.33 WHERE ItemID = ?",
                {kParacetamol.code});
    folder.exec("UPDATE Inventory.tbinvent SET SellingPriceIn = 55.33 WHERE ItemID = ?",
                {kCeftriaxone.code});
    folder.exec("UPDATE Inventory.tbInvMaster SET IsSeniorDiscounted = 0 WHERE ItemID = ?",
                {kCeftriaxone.code});
    frmCommEntry& w = open(kSenior, "MW");
    scan(kParacetamol.barcode);
    key("1");
    scan(kCeftriaxone.barcode);
    key("1");
    for (int row : {1, 2}) {
        w.entry().SetCurrentCell(row, Col::colDiscount);
        QTest::keyClick(w.entry().flexMSEntry(), Qt::Key_Space);
    }
    EXPECT_EQ(cell(1, Col::colAmount), "26.66");
    EXPECT_EQ(cell(2, Col::colAmount), "44.26");
    EXPECT_EQ(label(6), " 70.92");
    keepWindowPicture("frmCommEntry-senior");
    click("cmdPrintSave");

    db::Recordset rows = stockCard(kSenior);
    ASSERT_EQ(rows.recordCount(), 2);
    const struct {
        platform::Money amount, discount;
    } expected[] = {{26.66_php, 6.67_php}, {44.26_php, 11.07_php}};
    for (const auto& e : expected) {
        EXPECT_EQ(rows.money("Amount"), e.amount);
        EXPECT_EQ(rows.money("Discount"), e.discount);
        rows.moveNext();
    }

    const QStringList slips = printer->prints("ChargeSlip");
    ASSERT_EQ(slips.size(), 1);
    keepForLooking(slips.first(), "chargeslip-senior");
    const QString slip = support::pdfText(slips.first());
    for (const char* line :
         {R"(PARACETAMOL.*\s26\.66\b)", R"(CEFTRIAXONE.*\s44\.26\b)", R"(TOTAL AMOUNT\s+70\.92\b)"})
        EXPECT_TRUE(slip.contains(QRegularExpression(QString::fromLatin1(line))))
            << line << "\n"
            << slip.toStdString();
    messages.verify();
}

} // namespace
