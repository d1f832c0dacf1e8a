// Outside-medicine labels: how many, what each says, one print job each, only on a workstation
// set up with its label printer; the Print command's checks and the labels after a save.

#include "OutsideMedsTest.h"

#include "platform/MsgBox.h"

using namespace outsidetest;

namespace {

class LabelsTest : public OutsideMedsTest {
protected:
    void SetUp() override {
        OutsideMedsTest::SetUp();
        if (HasFatalFailure())
            return;
        useLabelPrinter();
        open();
        search(kPatient);
    }

    QStringList labelLines(const QString& pdf) {
        return support::pdfLines(pdf, support::PdfLines::Raw).trimmed().split('\n');
    }
};

// One label per unit for an item so marked (a quantity of 2.5 gives two), one per line for the
// others, none for a line whose item has no barcode; each label its own print job, its lines in
// order, the barcode scannable.
TEST_F(LabelsTest, CountsAndLines) {
    setSwitch("14", false);
    keyLine(1, kInsulin.code, "OD", "3");
    keyLine(2, kLagundi.code, "TID", "2");
    keyLine(3, kAlbumin.code, "BID", "1");
    grid().setTextMatrix(3, Col::colCode, kSambong.code); // no barcode: no label
    grid().setTextMatrix(4, Col::colCode, kLagundi.code); // no description: no label
    grid().setTextMatrix(4, Col::colQuantity, "1");
    grid().setTextMatrix(5, Col::colCode, kInsulin.code);
    grid().setTextMatrix(5, Col::colDescription, "INSULIN GLARGINE 100U/ML PEN");
    grid().setTextMatrix(5, Col::colQuantity, "2.5");
    grid().setTextMatrix(5, Col::colDosage, "HS");
    click("cmdPrintSave");
    EXPECT_TRUE(messages.shown().isEmpty());

    const QStringList printed = labels->prints();
    ASSERT_EQ(printed.size(), 6);
    support::keepForLooking(printed[0], "OutsideMedsLabel", "outsidemeds");
    const QString patient = "DELA CRUZ, JUAN B.(M) Room: MW-990 (MW)";
    EXPECT_EQ(labelLines(printed[0]),
              QStringList({patient, "INSULIN", "insulin glargine 100u/ml pen",
                           "Qty.: 1 of 3 Dosage OD", "OutMeds"}));
    EXPECT_TRUE(labelLines(printed[2]).contains("Qty.: 3 of 3 Dosage OD"));
    // No generic on file: its line stays empty.
    EXPECT_EQ(labelLines(printed[3]),
              QStringList({patient, "lagundi 600mg tablet", "Qty.: 2 Dosage TID", "OutMeds"}));
    EXPECT_TRUE(labelLines(printed[4]).contains("Qty.: 1 of 2.5 Dosage HS"));
    EXPECT_TRUE(labelLines(printed[5]).contains("Qty.: 2 of 2.5 Dosage HS"));
    EXPECT_EQ(support::scanLabel(printed[3]), kLagundi.barcode);
}

// A label is 216 x 108 points and what it says keeps to it: a description longer than the label
// is wide prints whole in a smaller font, and the label stays the size of the others.
TEST_F(LabelsTest, ALongDescriptionKeepsToTheLabel) {
    const QString name = "BETAMETHASONE DIPROPIONATE + CLOTRIMAZOLE + GENTAMICIN SULFATE";
    folder.exec("UPDATE Inventory.tbInvMaster SET ItemName = ?, ItemDesc = ? WHERE ItemID = ?",
                {name, "0.05% / 1% / 0.1% cream 15g tube", kLagundi.code});
    keyLine(1, kLagundi.code, "TID", "2");
    click("cmdPrintSave");
    ASSERT_EQ(labels->prints().size(), 1);
    const QString label = labels->last();
    support::keepForLooking(label, "OutsideMedsLabel-long", "outsidemeds");
    EXPECT_EQ(support::renderPdf(label, 72).size(), QSize(216, 108));
    EXPECT_TRUE(support::pdfText(label).contains(
        "betamethasone dipropionate + clotrimazole + gentamicin sulfate 0.05% / 1% / 0.1% cream "
        "15g tube"))
        << support::pdfText(label).toStdString();
    for (const support::PrintedWord& word : support::pdfWords(label))
        EXPECT_LE(word.box.right(), 216) << word.text.toStdString();
    EXPECT_EQ(support::scanLabel(label), kLagundi.barcode);
}

// The Print command needs a requesting doctor and whole quantities (switch "14"); a workstation
// whose "Barcode" setting is not 1 prints no label and says nothing.
TEST_F(LabelsTest, PrintCommandChecks) {
    keyLine(1, kLagundi.code, "TID", "2");
    QLineEdit* doctor = control<QLineEdit>("txtDocCode");
    doctor->clear();
    messages.expect("pls add requesting doctor..");
    click("cmdPrintSave");
    EXPECT_EQ(messages.shown().last().title, "Message");
    EXPECT_EQ(QApplication::focusWidget(), doctor);

    doctor->setText("9901");
    grid().setTextMatrix(1, Col::colQuantity, "1.5");
    messages.expect("Some of the quantities entered have decimals in it.");
    click("cmdPrintSave");
    EXPECT_TRUE(labels->prints().isEmpty());

    grid().setTextMatrix(1, Col::colQuantity, "2");
    platform::settings::SaveSetting("Printer", "Barcode", "0");
    click("cmdPrintSave");
    EXPECT_TRUE(labels->prints().isEmpty());
    EXPECT_EQ(messages.shown().size(), 2);
}

// After a save the labels are offered; Yes prints those of the lines just saved.
TEST_F(LabelsTest, LabelsAfterASave) {
    keyLine(1, kLagundi.code, "TID", "2");
    messages.expect("Saved.").expect("Print Barcodes?", platform::vbYes);
    click("cmdSave");
    ASSERT_EQ(labels->prints().size(), 1);
    EXPECT_TRUE(labels->lastText().contains("lagundi 600mg tablet"));
    EXPECT_EQ(omRows("OM57").recordCount(), 1);
}

// The barcode line follows the "Font" setting: a text font prints the digits as they are.
TEST_F(LabelsTest, BarcodeInATextFont) {
    platform::settings::SaveSetting("Printer", "Font", "Arial");
    platform::settings::SaveSetting("Printer", "FontSize", "10");
    keyLine(1, kLagundi.code, "TID", "2");
    click("cmdPrintSave");
    ASSERT_EQ(labels->prints().size(), 1);
    EXPECT_TRUE(labelLines(labels->last()).contains(kLagundi.barcode));
}

} // namespace
