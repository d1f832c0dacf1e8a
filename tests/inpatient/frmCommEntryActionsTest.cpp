// The line actions besides the commit: the senior-citizen discount, the price change, cancel and
// delay, the requesting doctor, and the completeness rules the posting relies on.

#include "frmCommEntryTest.h"
#include "support/Pesos.h"

#include "platform/MsgBox.h"
#include "platform/printing/Printers.h"
#include "support/PickList.h"

#include <QDir>

#include <QRadioButton>

using namespace commentrytest;
using support::press;
using support::type;

namespace {

// Space in the grid on a line's discount cell, as the keyboard reaches it.
void spaceOn(frmCommEntry& w, int row, int col) {
    w.entry().SetCurrentCell(row, col);
    QTest::keyClick(w.entry().flexMSEntry(), Qt::Key_Space);
}

// --- the discount -------------------------------------------------------------------------------

TEST_F(CommEntryTest, DiscountGoesOnAndOffWithTheLinesOwnAmount) {
    frmCommEntry& w = open(kSenior, "MW");
    commit(1, "40");
    ASSERT_EQ(cell(1, Col::colAmount), "100.00");

    spaceOn(w, 1, Col::colDiscount);
    EXPECT_EQ(cell(1, Col::colAmount), "80");
    EXPECT_EQ(cell(1, Col::colOldAmount), "100.00");
    EXPECT_EQ(cell(1, Col::colDiscountMark), "*");
    EXPECT_TRUE(pictureIs(1, Col::colDiscount, GridPictures::ilsGrid(2)));
    EXPECT_EQ(label(6), " 80");

    spaceOn(w, 1, Col::colDiscount);
    EXPECT_EQ(cell(1, Col::colAmount), "100.00");
    EXPECT_EQ(cell(1, Col::colDiscountMark), "");
    EXPECT_TRUE(pictureIs(1, Col::colDiscount, GridPictures::ilsGrid(1)));
    EXPECT_EQ(label(6), " 100");

    // With the mouse: a double-click on the discount cell.
    const QRect r = grid().cellRect(1, Col::colDiscount);
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(cell(1, Col::colAmount), "80");
}

// A new quantity on a discounted line is charged with the discount, and taking the discount off
// gives back exactly the new full amount, never the amount grossed up by 100 / (100 - rate).
TEST_F(CommEntryTest, CommitKeepsTheDiscountOfTheLine) {
    frmCommEntry& w = open(kSenior, "MW");
    commit(1, "40");
    spaceOn(w, 1, Col::colDiscount);
    commit(1, "20");
    EXPECT_EQ(cell(1, Col::colAmount), "40");
    EXPECT_EQ(cell(1, Col::colOldAmount), "50.00");
    EXPECT_EQ(cell(1, Col::colDiscountMark), "*");
    EXPECT_EQ(label(6), " 40.00");
    spaceOn(w, 1, Col::colDiscount);
    EXPECT_EQ(cell(1, Col::colAmount), "50.00");
    EXPECT_EQ(label(6), " 50");
}

// At a rate of 100 the discount takes the whole amount; taking it off restores it.
TEST_F(CommEntryTest, FullRateDiscountComesOffAgain) {
    frmCommEntry& w = open(kSenior, "MW");
    control<QLineEdit>("txtDiscount")->setText("100");
    commit(1, "4");
    spaceOn(w, 1, Col::colDiscount);
    EXPECT_EQ(cell(1, Col::colAmount), "0");
    spaceOn(w, 1, Col::colDiscount);
    EXPECT_EQ(cell(1, Col::colAmount), "10.00");
}

// A delayed line keeps its markers when the discount is toggled; a cancelled one cannot be
// toggled at all.
TEST_F(CommEntryTest, DiscountOnMarkedLines) {
    frmCommEntry& w = open(kSenior, "MW");
    commit(1, "40");
    entry().SetCurrentCell(2, Col::colIssued);
    messages.expect("Are you sure to delay the request?", platform::vbYes);
    w.cmdDelayReq_Click();
    spaceOn(w, 2, Col::colDiscount);
    EXPECT_EQ(cell(2, Col::colDiscountMark), "*");
    EXPECT_EQ(cell(2, Col::colAmount), "XXX");
    spaceOn(w, 2, Col::colDiscount);
    EXPECT_EQ(cell(2, Col::colDiscountMark), "");
    EXPECT_EQ(cell(2, Col::colAmount), "XXX");
    EXPECT_EQ(label(6), " 100");

    entry().SetCurrentCell(1, Col::colIssued);
    messages.expect("Are you sure to cancel the request?", platform::vbYes);
    w.cmdCancel_Click();
    spaceOn(w, 1, Col::colDiscount);
    EXPECT_EQ(cell(1, Col::colDiscountMark), "");
    EXPECT_TRUE(pictureIs(1, Col::colDiscount, GridPictures::ilsGrid(3)));
}

// Space outside the discount and amount cells does nothing.
TEST_F(CommEntryTest, SpaceElsewhereDoesNothing) {
    frmCommEntry& w = open(kSenior, "MW");
    commit(1, "40");
    spaceOn(w, 1, Col::colStock);
    EXPECT_EQ(cell(1, Col::colAmount), "100.00");
    EXPECT_EQ(cell(1, Col::colDiscountMark), "");
    Q_UNUSED(w)
}

// --- the price --------------------------------------------------------------------------------

TEST_F(CommEntryTest, PriceChangeIsChargedByLaterCommits) {
    frmPriceInOut::State seen;
    modals.on<frmPriceInOut>([&seen](frmPriceInOut& d) {
        seen = frmPriceInOut::state();
        d.show();
        auto* price = d.findChild<QLineEdit*>("txtNewPrice");
        price->selectAll();
        QTest::keyClicks(price, "3.00");
        QTest::keyClick(price, Qt::Key_Return);
        QTest::keyClick(d.findChild<QLineEdit*>("txtTotalAmount"), Qt::Key_Return);
        return d.result();
    });
    frmCommEntry& w = open(kPatient, "ICU");
    commit(1, "4");
    spaceOn(w, 1, Col::colAmount);
    ASSERT_EQ(modals.shown("frmPriceInOut"), 1);
    EXPECT_EQ(seen.ItemDesc, "PARACETAMOL 500MG TABLET");
    EXPECT_EQ(seen.ItemQuantity, 4);
    EXPECT_EQ(seen.ItemPrice, 2.5_php);
    EXPECT_EQ(seen.NewItemPrice, 2.5_php);
    EXPECT_EQ(seen.TotalAmount, 10_php);
    EXPECT_EQ(cell(1, Col::colAmount), "12.00");
    EXPECT_EQ(cell(1, Col::colChargedPrice), "3.00");
    EXPECT_EQ(label(6), " 12.00");

    // The new price holds for the next quantity of the line.
    commit(1, "5");
    EXPECT_EQ(cell(1, Col::colAmount), "15.00");
    EXPECT_EQ(label(6), " 15.00");

    // The dialog counts whole units; the line is charged the quantity it shows.
    commit(1, "2.5");
    spaceOn(w, 1, Col::colAmount);
    EXPECT_EQ(seen.ItemQuantity, 2);
    EXPECT_EQ(cell(1, Col::colAmount), "7.50");
}

// Lines without an issued quantity and prices to charge (delayed, generic without a product,
// cancelled) open no price dialog.
TEST_F(CommEntryTest, NoPriceChangeWithoutPrices) {
    frmCommEntry& w = open(kPatient, "ICU");
    spaceOn(w, 3, Col::colAmount);
    entry().SetCurrentCell(2, Col::colIssued);
    messages.expect("Are you sure to delay the request?", platform::vbYes);
    w.cmdDelayReq_Click();
    spaceOn(w, 2, Col::colAmount);
    EXPECT_EQ(modals.shown("frmPriceInOut"), 0);
    EXPECT_EQ(cell(2, Col::colAmount), "XXX");
}

// --- cancel and delay ---------------------------------------------------------------------------

struct MarkCase {
    const char* name;
    bool cancel;
    int answer;
};

void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << c.name;
}

class CommEntryMark : public CommEntryTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(CommEntryMark, MarksTheCurrentLine) {
    const MarkCase& c = GetParam();
    frmCommEntry& w = open(kPatient, "ICU");
    commit(1, "4");
    commit(4, "2");
    ASSERT_EQ(label(6), " 110.00");
    entry().SetCurrentCell(1, Col::colIssued);
    const QString question =
        c.cancel ? "Are you sure to cancel the request?" : "Are you sure to delay the request?";
    messages.expect(question, c.answer);
    if (c.cancel)
        QTest::mouseClick(control<QPushButton>("cmdCancel"), Qt::LeftButton);
    else
        QTest::mouseClick(control<QPushButton>("cmdDelayReq"), Qt::LeftButton);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().at(0).icon, platform::vbQuestion);
    EXPECT_EQ(messages.shown().at(0).buttons, platform::vbYesNo);

    if (c.answer == platform::vbNo) {
        EXPECT_EQ(cell(1, Col::colDosage), "Q4H");
        EXPECT_EQ(cell(1, Col::colAmount), "10.00");
        EXPECT_EQ(label(6), " 110.00");
        return;
    }
    const QString marker = c.cancel ? "CANCELLED" : "DELAYED";
    EXPECT_EQ(cell(1, Col::colDosage), marker);
    EXPECT_EQ(cell(1, Col::colRemarks), marker);
    for (int col : {4, 5, 6, 7})
        EXPECT_EQ(cell(1, col), "XXX") << col;
    EXPECT_EQ(cell(1, Col::colFinished), "1");
    EXPECT_TRUE(pictureIs(1, Col::colDiscount, GridPictures::ilsGrid(3)));
    EXPECT_EQ(label(6), " 100");
    EXPECT_FALSE(editorOpen());
    EXPECT_EQ(QApplication::focusWidget(), &grid());
    EXPECT_TRUE(w.CanSaveRow(1));

    // A marked line takes no editor, so that nothing overwrites its markers; a cancelled one
    // takes no second cancel.
    entry().SetCurrentCell(2, Col::colIssued);
    entry().SetCurrentCell(1, Col::colIssued);
    EXPECT_FALSE(editorOpen());
    EXPECT_EQ(control<QPushButton>("cmdCancel")->isEnabled(), !c.cancel);
    EXPECT_TRUE(control<QPushButton>("cmdDelayReq")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Marks, CommEntryMark,
                         ::testing::Values(MarkCase{"CancelYes", true, platform::vbYes},
                                           MarkCase{"CancelNo", true, platform::vbNo},
                                           MarkCase{"DelayYes", false, platform::vbYes},
                                           MarkCase{"DelayNo", false, platform::vbNo}),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

// A delayed line can still be cancelled, and a cancelled line delayed.
TEST_F(CommEntryTest, DelayedLineCanBeCancelled) {
    frmCommEntry& w = open(kPatient, "ICU");
    entry().SetCurrentCell(2, Col::colIssued);
    messages.expect("Are you sure to delay the request?", platform::vbYes);
    w.cmdDelayReq_Click();
    messages.expect("Are you sure to cancel the request?", platform::vbYes);
    w.cmdCancel_Click();
    EXPECT_EQ(cell(2, Col::colDosage), "CANCELLED");
    messages.expect("Are you sure to delay the request?", platform::vbYes);
    w.cmdDelayReq_Click();
    EXPECT_EQ(cell(2, Col::colDosage), "DELAYED");
}

// --- completeness -------------------------------------------------------------------------------

TEST_F(CommEntryTest, CanSaveRowNeedsAFinishedLine) {
    frmCommEntry& w = open(kPatient, "ICU");
    commit(1, "2");
    EXPECT_FALSE(w.CanSaveRow(1)); // not scanned yet
    confirm(1);
    EXPECT_TRUE(w.CanSaveRow(1));
    grid().setTextMatrix(1, Col::colScanned, "0");
    EXPECT_FALSE(w.CanSaveRow(1));
    // A generic request without its product never passes.
    commit(3, "0");
    confirm(3);
    EXPECT_FALSE(w.CanSaveRow(3));
    EXPECT_FALSE(entry().CanSave());

    // Every line finished: the grid's focus enables the save buttons.
    confirm(1);
    for (int row : {2, 3, 4, 5}) {
        entry().SetCurrentCell(row, Col::colIssued);
        messages.expect("Are you sure to cancel the request?", platform::vbYes);
        w.cmdCancel_Click();
    }
    EXPECT_TRUE(entry().CanSave());
    EXPECT_TRUE(control<QPushButton>("cmdSave")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("cmdPrintSave")->isEnabled());
}

// The posting refuses inactive drugs on lines it would post; cancelled and unfinished lines do
// not count, delayed ones do.
TEST_F(CommEntryTest, InactiveDrugsFindsTheLineToRefuse) {
    frmCommEntry& w = open(kPatient, "ICU");
    commit(5, "1");
    EXPECT_EQ(w.InactiveDrugs(), 0); // unfinished
    confirm(5);
    EXPECT_EQ(w.InactiveDrugs(), 5);
    entry().SetCurrentCell(5, Col::colIssued);
    messages.expect("Are you sure to delay the request?", platform::vbYes);
    w.cmdDelayReq_Click();
    EXPECT_EQ(w.InactiveDrugs(), 5);
    messages.expect("Are you sure to cancel the request?", platform::vbYes);
    w.cmdCancel_Click();
    EXPECT_EQ(w.InactiveDrugs(), 0);
}

// --- the requesting doctor ----------------------------------------------------------------------

TEST_F(CommEntryTest, DoctorLookup) {
    open(kPatient, "ICU");
    auto* code = control<QLineEdit>("txtDocCode");

    // A known code, typed.
    code->setFocus();
    code->selectAll();
    type("9902");
    press(Qt::Key_Return);
    EXPECT_EQ(code->text(), "9902");
    EXPECT_EQ(label(3), " DR. AQUINO, CARMELA D.");
    EXPECT_EQ(QApplication::focusWidget() == &grid() || editorFocused(), true);
    EXPECT_EQ(modals.shown("PickListDialog"), 0);

    // A name: the list picks the code.
    code->setFocus();
    code->selectAll();
    type("BAUT");
    support::answerPickList(modals, "9901");
    press(Qt::Key_Return);
    EXPECT_EQ(code->text(), "9901");
    EXPECT_EQ(label(3), " DR. BAUTISTA, MARIO L.");

    // Nothing picked: the box keeps the focus and the label its doctor.
    code->setFocus();
    code->selectAll();
    type("NOBODY");
    support::answerPickList(modals, "");
    press(Qt::Key_Return);
    EXPECT_EQ(label(3), " DR. BAUTISTA, MARIO L.");
    EXPECT_EQ(QApplication::focusWidget(), code);
    EXPECT_TRUE(messages.shown().isEmpty());
}

// --- item labels --------------------------------------------------------------------------------

TEST_F(CommEntryTest, LabelLayoutNamesThePrintButton) {
    open(kPatient, "ICU");
    auto* print = control<QPushButton>("cmdPrintBarcode");
    QTest::mouseClick(control<QRadioButton>("optQRCode"), Qt::LeftButton);
    EXPECT_EQ(print->text(), "Print &QRcode");
    QTest::mouseClick(control<QRadioButton>("optBarcode"), Qt::LeftButton);
    EXPECT_EQ(print->text(), "Print &Barcode");
}

// One label per line whose item has a barcode; a cancelled line gets none.
TEST_F(CommEntryTest, PrintBarcodePrintsTheLinesLabels) {
    const QString printed = scratch.filePath("printed");
    platform::printing::setDefaultPdfFolder(printed);
    platform::printing::resetCurrentPrinter();
    frmCommEntry& w = open(kPatient, "ICU");
    entry().SetCurrentCell(2, Col::colIssued);
    messages.expect("Are you sure to cancel the request?", platform::vbYes);
    w.cmdCancel_Click();
    QTest::mouseClick(control<QPushButton>("cmdPrintBarcode"), Qt::LeftButton);
    EXPECT_EQ(QDir(printed).entryList({"*.pdf"}, QDir::Files).size(), 2);
    platform::printing::resetCurrentPrinter();
    platform::printing::setDefaultPdfFolder({});
}

} // namespace
