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

// A label is 216 x 108 points, as the label roll's: an item name wider than that wraps onto the
// lines below it in the size of the label's other lines while the label has the room (62
// characters), and is made smaller only as far as it has not (200), never below half that size
// (500). The name prints whole, the label keeps its size and its scannable bars.
TEST_F(WardPostingTest, ALongItemNameWrapsBeforeItShrinks) {
    const QString words = "BETAMETHASONE DIPROPIONATE + CLOTRIMAZOLE + GENTAMICIN SULFATE ";
    const struct {
        int characters;
        double leastShare; // of the lines' own size
        bool fullSize;
    } cases[] = {{62, 1, true}, {200, 0.75, false}, {500, 0.5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.characters);
        const QString name = words.repeated(10).left(c.characters).trimmed();
        folder.exec("UPDATE Inventory.tbInvMaster SET ItemName = ? WHERE ItemID = ?",
                    {name, kParacetamol.code});
        printer->newPrints();
        open(kPatient, "ICU");
        button("cmdPrintBarcode")->click();
        const QStringList printed = printer->newPrints();
        ASSERT_FALSE(printed.isEmpty());
        const QString label = printed.first(); // paracetamol's, the first line's
        ASSERT_TRUE(label.contains("ItemLabel")) << label.toStdString();
        keepForLooking(label, QString("label-name-%1").arg(c.characters));
        EXPECT_EQ(support::renderPdf(label, 72).size(), QSize(216, 108));
        EXPECT_TRUE(support::pdfText(label).contains(name))
            << support::pdfText(label).toStdString();
        // The name's words against the quantity's, which prints in the lines' own size.
        double nameHeight = 1e9;
        double lineHeight = 0;
        for (const support::PrintedWord& word : support::pdfWords(label)) {
            EXPECT_LE(word.box.right(), 216) << word.text.toStdString();
            EXPECT_LE(word.box.bottom(), 108) << word.text.toStdString();
            if (word.text == "CLOTRIMAZOLE")
                nameHeight = qMin(nameHeight, word.box.height());
            if (word.text == "Qty.:")
                lineHeight = word.box.height();
        }
        ASSERT_GT(lineHeight, 0);
        if (c.fullSize)
            EXPECT_NEAR(nameHeight, lineHeight, 0.2);
        else
            EXPECT_LT(nameHeight, lineHeight - 0.2);
        EXPECT_GE(nameHeight, lineHeight * c.leastShare - 0.2);
        EXPECT_FALSE(support::scanLabel(label).isEmpty());
    }
}

} // namespace
