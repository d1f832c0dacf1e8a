// The out-patient request window's posting: Save, Save and Print, Print Preview, the print lines
// rebuilt from what was posted, the slips and the item labels.

#include "OutPatientTest.h"

#include "outpatient/ChargePrintLines.h"
#include "platform/Settings.h"
#include "suite/StockCardRow.h"

using namespace outpatienttest;

namespace {

const QString kSlip = QStringLiteral("00200555");

class OutPatientPostingTest : public OutPatientTest {
protected:
    void setSwitch(const QString& key, int value) {
        folder.exec("DELETE FROM Inventory.tbPharmaSwitch WHERE IDKey = ?", {key});
        folder.exec("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES (?, ?)",
                    {key, value});
    }
    static void setLabelSetting(const QString& value) {
        platform::settings::SaveSetting(QStringLiteral("Printer"), QStringLiteral("Barcode"),
                                        value);
    }
    // The rows of a table (print lines, preview rows) kept for the patient.
    int patientRows(const QString& table) {
        return folder.query("SELECT COUNT(*) AS n FROM " + table + " WHERE IdNum = ?", {kPatient})
            .field("n")
            .toInt();
    }
    QStringList printLines() {
        QStringList lines;
        db::Recordset rs =
            folder.query("SELECT UserID, RefNum, Description, Quantity, Amount, ItemID "
                         "FROM Inventory.tbPharmaChargePrint WHERE IdNum = ? ORDER BY ItemID",
                         {kPatient});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            lines << QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(rs.text("UserID"), rs.text("RefNum"), rs.text("Description"),
                              QString::number(rs.field("Quantity").toDouble()),
                              QString::number(rs.field("Amount").toDouble()));
        return lines;
    }
};

// The road's end: the three lines post under the number shown, the requests are issued, the
// print lines are rebuilt from the posted lines, the labels and the slip print, and the window
// closes for the board to reload.
TEST_F(OutPatientPostingTest, SaveAndPrintPostsPrintsAndCloses) {
    workRequest();
    ASSERT_TRUE(button("cmdPrintSave")->isEnabled());
    frmCommEntryOP::state().CancelledForm = true;
    click("cmdPrintSave");

    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(frmCommEntryOP::CancelledForm());
    db::Recordset lines = stockCard();
    ASSERT_EQ(lines.recordCount(), 3);
    const struct {
        const char* item;
        double quantity;
        double amount;
        const char* dosage;
        const char* request;
    } expected[] = {{"770001", 21, 210, "TID", "7700001"},
                    {"770003", 10, 450, "BID", "7700003"},
                    {"770002", 1, 125, "OD", "7700004"}};
    int i = 0;
    for (lines.moveFirst(); !lines.eof(); lines.moveNext(), ++i) {
        SCOPED_TRACE(expected[i].item);
        EXPECT_EQ(lines.text("ItemID"), expected[i].item);
        EXPECT_EQ(lines.text("RefNum"), kSlip);
        EXPECT_EQ(lines.text("HospNum"), "770001");
        EXPECT_DOUBLE_EQ(lines.field("Quantity").toDouble(), expected[i].quantity);
        EXPECT_DOUBLE_EQ(lines.field("Amount").toDouble(), expected[i].amount);
        EXPECT_EQ(lines.text("DosageID"), expected[i].dosage);
        EXPECT_EQ(lines.text("DoctorID"), "7702");
        EXPECT_EQ(lines.text("RoomID"), "OPD");
        EXPECT_EQ(lines.text("UserID"), support::TestDataFolder::kDemoEmployee);
        EXPECT_EQ(lines.text("HostID"), "PHARMA-07");
        EXPECT_EQ(lines.text("SummaryCode"), "PH");
        EXPECT_EQ(requestStatus(QString::fromLatin1(expected[i].request).toInt()), "I");
    }
    EXPECT_EQ(requestStatus(7700005), "P"); // another station's
    EXPECT_EQ(nextSlip(), kSlipSeries + 1);

    EXPECT_EQ(printLines(),
              (QStringList{"1001|00200555|AMOXICILLIN 500MG CAPSULE|21|210",
                           "1001|00200555|CEFALEXIN 250MG/5ML SUSP|1|125",
                           "1001|00200555|CEFUROXIME 500MG TABLET (CEFUROXIME)|10|450"}));

    // Labels by the label report (the setting is not 1), then the slip.
    const QStringList labels = printer->prints("ChargeSlip_Barcode");
    ASSERT_EQ(labels.size(), 1);
    const QString labelText = support::pdfText(labels.first());
    EXPECT_TRUE(labelText.contains("D'ANGELO, ROSA C. (34)"));
    EXPECT_TRUE(labelText.contains("AMOXICILLIN 500MG CAPSULE"));
    EXPECT_FALSE(labelText.contains("CEFALEXIN")); // no barcode, no label
    const QStringList slips = printer->prints("OPDChargeSlip");
    ASSERT_EQ(slips.size(), 1);
    const QString slip = support::pdfText(slips.first());
    for (const char* text :
         {"OPD CHARGE SLIP", "No. 00200555", "D'ANGELO, ROSA C.", "77001A", "770001", "34 / F",
          "MEDICARD PHILS", "Emergency Room", "AQUINO, CARMELA D.", "CF",
          "CEFUROXIME 500MG TABLET (CEFUROXIME)", "785.00", "SAN LORENZO GENERAL HOSPITAL"})
        EXPECT_TRUE(slip.contains(QString::fromLatin1(text))) << text;
    support::keepForLooking(slips.first(), "opd-charge-slip", "outpatient");
    support::keepForLooking(labels.first(), "opd-label-report", "outpatient");
}

// "&Save" posts and closes, printing nothing; the save's refusals write nothing.
TEST_F(OutPatientPostingTest, SavePostsAndClosesWithoutPrinting) {
    workRequest();
    click("cmdSave");
    EXPECT_EQ(stockCard().recordCount(), 3);
    EXPECT_TRUE(printer->prints().isEmpty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(frmCommEntryOP::CancelledForm());
}

// A doctor code typed over the doctor box and not looked up is looked up by Save as Enter would:
// one that names no doctor (the list gives none) is refused and nothing is posted, the box
// showing the doctor the header names again; a known one is posted, and its name is the header's.
TEST_F(OutPatientPostingTest, ADoctorTypedAndNotLookedUpIsLookedUpBeforeTheSave) {
    workRequest();
    QLineEdit* doctor = control<QLineEdit>("txtDocCode");
    const QString requesting = label(3);
    support::typeOver(*doctor, "999");
    support::answerPickList(modals, "");
    messages.expect("Doctor's code is not found.");
    click("cmdSave");
    messages.verify();
    EXPECT_EQ(stockCard().recordCount(), 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(doctor->text(), "7702");
    EXPECT_EQ(label(3), requesting);

    support::typeOver(*doctor, "7701");
    click("cmdSave");
    db::Recordset lines = stockCard();
    ASSERT_EQ(lines.recordCount(), 3);
    for (lines.moveFirst(); !lines.eof(); lines.moveNext())
        EXPECT_EQ(lines.text("DoctorID"), "7701");
}

// A request posted at another workstation while the window was open: the save posts nothing,
// says why, and the window closes on its stale lines without asking, as the ward's window does.
TEST_F(OutPatientPostingTest, RequestsPostedElsewhereCloseTheWindowUnasked) {
    workRequest();
    folder.exec("UPDATE Station.tbnursecommunicationfile SET RecordStatus = 'I', "
                "ReferenceNum = '00200999' WHERE RequestNum = 7700001");
    messages.expect(suite::requestNoLongerPending(QStringLiteral("7700001")));
    click("cmdSave");
    messages.verify();
    EXPECT_EQ(stockCard().recordCount(), 0);
    EXPECT_EQ(requestStatus(7700003), "P");
    EXPECT_EQ(nextSlip(), kSlipSeries);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(frmCommEntryOP::CancelledForm());
}

struct RefusalCase {
    const char* name;
    const char* button;
    const char* message; // the message (a part of it)
    int answer;          // its answer
};
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveRefusal : public OutPatientPostingTest,
                    public ::testing::WithParamInterface<RefusalCase> {};

// Each refusal leaves everything as it was: no line, no request change, no number, no print.
TEST_P(SaveRefusal, WritesNothing) {
    const RefusalCase& c = GetParam();
    const std::string name = c.name;
    if (name == "WholeQuantities")
        setSwitch("14", 1);
    if (name == "Limits")
        setSwitch("15", 1);
    if (name == "Inactive")
        for (const char* table : {"Inventory.tbinvent", "Inventory.tbInvMaster"})
            folder.exec(QStringLiteral("UPDATE %1 SET ItemStatus = '1' WHERE ItemID = ?")
                            .arg(QString::fromLatin1(table)),
                        {kAmoxicillin.code});
    workRequest();
    if (name == "Regulated")
        folder.exec("UPDATE Inventory.tbInvMaster SET PDEA = 1 WHERE ItemID = ?",
                    {kAmoxicillin.code});
    if (name == "WholeQuantities")
        commit(3, "2.5");
    if (name == "Limits")
        commit(1, "51");
    if (name == "NotReady") {
        answerCodeNotAccepted("cmdRetry");
        entry().SetCurrentCell(1, Col::colCode);
        entry().PutTextBox();
        entry().txtEntry()->selectAll();
        scan(kMefenamic.barcode);
    }
    if (name == "Doctor" || name == "DoctorPrint")
        control<QLineEdit>("txtDocCode")->clear();
    if (name == "Regulated")
        control<QLineEdit>("txtDocCode")->setText("225");
    messages.expect(QString::fromLatin1(c.message), c.answer);
    button(c.button)->setEnabled(true);
    click(c.button);
    messages.verify();

    EXPECT_EQ(stockCard().recordCount(), 0);
    EXPECT_EQ(requestStatus(7700001), "P");
    EXPECT_EQ(nextSlip(), kSlipSeries);
    EXPECT_TRUE(printer->prints().isEmpty());
    EXPECT_TRUE(window->isVisible());
    dropWindow();
}

INSTANTIATE_TEST_SUITE_P(
    Checks, SaveRefusal,
    ::testing::Values(
        RefusalCase{"Doctor", "cmdSave", "pls add requesting doctor..", 0},
        RefusalCase{"DoctorPrint", "cmdPrintSave", "Please add requesting doctor..", 0},
        RefusalCase{"Regulated", "cmdPrintSave", "Doctor has no S2Number.", 0},
        RefusalCase{"WholeQuantities", "cmdSave",
                    "Some of the quantities entered have decimals in it. Please check "
                    "quantities.",
                    0},
        RefusalCase{"Limits", "cmdPrintSave", "Proceed transaction?", platform::vbNo},
        RefusalCase{"NotReady", "cmdPrintSave",
                    "Entries has incomplete information.  Please check.", 0},
        RefusalCase{"Inactive", "cmdPrintSave", "was set to inactive.", 0}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

// After a Save and Print refused for an inactive item, nothing of its pass is left behind:
// Print Preview asks the limits question afresh and does nothing more, and once the line is
// cancelled Save is a plain save that erases no print lines, prints nothing and closes.
TEST_F(OutPatientPostingTest, AfterARefusedSaveAndPrintPreviewOnlyChecksAndSaveIsPlain) {
    setSwitch("15", 1);
    for (const char* table : {"Inventory.tbinvent", "Inventory.tbInvMaster"})
        folder.exec(QStringLiteral("UPDATE %1 SET ItemStatus = '1' WHERE ItemID = ?")
                        .arg(QString::fromLatin1(table)),
                    {kAmoxicillin.code});
    workRequest();
    commit(2, "51");
    // A print line of the slip under this employee, as an earlier print left it.
    folder.addRow("Inventory.tbPharmaChargePrint",
                  {{"UserID", support::TestDataFolder::kDemoEmployee},
                   {"IdNum", kPatient},
                   {"RefNum", kSlip},
                   {"ItemID", kCefuroxime.code}});
    const QString question = QStringLiteral("Proceed transaction?");
    messages.expect(question, platform::vbYes);
    messages.expect("was set to inactive.");
    click("cmdPrintSave");
    messages.verify();
    ASSERT_TRUE(window->isVisible());

    messages.expect(question, platform::vbYes);
    click("cmdPrintPreview");
    messages.verify();
    EXPECT_FALSE(button("cmdPrintPreview")->isEnabled());
    EXPECT_EQ(patientRows("Inventory.tbPharmaChargePreview"), 0);
    EXPECT_TRUE(printer->prints().isEmpty());

    entry().SetCurrentCell(1, Col::colCode);
    messages.expect("Are you sure to cancel the request?", platform::vbYes);
    click("cmdCancel");
    messages.expect(question, platform::vbYes);
    click("cmdSave");
    messages.verify();

    EXPECT_EQ(stockCard().recordCount(), 2);
    EXPECT_EQ(requestStatus(7700001), "R");
    EXPECT_EQ(patientRows("Inventory.tbPharmaChargePrint"), 1);
    EXPECT_TRUE(printer->prints().isEmpty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(frmCommEntryOP::CancelledForm());
}

// A statement failing part-way writes nothing at all; the next Save and Print posts each line
// once.
TEST_F(OutPatientPostingTest, FailedPostingLeavesNothingAndARetryPostsEachLineOnce) {
    workRequest();
    entry().SetCurrentCell(2, Col::colCode);
    folder.refuse("tgRefuseCefalexin", "Inventory.tbInvStockCard", "INSERT",
                  "database or disk is full", "NEW.ItemID = '770002'");
    messages.expect("database or disk is full");
    click("cmdPrintSave");
    messages.verify();
    EXPECT_EQ(stockCard().recordCount(), 0);
    EXPECT_EQ(requestStatus(7700001), "P");
    EXPECT_EQ(nextSlip(), kSlipSeries);
    EXPECT_TRUE(printer->prints().isEmpty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(button("cmdPrintSave")->isEnabled());

    folder.allow("tgRefuseCefalexin", "Inventory.tbInvStockCard");
    click("cmdPrintSave");
    EXPECT_EQ(stockCard().recordCount(), 3);
    EXPECT_EQ(nextSlip(), kSlipSeries + 1);
    EXPECT_EQ(printer->prints("OPDChargeSlip").size(), 1);
    EXPECT_FALSE(window->isVisible());
}

// The number shown was taken meanwhile: the lines post under the next free one, which the slip
// shows.
TEST_F(OutPatientPostingTest, UsedNumberIsSkipped) {
    workRequest();
    folder.addRow("Inventory.tbInvStockCard", {{"RefNum", kSlip},
                                               {"IdNum", "2500001"},
                                               {"ItemID", kAmoxicillin.code},
                                               {"SummaryCode", "PH"},
                                               {"HostID", "PHARMA-02"}});
    click("cmdPrintSave");
    EXPECT_EQ(stockCard().text("RefNum"), "00200556");
    EXPECT_EQ(nextSlip(), kSlipSeries + 2);
    const QStringList slips = printer->prints("OPDChargeSlip");
    ASSERT_EQ(slips.size(), 1);
    EXPECT_TRUE(support::pdfText(slips.first()).contains("00200556"));
}

// Every line cancelled: the requests are withdrawn, nothing is posted or printed, no number is
// taken, and the window closes.
TEST_F(OutPatientPostingTest, AllLinesCancelledWithdrawsAndPrintsNothing) {
    open();
    for (int row : {1, 2, 3}) {
        entry().SetCurrentCell(row, Col::colCode);
        messages.expect("Are you sure to cancel the request?", platform::vbYes);
        click("cmdCancel");
    }
    ASSERT_TRUE(button("cmdPrintSave")->isEnabled());
    click("cmdPrintSave");
    for (int request : {7700001, 7700003, 7700004})
        EXPECT_EQ(requestStatus(request), "R") << request;
    EXPECT_EQ(stockCard().recordCount(), 0);
    EXPECT_EQ(nextSlip(), kSlipSeries);
    EXPECT_TRUE(printer->prints().isEmpty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(frmCommEntryOP::CancelledForm());
}

// Print Preview writes preview rows under the current employee and prints the labels and the
// preview slip from them; the cancelled request is withdrawn as a save withdraws it (it stays
// withdrawn when the window is left), nothing is posted, and the window is then left without the
// close question.
TEST_F(OutPatientPostingTest, PreviewWritesOnlyPreviewRows) {
    open();
    scan(kAmoxicillin.barcode);
    support::type("4");
    support::press(Qt::Key_Return);
    entry().SetCurrentCell(3, Col::colCode);
    messages.expect("Are you sure to cancel the request?", platform::vbYes);
    click("cmdCancel");
    // Another employee's preview of the same slip is not this one's.
    folder.exec("INSERT INTO Inventory.tbPharmaChargePreview (IdNum, ItemID, RefNum, Quantity, "
                "Amount, UserID, HostID) VALUES (?, ?, ?, 9, 99, '7777', 'PHARMA-07')",
                {kPatient, kMefenamic.code, kSlip});
    click("cmdPrintPreview");

    db::Recordset preview =
        folder.query("SELECT ItemID, Quantity, Amount, UserID, HostID, RefNum, Field22 "
                     "FROM Inventory.tbPharmaChargePreview WHERE UserID = ? ORDER BY ItemID",
                     {support::TestDataFolder::kDemoEmployee});
    ASSERT_EQ(preview.recordCount(), 1); // the generic line has no product yet
    EXPECT_EQ(preview.text("ItemID"), kAmoxicillin.code);
    EXPECT_DOUBLE_EQ(preview.field("Quantity").toDouble(), 21); // requested
    EXPECT_DOUBLE_EQ(preview.field("Amount").toDouble(), 40);
    EXPECT_EQ(preview.text("RefNum"), kSlip);
    EXPECT_EQ(preview.text("Field22"), "O");
    EXPECT_EQ(requestStatus(7700004), "R");
    EXPECT_EQ(stockCard().recordCount(), 0);
    EXPECT_EQ(nextSlip(), kSlipSeries);
    EXPECT_FALSE(button("cmdPrintPreview")->isEnabled());

    const QStringList slips = printer->prints("OPDChargeSlip_Preview");
    ASSERT_EQ(slips.size(), 1);
    const QString text = support::pdfText(slips.first());
    EXPECT_TRUE(text.contains("AMOXICILLIN 500MG CAPSULE"));
    EXPECT_FALSE(text.contains("MEFENAMIC"));
    EXPECT_TRUE(text.contains("No. 00200555"));
    EXPECT_EQ(printer->prints("ChargeSlip_Barcode").size(), 1);
    support::keepForLooking(slips.first(), "opd-preview-slip", "outpatient");

    // After a preview the window closes without asking.
    const qsizetype asked = messages.shown().size();
    click("cmdClose");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(messages.shown().size(), asked);
    EXPECT_EQ(requestStatus(7700004), "R");
}

// Drawn labels ("Barcode" setting 1): one per unit or one per line as the item's rule says,
// none for a cancelled line or an item without barcode; each label's bars, read as a scanner
// reads them and typed into the window, confirm the label's own line.
TEST_F(OutPatientPostingTest, DrawnLabelsScanBackIntoTheirLines) {
    folder.exec("UPDATE Inventory.tbInvMaster SET LabelPerUnit = 1 WHERE ItemID = ?",
                {kCefuroxime.code});
    folder.exec("UPDATE Station.tbnursecommunicationfile SET Quantity = 2.5 WHERE RequestNum = ?",
                {7700003});
    open();
    // Set after the load, which would look for a printer named "Barcode".
    setLabelSetting("1");
    support::answerPickList(modals, kCefuroxime.code);
    entry().SetCurrentCell(2, Col::colCode);
    entry().PutTextBox();
    entry().txtEntry()->selectAll();
    scan(kCefuroxime.barcode);
    ASSERT_EQ(cell(2, Col::colCode), kCefuroxime.code);
    click("cmdPrintBarcode");

    const QStringList labels = printer->prints("ItemLabel");
    // Amoxicillin once a line; cefuroxime once a unit of 2.5 (two); cefalexin has no barcode.
    ASSERT_EQ(labels.size(), 3);
    const QString first = support::pdfText(labels.at(0));
    EXPECT_TRUE(first.contains("D'ANGELO, ROSA C.(34) Room: ER (OP)"));
    EXPECT_TRUE(first.contains("Qty.: 21 Dosage TID"));
    EXPECT_TRUE(support::pdfText(labels.at(1)).contains("CEFUROXIME"));
    EXPECT_TRUE(support::pdfText(labels.at(1)).contains("Qty.: 1 of 2.5 Dosage BID"));
    EXPECT_TRUE(support::pdfText(labels.at(2)).contains("Qty.: 2 of 2.5 Dosage BID"));
    support::keepForLooking(labels.at(0), "opd-label", "outpatient");

    const QString code = support::scanLabel(labels.at(0));
    EXPECT_EQ(code, kAmoxicillin.barcode);
    entry().SetCurrentCell(1, Col::colCode);
    entry().PutTextBox();
    entry().txtEntry()->selectAll();
    scan(code);
    EXPECT_TRUE(pictureIs(1, Col::colLine, GridPictures::imgCheck()));
    EXPECT_EQ(cell(1, Col::colFinished), "1");

    // A cancelled line gets none; a setting that is no number prints the label report.
    printer->newPrints();
    entry().SetCurrentCell(1, Col::colCode);
    messages.expect("Are you sure to cancel the request?", platform::vbYes);
    click("cmdCancel");
    click("cmdPrintBarcode");
    EXPECT_EQ(printer->newPrints().size(), 2);
    setLabelSetting("one");
    click("cmdPrintBarcode");
    const QStringList report = printer->newPrints();
    ASSERT_EQ(report.size(), 0); // nothing posted nor previewed under the slip yet
    dropWindow();
}

// A QR picture that cannot be made is said, and the label prints without it.
TEST_F(OutPatientPostingTest, LabelWithoutItsQRPictureStillPrints) {
    open();
    setLabelSetting("1");
    // No temporary folder to make the picture in.
    const QByteArray temp = qgetenv("TMPDIR");
    qputenv("TMPDIR", scratch.filePath("missing").toLocal8Bit());
    messages.expect("GenerateQR QR code image failed to load.");
    click("cmdPrintBarcode");
    qputenv("TMPDIR", temp);
    messages.verify();
    EXPECT_EQ(messages.shown().last().icon, 0);
    EXPECT_EQ(printer->prints("ItemLabel").size(), 1);
    dropWindow();
}

TEST(OutPatientSlipDescription, GenericFirstOrNameFirst) {
    EXPECT_EQ(outpatient::SlipDescription(" CEFUROXIME ", " 500MG TABLET ", " ZINNAT "),
              "CEFUROXIME 500MG TABLET (ZINNAT)");
    EXPECT_EQ(outpatient::SlipDescription("", "500MG CAPSULE", "AMOXICILLIN"),
              "AMOXICILLIN 500MG CAPSULE");
}

// The S.C. mark of this window takes nothing off (it has no rate): the marked line is charged
// its full amount and no discount is stored with it.
TEST_F(OutPatientPostingTest, MarkedLineStoresNoDiscount) {
    workRequest();
    entry().SetCurrentCell(1, Col::colDiscount);
    QTest::keyClick(entry().flexMSEntry(), Qt::Key_Space);
    ASSERT_EQ(cell(1, Col::colDiscountMark), "*");
    click("cmdSave");
    db::Recordset lines = stockCard();
    ASSERT_EQ(lines.recordCount(), 3);
    for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
        SCOPED_TRACE(lines.text("ItemID").toStdString());
        EXPECT_TRUE(lines.money("Discount").isZero());
    }
    lines.moveFirst();
    EXPECT_EQ(lines.money("Amount"), platform::Money::fromCentavos(21000));
}

} // namespace
