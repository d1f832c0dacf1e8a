// The round trip of a label: printed by the window, read off the page as a scanner reads its
// bars, typed into the window as a scanner types it, and confirming its own line.

#include "frmCommEntryPostingTest.h"

#include "platform/report/Barcode.h"

using namespace commentrytest;

namespace {

// The scanner of the tests reads what the program's own symbols say.
TEST(Code128Reading, ReadsTheProgramsSymbols) {
    for (const QString& text :
         {QStringLiteral("4800088000012"), QStringLiteral("AB-12 x"), QStringLiteral("0")}) {
        const QImage symbol =
            platform::report::encodeBarcode(platform::report::Symbology::Code128, text);
        const QImage row = symbol.convertToFormat(QImage::Format_Grayscale8);
        EXPECT_EQ(support::decodeCode128(support::darkRuns(row, 0)).value_or("<none>"), text);
    }
}

// Each label, read and typed into the line it was printed for, confirms that line; another
// line's label is refused there.
TEST_F(WardPostingTest, PrintedLabelScannedIntoItsLineConfirmsIt) {
    open(kPatient, "ICU");
    button("cmdPrintBarcode")->click();
    const QStringList labels = printer->prints("ItemLabel");
    // Paracetamol once, ceftriaxone once a vial, omeprazole once; the generic line and
    // salbutamol (no barcode) get none.
    ASSERT_EQ(labels.size(), 5);
    keepForLooking(labels.first(), "label-paracetamol");

    const QString first = support::scanLabel(labels.first());
    const QString second = support::scanLabel(labels.at(1));
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);

    // Line 2's label on line 1 is not accepted; scanning it again is the retry.
    answerCodeNotAccepted("cmdRetry");
    scan(second);
    EXPECT_EQ(modals.shown("frmMessageBoxBarCode"), 1);
    EXPECT_TRUE(pictureIs(1, Col::colLine, GridPictures::imgWrong()));
    keepWindowPicture("frmCommEntry-refused");
    scan(first);
    EXPECT_TRUE(pictureIs(1, Col::colLine, GridPictures::imgCheck()));
    EXPECT_EQ(cell(1, Col::colScanned), "1");
    EXPECT_EQ(entry().Col(), int(Col::colIssued));
    key("6");

    ASSERT_EQ(entry().Row(), 2);
    scan(second);
    EXPECT_TRUE(pictureIs(2, Col::colLine, GridPictures::imgCheck()));
    EXPECT_EQ(cell(2, Col::colFinished), "1");
    EXPECT_EQ(modals.shown("frmMessageBoxBarCode"), 1);
}

// A label is 216 x 108 points, as the label roll's: an item name wider than that prints whole
// in a smaller font on the label, which keeps its size and its scannable bars.
TEST_F(WardPostingTest, ALongItemNameKeepsToTheLabel) {
    const QString name = "BETAMETHASONE DIPROPIONATE + CLOTRIMAZOLE + GENTAMICIN SULFATE";
    folder.exec("UPDATE Inventory.tbInvMaster SET ItemName = ? WHERE ItemID = ?",
                {name, kParacetamol.code});
    open(kPatient, "ICU");
    button("cmdPrintBarcode")->click();
    const QStringList labels = printer->prints("ItemLabel");
    ASSERT_FALSE(labels.isEmpty());
    keepForLooking(labels.first(), "label-long-name");
    for (const QString& label : labels)
        EXPECT_EQ(support::renderPdf(label, 72).size(), QSize(216, 108)) << label.toStdString();
    EXPECT_TRUE(support::pdfText(labels.first()).contains(name))
        << support::pdfText(labels.first()).toStdString();
    for (const support::PrintedWord& word : support::pdfWords(labels.first()))
        EXPECT_LE(word.box.right(), 216) << word.text.toStdString();
    EXPECT_FALSE(support::scanLabel(labels.first()).isEmpty());
}

} // namespace
