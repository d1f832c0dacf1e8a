// The out-patient request window: its load, the issued quantity's checks, the scan confirmation,
// Cancel Request, Process as CASH and the ways out.

#include "OutPatientTest.h"

#include "cash/frmCashEntry.h"
#include "core/Door.h"
#include "posted/frmListPosted.h"
#include "support/CutText.h"

#include <QPushButton>

using namespace outpatienttest;

namespace {

// Three lines of the emergency room (the line whose item is gone is left out), the second asked
// for by generic; the doctor is the last line's.
TEST_F(OutPatientTest, LoadShowsThePatientAndThePendingLines) {
    open();
    EXPECT_EQ(window->windowTitle(), "Communication File Entry ( OUT-PATIENT )");
    EXPECT_EQ(label(7), " " + kPatient);
    EXPECT_EQ(label(0), " 770001");
    EXPECT_EQ(label(2), " D'ANGELO, ROSA C.");
    EXPECT_EQ(label(5), " 00200555");
    EXPECT_EQ(label(1), " EMERGENCY ROOM");
    EXPECT_EQ(label(4), " ER (OP)");
    EXPECT_EQ(label(9), " 34");
    EXPECT_EQ(label(10), " F");
    EXPECT_EQ(label(8), " MEDICARD PHILS");
    EXPECT_EQ(label(6), " 0");
    EXPECT_EQ(control<QLineEdit>("txtDocCode")->text(), "7702");
    EXPECT_EQ(label(3), " AQUINO, CARMELA D.");

    ASSERT_EQ(grid().Rows(), 4);
    EXPECT_EQ(cell(1, Col::colLine), "1");
    EXPECT_EQ(cell(2, Col::colLine), "2+");
    EXPECT_EQ(cell(3, Col::colLine), "3");
    EXPECT_EQ(cell(1, Col::colDescription), "AMOXICILLIN 500MG CAPSULE");
    EXPECT_EQ(cell(1, Col::colIssued), "0");
    EXPECT_EQ(cell(1, Col::colAmount), "0.00");
    EXPECT_EQ(cell(1, Col::colStock), "200");
    EXPECT_EQ(cell(1, Col::colSellPriceIn), "10"); // the out-patient price
    EXPECT_EQ(cell(1, Col::colBarcode), kAmoxicillin.barcode);
    EXPECT_EQ(cell(1, Col::colRequestNumber), "7700001");
    EXPECT_EQ(cell(2, Col::colDescription), "G: CEFUROXIME");
    EXPECT_EQ(cell(2, Col::colStock), "n/a");
    EXPECT_EQ(cell(2, Col::colSellPriceIn), "n/a");
    EXPECT_EQ(cell(2, Col::colAmount), "");
    EXPECT_EQ(cell(2, Col::colGenericPending), "*");
    EXPECT_EQ(cell(2, Col::colGenericRequest), "*");
    EXPECT_EQ(cell(2, Col::colGenericName), "CEFUROXIME");
    EXPECT_EQ(cell(3, Col::colBarcode), "");
    EXPECT_EQ(cell(3, Col::colRemarks), "SHAKE WELL");
    for (int row = 1; row <= 3; ++row)
        EXPECT_TRUE(pictureIs(row, Col::colLine, GridPictures::imgUncheck())) << row;

    // The editor waits on line 1's code; saving waits for the posting.
    EXPECT_EQ(entry().Row(), 1);
    EXPECT_EQ(entry().Col(), int(Col::colCode));
    EXPECT_TRUE(editorFocused());
    // The whole code shows in the editor over the narrow code column.
    EXPECT_EQ(entry().EditorText(), kAmoxicillin.code);
    EXPECT_TRUE(support::showsWholeText(*entry().txtEntry()));
    // Its "..." button beside it stays in the code column: the description shows its first letter.
    const int col = int(Col::colCode);
    EXPECT_TRUE(entry().cmdEntry()->isVisible());
    EXPECT_LE(entry().cmdEntry()->geometry().right(),
              grid().columnViewportPosition(col) + grid().columnWidth(col) - 1);
    EXPECT_TRUE(button("cmdCancel")->isEnabled());
    EXPECT_FALSE(button("cmdSave")->isEnabled());
    EXPECT_FALSE(button("cmdPrintSave")->isEnabled());
    EXPECT_TRUE(button("cmdCash")->isEnabled());
    EXPECT_FALSE(control("chkSenior")->isVisible());
    EXPECT_TRUE(support::cutCaptions(*window).isEmpty())
        << support::cutCaptions(*window).join(", ").toStdString();
    EXPECT_TRUE(support::keepPicture(*window, "loaded", "outpatient"));
    // The out-patient list of posted medicines opens on this visit.
    modals.on("frmListPostedOP", [](QDialog&) { return int(QDialog::Rejected); });
    button("cmdPosted")->click();
    EXPECT_EQ(modals.shown("frmListPostedOP"), 1);
    EXPECT_EQ(frmListPosted::state(frmListPosted::Kind::OutPatient).IDNum, " " + kPatient);
    dropWindow();

    // Nothing pending: the header, one empty line, the total's blank; an unknown patient: nothing.
    open(kOtherOpd);
    EXPECT_EQ(label(2), " TAN, LEO C.");
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_TRUE(entry().BlankRow(1));
    EXPECT_EQ(label(6), " ");
    // Enter on the empty line takes nothing and leaves the editor in the grid.
    support::type("4800077000015");
    support::press(Qt::Key_Return);
    EXPECT_TRUE(entry().BlankRow(1));
    EXPECT_EQ(entry().Row(), 1);
    dropWindow();
    open(QString());
    EXPECT_EQ(label(2), " ");
    EXPECT_EQ(control<QLineEdit>("txtDocCode")->text(), "");
    EXPECT_EQ(grid().Rows(), 2);
    dropWindow();
}

struct CommitCase {
    const char* name;
    int row;
    const char* typed;
    const char* overStock; // the button taken in frmOverStock; nullptr: not expected
    const char* pick;      // the code picked in the drug list; "" dismisses it
    int overQty;           // the answer in frmOverQty (1 or 2); 0: not expected
    bool accepted;
    const char* amount;
    const char* code;
};
void PrintTo(const CommitCase& c, std::ostream* os) {
    *os << c.name;
}

class IssuedCommit : public OutPatientTest, public ::testing::WithParamInterface<CommitCase> {};

// Line 1: 200 in stock at 10; line 3: 40 in stock at 125 (40 of them make 5000).
TEST_P(IssuedCommit, ChecksStockAndLargeQuantities) {
    const CommitCase& c = GetParam();
    modals.on<frmOverStock>([c](frmOverStock& d) {
        d.show();
        const QString choice = QString::fromLatin1(c.overStock ? c.overStock : "X");
        if (choice == "1")
            d.imgProceed_Click(0);
        else if (choice == "2")
            d.imgFind_Click(0);
        else
            d.imgCancel_Click(0);
        return d.result();
    });
    modals.on<frmOverQty>([c](frmOverQty& d) {
        d.show();
        if (c.overQty == 2)
            d.imgNo_Click(0);
        else
            d.imgYes_Click(0);
        return d.result();
    });
    support::answerPickList(modals, QString::fromLatin1(c.pick));
    open();
    commit(c.row, QString::fromLatin1(c.typed));

    EXPECT_EQ(modals.shown("frmOverStock"), c.overStock ? 1 : 0);
    EXPECT_EQ(modals.shown("PickListDialog"), c.pick ? 1 : 0);
    EXPECT_EQ(modals.shown("frmOverQty"), c.overQty ? 1 : 0);
    EXPECT_EQ(cell(c.row, Col::colAmount), c.amount);
    EXPECT_EQ(cell(c.row, Col::colCode), c.code);
    if (c.accepted) {
        EXPECT_EQ(cell(c.row, Col::colIssued), c.typed);
        EXPECT_EQ(label(6), " " + QString::fromLatin1(c.amount));
    } else {
        EXPECT_EQ(cell(c.row, Col::colIssued), "0");
        EXPECT_EQ(entry().Row(), c.row);
        EXPECT_EQ(entry().Col(), int(Col::colIssued));
        EXPECT_EQ(entry().EditorText(), c.typed);
    }
    dropWindow();
}

const CommitCase kCommits[] = {
    {"HundredPasses", 1, "100", nullptr, nullptr, 0, true, "1000.00", "770001"},
    {"AboveHundredKept", 1, "101", nullptr, nullptr, 1, true, "1010.00", "770001"},
    {"AboveHundredRefused", 1, "101", nullptr, nullptr, 2, false, "0.00", "770001"},
    {"StockAndFiveThousandExactly", 3, "40", nullptr, nullptr, 0, true, "5000.00", "770002"},
    {"OverStockProceedsThenAmountKept", 3, "41", "1", nullptr, 1, true, "5125.00", "770002"},
    {"OverStockProceedsThenAmountRefused", 3, "41", "1", nullptr, 2, false, "0.00", "770002"},
    {"OverStockCancelled", 3, "41", "X", nullptr, 0, false, "0.00", "770002"},
    {"OverStockSubstitute", 3, "41", "2", "770005", 0, true, "102.50", "770005"},
    // Nothing picked: refused at once, without asking about the amount.
    {"OverStockEmptyPick", 3, "41", "2", "", 0, false, "0.00", "770002"},
    // Letters after the number: the number counts, the cell keeps the text.
    {"NumberWithUnit", 1, "2", nullptr, nullptr, 0, true, "20.00", "770001"},
};

INSTANTIATE_TEST_SUITE_P(Commits, IssuedCommit, ::testing::ValuesIn(kCommits),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

// A substitute from the stock dialog is an item nobody scanned: it brings its own barcode, and
// the line waits for its label even when the requested item was confirmed.
// A 13-digit barcode typed (scanned) into a line's code shows whole in the editor, its "..."
// button beside it, and neither covers the product description.
TEST_F(OutPatientTest, AScannedBarcodeStaysInItsCodeCell) {
    open();
    ASSERT_TRUE(editorFocused());
    support::type(kAmoxicillin.barcode);
    QLineEdit& editor = *entry().txtEntry();
    const int description = grid().cellRect(1, Col::colDescription).left();
    EXPECT_LE(editor.geometry().right(), description);
    EXPECT_LE(entry().cmdEntry()->geometry().right(), description);
    EXPECT_GE(editor.width(),
              editor.fontMetrics().horizontalAdvance(QString(kAmoxicillin.barcode)));
    support::keepPicture(*window, "frmCommEntryOP-barcode", "outpatient");
}

TEST_F(OutPatientTest, SubstituteWaitsForItsOwnLabel) {
    modals.on<frmOverStock>([](frmOverStock& d) {
        d.show();
        d.imgFind_Click(0);
        return d.result();
    });
    support::answerPickList(modals, kMefenamic.code);
    open();
    scan(kAmoxicillin.barcode);
    ASSERT_EQ(cell(1, Col::colFinished), "1");
    modals.on<frmOverQty>([](frmOverQty& d) {
        d.show();
        d.imgYes_Click(0);
        return d.result();
    });
    support::type("201");
    support::press(Qt::Key_Return);
    EXPECT_EQ(cell(1, Col::colCode), kMefenamic.code);
    EXPECT_EQ(cell(1, Col::colBarcode), kMefenamic.barcode);
    EXPECT_EQ(cell(1, Col::colSellPriceIn), "2.5");
    EXPECT_EQ(cell(1, Col::colAmount), "502.50");
    EXPECT_EQ(cell(1, Col::colScanned), "");
    EXPECT_EQ(cell(1, Col::colFinished), "");
    EXPECT_TRUE(pictureIs(1, Col::colLine, GridPictures::imgUncheck()));
    EXPECT_FALSE(window->CanSaveRow(1));

    // Its own label confirms it.
    entry().SetCurrentCell(1, Col::colCode);
    entry().PutTextBox();
    entry().txtEntry()->selectAll();
    scan(kMefenamic.barcode);
    EXPECT_EQ(cell(1, Col::colFinished), "1");
    EXPECT_TRUE(window->CanSaveRow(1));
    dropWindow();
}

struct ScanCase {
    const char* name;
    int row;
    const char* scanned;      // what the scanner types
    const char* dialogButton; // "CODE NOT ACCEPTED" answered so; nullptr: not expected
    int cancelAnswer;         // the cancel question's answer; 0: not asked
    const char* pick;         // the drug list's pick; nullptr: not expected
    const char* message;      // a message expected; nullptr: none
    const char* flag;         // column 21 afterwards
    const char* finished;     // column 22 afterwards
    const char* code;         // column 1 afterwards
    const char* dosage;       // column 3 afterwards; nullptr: unchanged
    int picture;              // 0 unchecked, 1 check, 2 wrong
    int editorRow, editorCol;
};
void PrintTo(const ScanCase& c, std::ostream* os) {
    *os << c.name;
}

class Scan : public OutPatientTest, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(Scan, DecidesWhatBecomesOfTheLine) {
    const ScanCase& c = GetParam();
    if (c.dialogButton)
        answerCodeNotAccepted(QString::fromLatin1(c.dialogButton));
    if (c.cancelAnswer)
        messages.expect("Are you sure to cancel the request?", c.cancelAnswer);
    if (c.pick)
        support::answerPickList(modals, QString::fromLatin1(c.pick));
    if (c.message)
        messages.expect(QString::fromLatin1(c.message));
    open();
    entry().SetCurrentCell(c.row, Col::colCode);
    entry().PutTextBox();
    const QString dosageBefore = cell(c.row, Col::colDosage);
    if (*c.scanned) {
        entry().txtEntry()->selectAll();
        scan(QString::fromLatin1(c.scanned));
    } else {
        support::press(Qt::Key_Return); // the code as loaded
    }

    EXPECT_EQ(modals.shown("frmMessageBoxBarCode"), c.dialogButton ? 1 : 0);
    messages.verify();
    EXPECT_EQ(cell(c.row, Col::colScanned), c.flag);
    EXPECT_EQ(cell(c.row, Col::colFinished), c.finished);
    EXPECT_EQ(cell(c.row, Col::colCode), c.code);
    EXPECT_EQ(cell(c.row, Col::colDosage), c.dosage ? QString::fromLatin1(c.dosage) : dosageBefore);
    const QPixmap* pictures[] = {&GridPictures::imgUncheck(), &GridPictures::imgCheck(),
                                 &GridPictures::imgWrong()};
    EXPECT_TRUE(pictureIs(c.row, Col::colLine, *pictures[c.picture]));
    EXPECT_EQ(entry().Row(), c.editorRow);
    EXPECT_EQ(entry().Col(), c.editorCol);
    EXPECT_TRUE(editorFocused());
    dropWindow();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Scan,
    ::testing::Values(
        // The line's own label: confirmed, the editor on its issued quantity.
        ScanCase{"Match", 1, "4800077000015", nullptr, 0, nullptr, nullptr, "1", "1", "770001",
                 nullptr, 1, 1, 5},
        // Another item's label, and each answer of "CODE NOT ACCEPTED".
        ScanCase{"Closed", 1, "4800077000053", "Command1", 0, nullptr, nullptr, "1", "", "770001",
                 nullptr, 0, 1, 1},
        ScanCase{"Retry", 1, "4800077000053", "cmdRetry", 0, nullptr, nullptr, "0", "", "770001",
                 nullptr, 2, 1, 1},
        ScanCase{"CancelYes", 1, "4800077000053", "cmdCancel", platform::vbYes, nullptr, nullptr,
                 "1", "1", "770001", "CANCELLED", 2, 2, 1},
        // Not cancelled after all: the line waits for its label as after Retry Scan.
        ScanCase{"CancelNo", 1, "4800077000053", "cmdCancel", platform::vbNo, nullptr, nullptr, "0",
                 "", "770001", nullptr, 2, 1, 1},
        ScanCase{"Change", 1, "4800077000053", "cmdChange", 0, nullptr, nullptr, "1", "", "", "", 0,
                 1, 1},
        // A line without barcode is confirmed by its own code; its dosage is asked for next.
        ScanCase{"NoBarcode", 3, "", nullptr, 0, nullptr, nullptr, "1", "1", "770002", nullptr, 1,
                 3, 3},
        // The generic line takes the product picked for the label.
        ScanCase{"GenericResolved", 2, "4800077000039", nullptr, 0, "770003", nullptr, "1", "1",
                 "770003", nullptr, 1, 2, 5},
        // An inactive item typed on a line without barcode: the line keeps its item.
        ScanCase{"InactiveItem", 3, "770004", nullptr, 0, nullptr,
                 "The drug was set to inactive.  Please refer to pharmacy warehouse staff.", "1",
                 "1", "770002", nullptr, 1, 3, 3}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

// After Change Request the substitute must be scanned: its code typed is refused, an inactive
// item's label too, its label fills the line and brings its own barcode.
TEST_F(OutPatientTest, ChangedRequestTakesOnlyAScannedActiveSubstitute) {
    answerCodeNotAccepted("cmdChange");
    open();
    scan(kMefenamic.barcode);
    ASSERT_EQ(cell(1, Col::colCode), "");

    messages.expect("Please use the barcode!!!");
    scan(kMefenamic.code);
    EXPECT_EQ(messages.shown().last().icon, platform::vbCritical);
    EXPECT_EQ(messages.shown().last().title, "MESSAGE!");
    EXPECT_EQ(cell(1, Col::colDescription), "");

    entry().SetEditorText(QString());
    scan(kMefenamic.barcode);
    EXPECT_EQ(cell(1, Col::colCode), kMefenamic.code);
    EXPECT_EQ(cell(1, Col::colDescription), "MEFENAMIC ACID 500MG CAPSULE");
    EXPECT_EQ(cell(1, Col::colBarcode), kMefenamic.barcode);
    EXPECT_EQ(cell(1, Col::colSellPriceIn), "2.5");
    EXPECT_EQ(cell(1, Col::colRequestedItem), kAmoxicillin.code);
    EXPECT_EQ(cell(1, Col::colRequestNumber), "7700001");
    messages.verify();
    dropWindow();
}

// Cancel Request asks, marks the line and drops its amount from the total.
TEST_F(OutPatientTest, CancelRequestDropsTheLineFromTheTotal) {
    open();
    commit(1, "5");
    commit(3, "2");
    ASSERT_EQ(label(6), " 300.00");
    entry().SetCurrentCell(1, Col::colCode);

    messages.expect("Are you sure to cancel the request?", platform::vbNo);
    click("cmdCancel");
    EXPECT_EQ(cell(1, Col::colDosage), "TID");

    messages.expect("Are you sure to cancel the request?", platform::vbYes);
    click("cmdCancel");
    EXPECT_EQ(cell(1, Col::colDosage), "CANCELLED");
    for (int col : {Col::colRequested, Col::colIssued, Col::colStock, Col::colAmount})
        EXPECT_EQ(cell(1, col), "XXX") << col;
    EXPECT_EQ(cell(1, Col::colRemarks), "CANCELLED");
    EXPECT_EQ(label(6), " 250");
    EXPECT_FALSE(button("cmdCancel")->isEnabled());
    // A cancelled line is ready without a scan; the others still wait.
    EXPECT_TRUE(window->CanSaveRow(1));
    EXPECT_FALSE(window->CanSaveRow(3));
    messages.verify();
    dropWindow();
}

// The S.C. mark taken off a line whose quantity changed while it was on leaves the amount of the
// quantity shown, never the amount from before the change.
TEST_F(OutPatientTest, DiscountMarkFollowsTheIssuedQuantity) {
    open();
    commit(1, "1");
    ASSERT_EQ(cell(1, Col::colAmount), "10.00");
    auto toggle = [this] {
        entry().SetCurrentCell(1, Col::colDiscount);
        QTest::keyClick(entry().flexMSEntry(), Qt::Key_Space);
    };
    toggle();
    ASSERT_EQ(cell(1, Col::colDiscountMark), "*");
    commit(1, "3");
    EXPECT_EQ(cell(1, Col::colAmount), "30.00");
    toggle();
    EXPECT_EQ(cell(1, Col::colDiscountMark), "");
    EXPECT_EQ(cell(1, Col::colAmount), "30.00");
    EXPECT_EQ(label(6), " 30");
    dropWindow();
}

// Every way out but a save asks while nothing was saved; Exit and Esc and the close box leave
// the window cancelled, Process as CASH hands the request over and leaves without asking.
TEST_F(OutPatientTest, WaysOutAndTheirCancelledForm) {
    const QString question = "You have unsaved entry.  Do you wish to exit?";
    frmCommEntryOP::state().CancelledForm = false;
    open();
    messages.expect(question, platform::vbNo);
    click("cmdClose");
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(frmCommEntryOP::CancelledForm());
    EXPECT_EQ(messages.shown().last().icon, platform::vbQuestion);

    frmCommEntryOP::state().CancelledForm = false;
    messages.expect(question, platform::vbYes);
    support::press(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(frmCommEntryOP::CancelledForm());

    frmCommEntryOP::state().CancelledForm = false;
    open();
    messages.expect(question, platform::vbYes);
    window->close(); // the close box
    EXPECT_TRUE(frmCommEntryOP::CancelledForm());

    // Process as CASH: the assessment window gets the patient and the station.
    open();
    QString handedOver;
    modals.on("frmCashEntry", [&](QDialog&) {
        handedOver = frmCashEntry::PatientID() + "/" + frmCashEntry::RequestedStationID();
        return int(QDialog::Rejected);
    });
    const qsizetype asked = messages.shown().size();
    click("cmdCash");
    EXPECT_EQ(modals.shown("frmCashEntry"), 1);
    EXPECT_EQ(handedOver, kPatient + "/ER");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(messages.shown().size(), asked);
    EXPECT_FALSE(frmCommEntryOP::CancelledForm());
    messages.verify();
    window.reset();
}

// The door the board uses: the window opens on the row's patient and reports how it was left.
TEST_F(OutPatientTest, DoorOpensTheWindowAndReturnsCancelledForm) {
    modals.on<frmCommEntryOP>([this](frmCommEntryOP& w) {
        w.show();
        EXPECT_EQ(w.lblPatInfo(7)->text(), " " + kPatient);
        EXPECT_EQ(w.lblPatInfo(1)->text(), " EMERGENCY ROOM");
        messages.expect("You have unsaved entry.  Do you wish to exit?", platform::vbYes);
        w.cmdClose_Click();
        return w.result();
    });
    EXPECT_TRUE(door::ShowCommEntryOP(kPatient, "ER", "EMERGENCY ROOM", nullptr));
    EXPECT_EQ(modals.shown("frmCommEntryOP"), 1);
}

} // namespace
