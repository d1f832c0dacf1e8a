// The manual in-patient window's lines: item and dosage lookups, the quantity's commit with the
// stock and large-quantity dialogs, the price override, clearing a line and leaving the window.

#include "frmEntryTest.h"
#include "support/Pesos.h"

#include "core/frmOverQty.h"
#include "core/frmOverStock.h"
#include "core/frmPriceInOut.h"
#include "platform/MsgBox.h"
#include "support/PickList.h"

using namespace entrytest;
using support::press;
using support::type;

namespace {

// Picks a code in a pick-list as the keyboard does: the code typed into its search box, Enter.
class EntryLinesTest : public EntryTest {
protected:
    // An open window with the first patient accepted.
    void SetUp() override {
        EntryTest::SetUp();
        open();
        search(kPatient);
    }

    // Types a code into a line's code cell and presses Enter.
    void enterCode(int row, const QString& text) {
        entry().SetCurrentCell(row, Col::colCode);
        typeAndEnter(text);
    }
    // Types a quantity into a line's quantity cell and presses Enter.
    void enterQuantity(int row, const QString& text) {
        entry().SetCurrentCell(row, Col::colQuantity);
        typeAndEnter(text);
    }

    // Answers the over-stock dialog with its keys: "1" Enter, "X" Up and Enter, "2" Down and
    // Enter.
    void answerOverStock(const QString& choice) {
        modals.on<frmOverStock>([choice](frmOverStock& d) {
            d.show();
            if (choice == "X")
                QTest::keyClick(&d, Qt::Key_Up);
            else if (choice == "2")
                QTest::keyClick(&d, Qt::Key_Down);
            QTest::keyClick(&d, Qt::Key_Return);
            return d.result();
        });
    }
    // Answers the over-quantity dialog: 1 the entries are correct, 2 they are not.
    void answerOverQty(qint16 choice) {
        modals.on<frmOverQty>([choice](frmOverQty& d) {
            if (choice == 1)
                d.imgYes_Click(0);
            else
                d.imgNo_Click(0);
            return d.result();
        });
    }
};

TEST_F(EntryLinesTest, ItemCodeLookup) {
    // A typed code of an item that carries a barcode is refused; its barcode is taken.
    messages.expect("Please use the barcode!!!");
    enterCode(1, kParacetamol.code);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().last().icon, platform::vbCritical);
    EXPECT_EQ(messages.shown().last().title, "Pharmacy");
    EXPECT_EQ(entry().EditorText(), "");
    EXPECT_EQ(cell(1, Col::colCode), "");
    EXPECT_TRUE(editorFocused());

    typeAndEnter(kParacetamol.barcode);
    EXPECT_EQ(cell(1, Col::colCode), kParacetamol.code);
    EXPECT_EQ(cell(1, Col::colDescription), "PARACETAMOL 500MG TABLET");
    EXPECT_EQ(cell(1, Col::colStock), "50");
    EXPECT_EQ(cell(1, Col::colPrice), "2.5");
    EXPECT_EQ(cell(1, Col::colPriceIn), "2.5");
    // The cursor moves on to the description, which takes no entry.
    EXPECT_EQ(entry().Col(), Col::colDescription);
    EXPECT_FALSE(editorOpen());

    // The same code in another line warns and is not taken; an empty code never warns.
    enterCode(2, kAmoxicillin.code);
    ASSERT_EQ(cell(2, Col::colCode), kAmoxicillin.code);
    messages.expect("The same medicine was already requested");
    enterCode(3, kAmoxicillin.code);
    EXPECT_EQ(messages.shown().last().icon, platform::vbExclamation);
    EXPECT_EQ(cell(3, Col::colCode), "");
    EXPECT_EQ(entry().EditorText(), kAmoxicillin.code);
    EXPECT_TRUE(editorFocused());

    // Inactive and unknown codes are not taken, with a word; on an empty line the editor keeps
    // what was typed, to be put right.
    messages.expect("Drug was set to inactive.");
    typeAndEnter(kRetired.code);
    EXPECT_EQ(messages.shown().last().title, "MESSAGE");
    EXPECT_EQ(cell(3, Col::colCode), "");
    messages.expect("Drug code not found!");
    typeAndEnter("779999");
    EXPECT_EQ(messages.shown().last().icon, platform::vbExclamation);
    EXPECT_EQ(cell(3, Col::colCode), "");
    EXPECT_EQ(entry().EditorText(), "779999");
    EXPECT_TRUE(editorFocused());

    // A name goes through the drug list.
    QString listedWith;
    modals.on("PickListDialog", [&](QDialog& d) {
        listedWith = d.findChild<QLineEdit*>()->text();
        return support::pickFromList(d, kCefuroxime.code);
    });
    typeAndEnter("cefur");
    EXPECT_EQ(listedWith, "CEFUR");
    EXPECT_EQ(cell(3, Col::colCode), kCefuroxime.code);
    EXPECT_EQ(cell(3, Col::colDescription), "CEFUROXIME 750MG VIAL");
}

// A regulated item needs a doctor with an S2 number. Typed over a line holding another item, the
// refused item fills the whole line, its code included: the line never holds one item's code with
// another's price, and the save refuses it until the doctor is right.
TEST_F(EntryLinesTest, RegulatedItemNeedsTheDoctorsS2Number) {
    keyLine(1, kAmoxicillin.code, "TID", "4");
    ASSERT_EQ(cell(1, Col::colAmount), "27.00");
    control<QLineEdit>("txtDocCode")->setText("9902");
    messages.expect("Can't process transaction.");
    enterCode(1, kMorphine.code);
    EXPECT_TRUE(messages.shown().last().prompt.contains("MORPHINE is regulated by PDEA."));
    EXPECT_TRUE(messages.shown().last().prompt.endsWith("Doctor has no S2Number."));
    EXPECT_EQ(cell(1, Col::colCode), kMorphine.code);
    EXPECT_EQ(cell(1, Col::colDescription), "MORPHINE 10MG/ML AMPULE");
    EXPECT_EQ(cell(1, Col::colAmount), "340.00");
    EXPECT_EQ(entry().EditorText(), kMorphine.code);

    messages.expect("Can't process transaction.");
    click("cmdSave");
    EXPECT_EQ(stockCardLinesOf(kPatient), 0);

    control<QLineEdit>("txtDocCode")->setText("9901");
    entry().txtEntry()->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(cell(1, Col::colCode), kMorphine.code);
    click("cmdSave");
    const db::Recordset posted = slipLines(kFirstSlip);
    ASSERT_EQ(posted.recordCount(), 1);
    EXPECT_EQ(posted.text("ItemID"), kMorphine.code);
    EXPECT_DOUBLE_EQ(posted.field("Amount").toDouble(), 340);
}

struct QuantityCase {
    const char* name;
    const Item* item;
    QString quantity;
    QString overStock; // the over-stock answer; empty: the dialog must not open
    qint16 overQty;    // the over-quantity answer; 0: the dialog must not open
    bool accepted;
    QString code;   // the line's code afterwards
    QString amount; // the line's amount afterwards
};

TEST_F(EntryLinesTest, QuantityCommit) {
    // Cefuroxime at 200.00: 25 units are exactly 5000.
    folder.exec("UPDATE Inventory.tbinvent SET SellingPriceIn = 200 WHERE ItemID = ?",
                {kCefuroxime.code});
    const QuantityCase cases[] = {
        {"equal to the stock", &kCeftriaxone, "5", "", 0, true, kCeftriaxone.code, "1050.00"},
        {"over the stock, proceed", &kCeftriaxone, "6", "1", 0, true, kCeftriaxone.code, "1260.00"},
        {"over the stock, cancel", &kCeftriaxone, "6", "X", 0, false, kCeftriaxone.code, ""},
        {"over the stock, substitute", &kCeftriaxone, "7", "2", 0, true, kCefuroxime.code,
         "1400.00"},
        {"exactly 100", &kAmoxicillin, "100", "", 0, true, kAmoxicillin.code, "675.00"},
        {"above 100, correct", &kParacetamol, "101", "1", 1, true, kParacetamol.code, "252.50"},
        {"above 100, not correct", &kAmoxicillin, "100.5", "1", 2, false, kAmoxicillin.code, ""},
        {"exactly 5000", &kCefuroxime, "25", "", 0, true, kCefuroxime.code, "5000.00"},
        {"above 5000, not correct", &kCefuroxime, "26", "", 2, false, kCefuroxime.code, ""},
    };
    support::answerPickList(modals, kCefuroxime.code);
    for (const QuantityCase& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        open();
        search(kPatient);
        const QString code = QString::fromLatin1(c.item->code);
        enterCode(1, c.item->barcode[0] ? QString::fromLatin1(c.item->barcode) : code);
        ASSERT_EQ(cell(1, Col::colCode), code);
        // With its dosage the line is complete once priced: the total counts it.
        entry().SetText(1, Col::colDosage, "TID");
        if (!c.overStock.isEmpty())
            answerOverStock(c.overStock);
        if (c.overQty)
            answerOverQty(c.overQty);
        const int stockDialogs = modals.shown("frmOverStock");
        const int qtyDialogs = modals.shown("frmOverQty");
        enterQuantity(1, c.quantity);
        EXPECT_EQ(modals.shown("frmOverStock"), stockDialogs + (c.overStock.isEmpty() ? 0 : 1));
        EXPECT_EQ(modals.shown("frmOverQty"), qtyDialogs + (c.overQty ? 1 : 0));
        EXPECT_EQ(cell(1, Col::colCode), c.code);
        EXPECT_EQ(cell(1, Col::colAmount), c.amount);
        if (c.accepted) {
            EXPECT_EQ(cell(1, Col::colQuantity), c.quantity);
            EXPECT_EQ(label(6), " " + c.amount);
            // The cursor goes on to the next line's code.
            EXPECT_EQ(entry().Row(), 2);
            EXPECT_EQ(entry().Col(), Col::colCode);
        } else {
            EXPECT_EQ(cell(1, Col::colQuantity), "");
            EXPECT_TRUE(editorFocused());
            EXPECT_EQ(entry().EditorText(), c.quantity);
        }
    }
}

// A line holds at most 32767 units (its labels and credit memo count them in 16 bits) and an
// amount below 10,000,000,000.00 (what the server stores): a quantity past either is refused as
// it is typed, before any other question, and the editor keeps it.
TEST_F(EntryLinesTest, AQuantityALineCannotHoldIsRefusedAsItIsTyped) {
    const QString tooMany = "The quantity entered is too large: a line holds at most 32767. "
                            "Please check the quantity.";
    const QString tooMuch = "The amount of the line would be 10,000,000,000.00 or more. Please "
                            "check the quantity.";
    folder.exec("UPDATE Inventory.tbinvent SET SellingPriceIn = 999999999.99 WHERE ItemID = ?",
                {kCefuroxime.code});
    const struct {
        const Item* item;
        QString typed;
        QString message;
    } cases[] = {
        {&kAmoxicillin, "32768", tooMany},
        {&kAmoxicillin, "99999", tooMany},
        {&kCefuroxime, "11", tooMuch}, // 10,999,999,999.89
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        window.reset();
        open();
        search(kPatient);
        enterCode(1, QString::fromLatin1(c.item->code));
        messages.expect(c.message, platform::vbOK, [](const platform::MessageBoxCall& call) {
            EXPECT_EQ(call.icon, platform::vbInformation);
        });
        enterQuantity(1, c.typed);
        messages.verify();
        EXPECT_EQ(modals.shown("frmOverStock"), 0);
        EXPECT_EQ(modals.shown("frmOverQty"), 0);
        EXPECT_EQ(cell(1, Col::colQuantity), "");
        EXPECT_EQ(cell(1, Col::colAmount), "");
        EXPECT_TRUE(editorFocused());
        EXPECT_EQ(entry().EditorText(), c.typed);
    }

    // What a line holds is taken: 10 units make 9,999,999,999.90, and the most units a line
    // holds, 32767 at 6.75, make 221,177.25.
    const struct {
        const Item* item;
        QString typed;
        QString amount;
    } taken[] = {{&kCefuroxime, "10", "9999999999.90"}, {&kAmoxicillin, "32767", "221177.25"}};
    for (const auto& c : taken) {
        SCOPED_TRACE(c.typed.toStdString());
        window.reset();
        open();
        search(kPatient);
        enterCode(1, QString::fromLatin1(c.item->code));
        answerOverStock("1");
        answerOverQty(1);
        enterQuantity(1, c.typed);
        EXPECT_EQ(cell(1, Col::colQuantity), c.typed);
        EXPECT_EQ(cell(1, Col::colAmount), c.amount);
    }
}

// A quantity keyed before the item counts the stock as 0 and gives no amount; the item then
// prices the line without asking again. The total counts complete lines only, those a save posts.
TEST_F(EntryLinesTest, ItemAfterTheQuantityPricesTheLine) {
    answerOverStock("1");
    enterQuantity(1, "4");
    EXPECT_EQ(modals.shown("frmOverStock"), 1);
    EXPECT_EQ(cell(1, Col::colAmount), "0.00");
    entry().SetText(1, Col::colDosage, "TID");
    enterCode(1, kAmoxicillin.code);
    EXPECT_EQ(cell(1, Col::colAmount), "27.00");
    EXPECT_EQ(label(6), " 27.00");
    entry().SetText(1, Col::colDosage, "");
    enterCode(1, kAmoxicillin.code);
    EXPECT_EQ(label(6), " 0.00");
    EXPECT_EQ(modals.shown("frmOverStock"), 1);
}

TEST_F(EntryLinesTest, DosageLookup) {
    enterCode(1, kAmoxicillin.code);
    // Right from the description reaches the dosage.
    press(Qt::Key_Right);
    EXPECT_EQ(entry().Col(), Col::colDosage);
    typeAndEnter("tid");
    EXPECT_EQ(cell(1, Col::colDosage), "TID");
    // The frequency fills an empty quantity, and the amount follows it.
    EXPECT_EQ(cell(1, Col::colQuantity), "3");
    EXPECT_EQ(cell(1, Col::colAmount), "20.25");
    EXPECT_EQ(label(6), " 20.25");
    EXPECT_EQ(entry().Col(), Col::colQuantity);
    EXPECT_EQ(entry().EditorText(), "3");
    press(Qt::Key_Return);
    EXPECT_EQ(cell(1, Col::colAmount), "20.25");

    // A quantity of 0 counts as none: the dosage's frequency replaces it, priced.
    enterQuantity(1, "0");
    ASSERT_EQ(cell(1, Col::colAmount), "0.00");
    entry().SetCurrentCell(1, Col::colDosage);
    typeAndEnter("BID");
    EXPECT_EQ(cell(1, Col::colQuantity), "2");
    EXPECT_EQ(cell(1, Col::colAmount), "13.50");
    EXPECT_EQ(label(6), " 13.50");

    // A quantity already there stays; a dosage not on file goes through the dosage list.
    support::answerPickList(modals, "Q6H");
    entry().SetCurrentCell(1, Col::colDosage);
    typeAndEnter("ZZ");
    EXPECT_EQ(modals.shown("PickListDialog"), 1);
    EXPECT_EQ(cell(1, Col::colDosage), "Q6H");
    EXPECT_EQ(cell(1, Col::colQuantity), "2");
}

TEST_F(EntryLinesTest, PriceOverrideKeepsTheItemsOwnPrice) {
    keyLine(1, kAmoxicillin.code, "TID", "4");
    ASSERT_EQ(cell(1, Col::colAmount), "27.00");
    QList<frmPriceInOut::State> given;
    platform::Money nextPrice = 8_php;
    modals.on<frmPriceInOut>([&](frmPriceInOut&) {
        given << frmPriceInOut::state();
        frmPriceInOut::setItemPrice(nextPrice);
        frmPriceInOut::setTotalAmount(nextPrice.times(frmPriceInOut::ItemQuantity()));
        return int(QDialog::Accepted);
    });
    auto doubleClickAmount = [this](int row) {
        const QRect r = grid().cellRect(row, Col::colAmount);
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, r.center());
    };
    doubleClickAmount(1);
    ASSERT_EQ(given.size(), 1);
    EXPECT_EQ(given[0].ItemDesc, "AMOXICILLIN 500MG CAPSULE");
    EXPECT_EQ(given[0].ItemQuantity, 4);
    EXPECT_EQ(given[0].ItemPrice, 6.75_php);
    EXPECT_EQ(given[0].NewItemPrice, 6.75_php);
    EXPECT_EQ(given[0].TotalAmount, 27_php);
    EXPECT_EQ(cell(1, Col::colAmount), "32.00");
    EXPECT_EQ(cell(1, Col::colPrice), "8.00");
    EXPECT_EQ(cell(1, Col::colPriceIn), "6.75");
    EXPECT_EQ(label(6), " 32.00");

    // The next override still offers the item's own price beside the one in use.
    nextPrice = 9_php;
    doubleClickAmount(1);
    ASSERT_EQ(given.size(), 2);
    EXPECT_EQ(given[1].ItemPrice, 6.75_php);
    EXPECT_EQ(given[1].NewItemPrice, 8_php);
    EXPECT_EQ(cell(1, Col::colAmount), "36.00");

    // A blank line, and a line with an item but no quantity, have nothing to change.
    doubleClickAmount(3);
    enterCode(2, kCefuroxime.code);
    doubleClickAmount(2);
    EXPECT_EQ(given.size(), 2);
}

// The price dialog shows the line's quantity, a part of a unit too, and the amount a new price
// gives it, which is the amount the line then takes.
TEST_F(EntryLinesTest, APriceChangePricesTheQuantityShown) {
    keyLine(1, kAmoxicillin.code, "TID", "2.5");
    ASSERT_EQ(cell(1, Col::colAmount), "16.88");
    QStringList shown;
    modals.on<frmPriceInOut>([&shown](frmPriceInOut& d) {
        d.show();
        const auto texts = [&d](const char* label) {
            return d.findChild<QWidget*>(label)->property("text").toString();
        };
        shown << texts("lblQuantity") << texts("txtTotalAmount");
        auto* price = d.findChild<QLineEdit*>("txtNewPrice");
        price->selectAll();
        QTest::keyClicks(price, "8");
        QTest::keyClick(price, Qt::Key_Return);
        shown << texts("txtTotalAmount");
        QTest::keyClick(d.findChild<QLineEdit*>("txtTotalAmount"), Qt::Key_Return);
        return d.result();
    });
    const QRect r = grid().cellRect(1, Col::colAmount);
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(shown.join(" | ").toStdString(), "2.5 | 16.88 | 20.00");
    EXPECT_EQ(cell(1, Col::colPrice), "8.00");
    EXPECT_EQ(cell(1, Col::colAmount), "20.00");
    EXPECT_EQ(label(6), " 20.00");
}

TEST_F(EntryLinesTest, ClearRowEmptiesTheLineAfterAsking) {
    keyLine(1, kAmoxicillin.code, "TID", "4");
    keyLine(2, kCefuroxime.code, "OD", "1");
    ASSERT_EQ(label(6), " 207.00");
    entry().SetCurrentCell(1, Col::colQuantity);
    ASSERT_TRUE(enabled("cmdClearRow"));

    messages.expect("Are you sure to delete the request?", platform::vbNo);
    click("cmdClearRow");
    EXPECT_EQ(cell(1, Col::colCode), kAmoxicillin.code);

    messages.expect("Are you sure to delete the request?", platform::vbYes);
    click("cmdClearRow");
    EXPECT_EQ(messages.shown().last().icon, platform::vbQuestion);
    for (int col = Col::colCode; col <= Col::colLot; ++col)
        EXPECT_EQ(cell(1, col), "") << col;
    EXPECT_EQ(cell(1, Col::colLine), " 1");
    EXPECT_EQ(label(6), " 180.00");
    EXPECT_FALSE(enabled("cmdClearRow"));
    EXPECT_FALSE(editorOpen());
    // Line 2 is still complete.
    EXPECT_TRUE(enabled("cmdSave"));
}

TEST_F(EntryLinesTest, LeavingWithUnsavedLinesAsks) {
    keyLine(1, kAmoxicillin.code, "TID", "4");
    messages.expect("You have unsaved entry.  Do you wish to exit?", platform::vbNo);
    click("cmdClose");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(messages.shown().last().icon, platform::vbInformation);

    messages.expect("You have unsaved entry.  Do you wish to exit?", platform::vbYes);
    press(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(EntryLinesTest, LeavingWithoutCompleteLinesDoesNotAsk) {
    enterCode(1, kAmoxicillin.code);
    click("cmdClose");
    EXPECT_FALSE(window->isVisible());
}

} // namespace
