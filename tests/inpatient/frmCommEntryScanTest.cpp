// Scan confirmation of request lines: labels scanned into the window as a scanner types them
// (the code, then Enter), the four answers of "CODE NOT ACCEPTED", lines without barcode, generic
// requests, the substitute of a changed request and the dosage lookup.

#include "frmCommEntryPostingTest.h"

using namespace commentrytest;

namespace {

// The scanner at work: the right label confirms the line and the editor waits on its issued
// quantity; the quantity typed then moves on to the next line's code, ready for its label.
TEST_F(WardPostingTest, MatchingLabelConfirmsTheLineAndMovesToItsQuantity) {
    open(kPatient, "ICU");
    ASSERT_EQ(entry().Row(), 1);
    scan(kParacetamol.barcode);

    EXPECT_TRUE(pictureIs(1, Col::colLine, GridPictures::imgCheck()));
    EXPECT_EQ(cell(1, Col::colScanned), "1");
    EXPECT_EQ(cell(1, Col::colFinished), "1");
    EXPECT_EQ(cell(1, Col::colCode), kParacetamol.code); // the line keeps its item
    EXPECT_EQ(entry().Row(), 1);
    EXPECT_EQ(entry().Col(), int(Col::colIssued));
    EXPECT_TRUE(editorFocused());

    key("6");
    EXPECT_EQ(cell(1, Col::colAmount), "15.00");
    EXPECT_EQ(entry().Row(), 2);
    EXPECT_EQ(entry().Col(), int(Col::colCode));
    EXPECT_TRUE(editorFocused());
}

// Another item's label on a line with a barcode: each answer of "CODE NOT ACCEPTED".
struct MismatchCase {
    const char* name;
    const char* button;       // the dialog's button
    int row;                  // the line scanned
    int cancelAnswer;         // the cancel question's answer (0: not asked)
    const char* scanned;      // column 23 afterwards
    const char* finished;     // column 24 afterwards
    const char* dosage;       // column 3 afterwards
    const char* code;         // column 1 afterwards
    int picture;              // 0 unchecked, 1 check, 2 wrong
    int editorRow, editorCol; // the current cell afterwards
};
void PrintTo(const MismatchCase& c, std::ostream* os) {
    *os << c.name;
}

class CodeNotAccepted : public WardPostingTest,
                        public ::testing::WithParamInterface<MismatchCase> {};

TEST_P(CodeNotAccepted, AnswerDecidesWhatBecomesOfTheLine) {
    const MismatchCase& c = GetParam();
    open(kPatient, "ICU");
    entry().SetCurrentCell(c.row, Col::colCode);
    answerCodeNotAccepted(QString::fromLatin1(c.button));
    if (c.cancelAnswer)
        messages.expect("Are you sure to cancel the request?", c.cancelAnswer);
    const QString dosageBefore = cell(c.row, Col::colDosage);
    // The label of an item that is on no line of the request.
    scan(kOtherCeftriaxone.barcode);

    EXPECT_EQ(modals.shown("frmMessageBoxBarCode"), 1);
    EXPECT_EQ(cell(c.row, Col::colScanned), c.scanned);
    EXPECT_EQ(cell(c.row, Col::colFinished), c.finished);
    EXPECT_EQ(cell(c.row, Col::colDosage), c.dosage ? QString::fromLatin1(c.dosage) : dosageBefore);
    EXPECT_EQ(cell(c.row, Col::colCode), c.code);
    const QPixmap* pictures[] = {&GridPictures::imgUncheck(), &GridPictures::imgCheck(),
                                 &GridPictures::imgWrong()};
    EXPECT_TRUE(pictureIs(c.row, Col::colLine, *pictures[c.picture]));
    EXPECT_EQ(entry().Row(), c.editorRow);
    EXPECT_EQ(entry().Col(), c.editorCol);
    EXPECT_FALSE(entry().CanSave());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CodeNotAccepted,
    ::testing::Values(
        // "X": nothing changes but the scanned flag.
        MismatchCase{"Closed", "Command1", 1, 0, "1", "", nullptr, "880001", 0, 1, 1},
        // Retry Scan: the line waits for the right label, its code back in the editor.
        MismatchCase{"Retry", "cmdRetry", 1, 0, "0", "", nullptr, "880001", 2, 1, 1},
        // Cancel Request, Yes: the line is cancelled and the next line's code waits.
        MismatchCase{"CancelYes", "cmdCancel", 1, platform::vbYes, "1", "1", "CANCELLED", "880001",
                     2, 2, 1},
        // Cancel Request, No, on the last line: not cancelled, yet finished.
        MismatchCase{"CancelNoOnLastLine", "cmdCancel", 5, platform::vbNo, "1", "1", nullptr,
                     "880004", 2, 5, 1},
        // Change Request: the line is emptied for its substitute.
        MismatchCase{"Change", "cmdChange", 1, 0, "1", "", "", "", 0, 1, 1}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

TEST_F(WardPostingTest, RetryScanReplacesTheRejectedCode) {
    open(kPatient, "ICU");
    answerCodeNotAccepted("cmdRetry");
    scan(kCeftriaxone.barcode);
    ASSERT_EQ(entry().EditorText(), kParacetamol.code);
    ASSERT_TRUE(editorFocused());
    scan(kParacetamol.barcode);
    EXPECT_EQ(modals.shown("frmMessageBoxBarCode"), 1);
    EXPECT_TRUE(pictureIs(1, Col::colLine, GridPictures::imgCheck()));
    EXPECT_EQ(cell(1, Col::colScanned), "1");
    EXPECT_EQ(cell(1, Col::colFinished), "1");
}

// Change Request empties the line; its substitute must then be scanned, and fills the line with
// its own code, barcode, prices and stock, after which a dosage is asked for.
TEST_F(WardPostingTest, ChangedRequestTakesAScannedSubstitute) {
    open(kPatient, "ICU");
    answerCodeNotAccepted("cmdChange");

    // The label of an item another line already asks for changes nothing.
    messages.expect("The same medicine was already requested");
    scan(kCeftriaxone.barcode);
    EXPECT_EQ(cell(1, Col::colCode), kParacetamol.code);
    EXPECT_TRUE(pictureIs(1, Col::colLine, GridPictures::imgUncheck()));
    ASSERT_EQ(messages.shown().last().icon, platform::vbExclamation);

    scan(kOtherCeftriaxone.barcode);
    ASSERT_EQ(cell(1, Col::colDescription), "");
    ASSERT_TRUE(editorFocused());
    EXPECT_EQ(entry().EditorText(), "");

    // Typed, the code of an item with a barcode is refused.
    messages.expect("Please use the barcode!!!");
    key(kOtherCeftriaxone.code);
    EXPECT_EQ(messages.shown().last().icon, platform::vbCritical);
    EXPECT_EQ(messages.shown().last().title, "MESSAGE!");
    EXPECT_EQ(cell(1, Col::colDescription), "");

    entry().SetEditorText(QString());
    scan(kOtherCeftriaxone.barcode);
    EXPECT_EQ(modals.shown("frmMessageBoxBarCode"), 2);
    EXPECT_EQ(cell(1, Col::colCode), kOtherCeftriaxone.code);
    EXPECT_EQ(cell(1, Col::colDescription), "CEFTRIAXONE 1G VIAL (OTHER MAKER)");
    EXPECT_EQ(cell(1, Col::colBarcode), kOtherCeftriaxone.barcode);
    EXPECT_EQ(cell(1, Col::colSellPriceIn), "180");
    EXPECT_EQ(cell(1, Col::colStock), "100");
    EXPECT_EQ(cell(1, Col::colRequestedItem), kParacetamol.code); // still the request's item
    EXPECT_TRUE(pictureIs(1, Col::colLine, GridPictures::imgCheck()));
    EXPECT_EQ(cell(1, Col::colFinished), "1");
    EXPECT_EQ(entry().Col(), int(Col::colDosage));
    ASSERT_TRUE(editorFocused());

    key("Q8H");
    EXPECT_EQ(cell(1, Col::colDosage), "Q8H");
    EXPECT_EQ(entry().Col(), int(Col::colIssued));
    key("2");
    EXPECT_EQ(cell(1, Col::colAmount), "360.00");
    messages.verify();
}

// A line whose item has no barcode is confirmed by its code; the line is filled afresh from the
// item master and the editor goes on past the dosage it has.
TEST_F(WardPostingTest, LineWithoutBarcodeIsConfirmedByItsCode) {
    open(kPatient, "ICU");
    entry().SetCurrentCell(4, Col::colCode);
    ASSERT_TRUE(editorFocused());
    ASSERT_EQ(entry().EditorText(), kSalbutamol.code);
    support::press(Qt::Key_Return);

    EXPECT_TRUE(pictureIs(4, Col::colLine, GridPictures::imgCheck()));
    EXPECT_EQ(cell(4, Col::colScanned), "1");
    EXPECT_EQ(cell(4, Col::colFinished), "1");
    EXPECT_EQ(cell(4, Col::colDosage), "Q6H");
    EXPECT_EQ(entry().Row(), 4);
    EXPECT_EQ(entry().Col(), int(Col::colIssued));
    EXPECT_TRUE(editorFocused());
    EXPECT_EQ(modals.shown("frmMessageBoxBarCode"), 0);
}

// A scanned label on a generic request opens the list of the generic's products; the product
// picked resolves the line. With nothing picked the line shows its check but stays unresolved,
// and cannot be posted.
TEST_F(WardPostingTest, GenericRequestIsResolvedFromTheGenericsProducts) {
    open(kPatient, "ICU");
    entry().SetCurrentCell(3, Col::colCode);
    ASSERT_EQ(cell(3, Col::colLine).trimmed(), "3+");
    support::answerPickList(modals, QString());
    scan(kCefuroxime.barcode);
    EXPECT_EQ(cell(3, Col::colGenericPending), "*");
    EXPECT_EQ(cell(3, Col::colFinished), "1");
    EXPECT_TRUE(pictureIs(3, Col::colLine, GridPictures::imgCheck()));
    EXPECT_FALSE(window->CanSaveRow(3));

    int rows = -1;
    support::answerPickList(modals, kCefuroxime.code, &rows);
    entry().SetCurrentCell(3, Col::colCode);
    scan(kCefuroxime.barcode);
    EXPECT_EQ(modals.shown("PickListDialog"), 2);
    EXPECT_EQ(rows, 1); // cefuroxime is the generic's one product
    EXPECT_EQ(cell(3, Col::colCode), kCefuroxime.code);
    EXPECT_EQ(cell(3, Col::colDescription), "CEFUROXIME 750MG VIAL");
    EXPECT_EQ(cell(3, Col::colLine).trimmed(), "3");
    EXPECT_EQ(cell(3, Col::colGenericPending), "");
    EXPECT_EQ(cell(3, Col::colBarcode), kCefuroxime.barcode);
    EXPECT_TRUE(pictureIs(3, Col::colLine, GridPictures::imgCheck()));
    EXPECT_EQ(entry().Col(), int(Col::colIssued)); // past its dosage Q8H
    key("3");
    EXPECT_TRUE(window->CanSaveRow(3));
}

// The dosage cell: a code the dosage table knows is taken as it spells it; an unknown one opens
// the dosage list.
TEST_F(WardPostingTest, DosageIsLookedUpOrPicked) {
    open(kPatient, "ICU");
    entry().SetCurrentCell(1, Col::colDosage);
    ASSERT_TRUE(editorFocused());
    key("bid");
    EXPECT_EQ(cell(1, Col::colDosage), "BID");
    EXPECT_EQ(entry().Col(), int(Col::colIssued));

    support::answerPickList(modals, "TID");
    entry().SetCurrentCell(2, Col::colDosage);
    key("THRICE");
    EXPECT_EQ(modals.shown("PickListDialog"), 1);
    EXPECT_EQ(cell(2, Col::colDosage), "TID");
}

} // namespace
