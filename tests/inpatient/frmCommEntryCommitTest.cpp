// The commit of the issued quantity: reaching it with the keyboard, the stock and
// large-quantity checks with their dialogs, the substitution, and the character filter.

#include "frmCommEntryTest.h"
#include "support/Pesos.h"

#include "suite/PickListDialog.h"
#include "support/PickList.h"

using namespace commentrytest;
using support::press;
using support::type;

namespace {

TEST_F(CommEntryTest, KeyboardReachesTheIssuedQuantityAndCommits) {
    open(kPatient, "ICU");
    // Code, description (no editor), dosage, issued.
    press(Qt::Key_End);
    EXPECT_EQ(entry().Col(), Col::colDescription);
    press(Qt::Key_End);
    EXPECT_EQ(entry().Col(), Col::colDosage);
    press(Qt::Key_End);
    EXPECT_EQ(entry().Col(), Col::colIssued);
    ASSERT_TRUE(editorFocused());
    EXPECT_EQ(entry().EditorText(), "0");
    EXPECT_TRUE(entry().UpDown()->isVisible());

    type("4");
    press(Qt::Key_Return);
    EXPECT_EQ(cell(1, Col::colIssued), "4");
    EXPECT_EQ(cell(1, Col::colAmount), "10.00");
    EXPECT_EQ(label(6), " 10.00");
    // On to the next line's code.
    EXPECT_EQ(entry().Row(), 2);
    EXPECT_EQ(entry().Col(), Col::colCode);
    EXPECT_TRUE(editorFocused());

    // The spinner steps the typed quantity before it is committed.
    entry().SetCurrentCell(2, Col::colIssued);
    type("2");
    QTest::mouseClick(entry().UpDown()->upButton(), Qt::LeftButton);
    EXPECT_EQ(entry().EditorText(), "3");
    press(Qt::Key_Return);
    EXPECT_EQ(cell(2, Col::colIssued), "3");
    EXPECT_EQ(cell(2, Col::colAmount), "630.00");
    EXPECT_EQ(label(6), " 640.00");
}

// Digits and one decimal point, at most five characters: letters and a second point are dropped.
TEST_F(CommEntryTest, IssuedQuantityTakesANumberOnly) {
    open(kPatient, "ICU");
    entry().SetCurrentCell(4, Col::colIssued);
    type("1a2.5.3x9");
    EXPECT_EQ(entry().EditorText(), "12.53");
    press(Qt::Key_Return);
    EXPECT_EQ(cell(4, Col::colIssued), "12.53");
    EXPECT_EQ(cell(4, Col::colAmount), "626.50");

    // A quantity that reads as no number is 0: no dialog, and the line is not complete.
    entry().SetCurrentCell(1, Col::colIssued);
    type(".");
    press(Qt::Key_Return);
    EXPECT_EQ(cell(1, Col::colIssued), ".");
    EXPECT_EQ(cell(1, Col::colAmount), ".00");
    EXPECT_EQ(modals.shown("frmOverStock") + modals.shown("frmOverQty"), 0);
}

// A line holds at most 32767 units and an amount below 10,000,000,000.00: past either the issued
// quantity is refused as it is typed, before any other question, and the editor keeps it.
TEST_F(CommEntryTest, AQuantityALineCannotHoldIsRefusedAsItIsTyped) {
    folder.exec("UPDATE Inventory.tbinvent SET SellingPriceIn = 999999999.99 WHERE ItemID = ?",
                {kSalbutamol.code});
    const int salbutamol = 4; // 12.53 units at 50.00 in the test above
    const struct {
        int row;
        QString typed;
        QString message;
    } cases[] = {
        {1, "99999",
         "The quantity entered is too large: a line holds at most 32767. Please check the "
         "quantity."},
        {salbutamol, "11",
         "The amount of the line would be 10,000,000,000.00 or more. Please check the quantity."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        window.reset();
        open(kPatient, "ICU");
        ASSERT_EQ(cell(salbutamol, Col::colCode), kSalbutamol.code);
        const QString issued = cell(c.row, Col::colIssued);
        const QString amount = cell(c.row, Col::colAmount);
        messages.expect(c.message, platform::vbOK, [](const platform::MessageBoxCall& call) {
            EXPECT_EQ(call.icon, platform::vbInformation);
        });
        commit(c.row, c.typed);
        messages.verify();
        EXPECT_EQ(modals.shown("frmOverStock") + modals.shown("frmOverQty"), 0);
        EXPECT_EQ(cell(c.row, Col::colIssued), issued);
        EXPECT_EQ(cell(c.row, Col::colAmount), amount);
        EXPECT_TRUE(editorFocused());
        EXPECT_EQ(entry().EditorText(), c.typed);
    }
    // 10 units of 999,999,999.99 are within it.
    window.reset();
    open(kPatient, "ICU");
    modals.on<frmOverQty>([](frmOverQty& d) {
        d.imgYes_Click(0);
        return d.result();
    });
    commit(salbutamol, "10");
    EXPECT_EQ(cell(salbutamol, Col::colAmount), "9999999999.90");
}

struct CommitCase {
    const char* name;
    int row;
    const char* typed;
    const char* overStock; // the button taken in frmOverStock; nullptr: not expected
    const char* pick;      // the code picked in the drug list; "" dismisses it
    int overQty;           // the answer in frmOverQty (1 or 2); 0: not expected
    bool accepted;
    const char* amount; // the amount afterwards
    const char* code;   // the line's code afterwards
};

void PrintTo(const CommitCase& c, std::ostream* os) {
    *os << c.name;
}

class CommEntryCommit : public CommEntryTest, public ::testing::WithParamInterface<CommitCase> {
protected:
    void SetUp() override {
        CommEntryTest::SetUp();
        const CommitCase& c = GetParam();
        modals.on<frmOverStock>([c](frmOverStock& d) {
            d.show();
            const QString button = QString::fromLatin1(c.overStock ? c.overStock : "X");
            if (button == "1")
                d.imgProceed_Click(0);
            else if (button == "2")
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
    }
};

TEST_P(CommEntryCommit, ChecksStockAndLargeQuantities) {
    const CommitCase& c = GetParam();
    open(kPatient, "ICU");
    const QString before = cell(c.row, Col::colIssued);
    commit(c.row, QString::fromLatin1(c.typed));

    EXPECT_EQ(modals.shown("frmOverStock"), c.overStock ? 1 : 0);
    EXPECT_EQ(modals.shown("PickListDialog"), c.pick ? 1 : 0);
    EXPECT_EQ(modals.shown("frmOverQty"), c.overQty ? 1 : 0);
    EXPECT_EQ(cell(c.row, Col::colAmount), c.amount);
    EXPECT_EQ(cell(c.row, Col::colCode), c.code);
    if (c.accepted) {
        EXPECT_EQ(cell(c.row, Col::colIssued), c.typed);
        EXPECT_EQ(entry().Row(), c.row + 1);
        EXPECT_EQ(entry().Col(), Col::colCode);
    } else {
        // Nothing stored; the editor stays over the cell with the typed text.
        EXPECT_EQ(cell(c.row, Col::colIssued), before);
        EXPECT_EQ(entry().Row(), c.row);
        EXPECT_EQ(entry().Col(), Col::colIssued);
        EXPECT_TRUE(editorOpen());
        EXPECT_EQ(entry().EditorText(), c.typed);
    }
}

// Line 1 paracetamol (stock 50 at 2.50), line 2 ceftriaxone (stock 5 at 210.00), line 4
// salbutamol (stock 500 at 50.00).
const CommitCase kCommits[] = {
    {"WithinStock", 1, "4", nullptr, nullptr, 0, true, "10.00", "880001"},
    {"EqualToStock", 2, "5", nullptr, nullptr, 0, true, "1050.00", "880002"},
    {"AboveStockProceed", 2, "6", "1", nullptr, 0, true, "1260.00", "880002"},
    {"AboveStockCancelled", 2, "6", "X", nullptr, 0, false, "0.00", "880002"},
    {"Substituted", 2, "6", "2", "880005", 0, true, "1080.00", "880005"},
    {"SubstituteListDismissed", 2, "6", "2", "", 0, false, "0.00", "880002"},
    {"HundredMakingFiveThousand", 4, "100", nullptr, nullptr, 0, true, "5000.00", "880003"},
    {"AboveHundredKept", 4, "101", nullptr, nullptr, 1, true, "5050.00", "880003"},
    {"AboveHundredRefused", 4, "101", nullptr, nullptr, 2, false, "0.00", "880003"},
    {"AmountAboveFiveThousand", 2, "24", "1", nullptr, 1, true, "5040.00", "880002"},
    {"AmountAboveFiveThousandRefused", 2, "24", "1", nullptr, 2, false, "0.00", "880002"},
};

INSTANTIATE_TEST_SUITE_P(Commits, CommEntryCommit, ::testing::ValuesIn(kCommits),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

// The substitute replaces everything that describes the item, so that its label scans and its
// price is charged, and its scan is awaited; the request stays the line's.
TEST_F(CommEntryTest, SubstituteBecomesTheLinesItem) {
    modals.on<frmOverStock>([](frmOverStock& d) {
        d.show();
        d.imgFind_Click(0);
        return d.result();
    });
    support::answerPickList(modals, kCefuroxime.code);
    open(kPatient, "ICU");
    confirm(3);
    // The generic request (no stock of its own) takes a product of the generic.
    commit(3, "2");
    EXPECT_EQ(cell(3, Col::colCode), "880006");
    EXPECT_EQ(cell(3, Col::colDescription), "CEFUROXIME 750MG VIAL");
    EXPECT_EQ(cell(3, Col::colStock), "30");
    EXPECT_EQ(cell(3, Col::colSellPriceIn), "185");
    EXPECT_EQ(cell(3, Col::colChargedPrice), "185");
    EXPECT_EQ(cell(3, Col::colSellPriceOut), "200");
    EXPECT_EQ(cell(3, Col::colBarcode), "4800088000067");
    EXPECT_EQ(cell(3, Col::colAmount), "370.00");
    EXPECT_EQ(cell(3, Col::colGenericPending), "");
    EXPECT_EQ(cell(3, Col::colLine), "3");
    // What the station asked for stays.
    EXPECT_EQ(cell(3, Col::colRequestedItem), "88001");
    EXPECT_EQ(cell(3, Col::colRequestNumber), "9900004");
    EXPECT_EQ(cell(3, Col::colGenericName), "CEFUROXIME");
    // Nobody has scanned the substitute yet: the line waits for its label.
    EXPECT_EQ(cell(3, Col::colScanned), "");
    EXPECT_EQ(cell(3, Col::colFinished), "");
    EXPECT_TRUE(pictureIs(3, Col::colLine, GridPictures::imgUncheck()));
    EXPECT_FALSE(window->CanSaveRow(3));
}

// A substitute whose quantity is then refused as too large is the line's item all the same: the
// line is priced at the substitute's price for the quantity it shows.
TEST_F(CommEntryTest, SubstituteOfARefusedQuantityIsPricedInItsLine) {
    open(kPatient, "ICU");
    commit(2, "5");
    ASSERT_EQ(cell(2, Col::colAmount), "1050.00");
    modals.on<frmOverStock>([](frmOverStock& d) {
        d.show();
        d.imgFind_Click(0);
        return d.result();
    });
    modals.on<frmOverQty>([](frmOverQty& d) {
        d.show();
        d.imgNo_Click(0);
        return d.result();
    });
    support::answerPickList(modals, kOtherCeftriaxone.code);
    commit(2, "30"); // 5,400.00 of the substitute: refused
    EXPECT_EQ(cell(2, Col::colCode), kOtherCeftriaxone.code);
    EXPECT_EQ(cell(2, Col::colIssued), "5");
    EXPECT_EQ(cell(2, Col::colAmount), "900.00");
}

// Over-stock cancelled spares the large-quantity question of that commit only.
TEST_F(CommEntryTest, OverStockCancelSparesOnlyItsOwnCommit) {
    modals.on<frmOverStock>([](frmOverStock& d) {
        d.show();
        d.imgCancel_Click(0);
        return d.result();
    });
    modals.on<frmOverQty>([](frmOverQty& d) {
        d.show();
        d.imgYes_Click(0);
        return d.result();
    });
    open(kPatient, "ICU");
    commit(2, "30");
    EXPECT_EQ(modals.shown("frmOverStock"), 1);
    EXPECT_EQ(modals.shown("frmOverQty"), 0);
    commit(4, "120");
    EXPECT_EQ(modals.shown("frmOverStock"), 1);
    EXPECT_EQ(modals.shown("frmOverQty"), 1);
    EXPECT_EQ(frmOverQty::DrugName(), "SALBUTAMOL 2.5MG NEBULE");
    EXPECT_EQ(frmOverQty::Quantity(), 120);
    EXPECT_EQ(frmOverQty::UnitPrice(), 50_php);
    EXPECT_EQ(cell(4, Col::colAmount), "6000.00");
}

} // namespace
