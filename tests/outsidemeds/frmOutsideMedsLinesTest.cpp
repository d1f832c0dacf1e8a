// The outside-medicine window's lines: the item lookup and its refusals, the dosage, the
// quantity's commit with the stock and large-quantity dialogs, the price shown and clearing a
// line.

#include "OutsideMedsTest.h"
#include "support/Pesos.h"

#include "core/frmOverQty.h"
#include "core/frmOverStock.h"
#include "core/frmPriceInOut.h"
#include "platform/MsgBox.h"
#include "support/PickList.h"

using namespace outsidetest;

namespace {

const QString kNoBarcode = "Item should have a Barcode!Build barcode at inventory module.";

class LinesTest : public OutsideMedsTest {
protected:
    void SetUp() override {
        OutsideMedsTest::SetUp();
        if (HasFatalFailure())
            return;
        open();
        search(kPatient);
    }

    void enterCode(int row, const QString& text) {
        entry().SetCurrentCell(row, Col::colCode);
        typeAndEnter(text);
    }
    void enterQuantity(int row, const QString& text) {
        entry().SetCurrentCell(row, Col::colQuantity);
        typeAndEnter(text);
    }
    void answerOverStock(const QString& choice) {
        modals.on<frmOverStock>([choice](frmOverStock& d) {
            frmOverStock::setChoice(choice);
            d.close();
            return int(QDialog::Accepted);
        });
    }
    void answerOverQty(qint16 choice) {
        modals.on<frmOverQty>([choice](frmOverQty& d) {
            EXPECT_FALSE(frmOverQty::DrugName().isEmpty());
            choice == 1 ? d.imgYes_Click(0) : d.imgNo_Click(0);
            return d.result();
        });
    }
};

// A scanned barcode is its item; the line shows the item, its stock and price, and keeps its
// barcode. The cursor moves on to the description, which takes no entry.
TEST_F(LinesTest, ScannedBarcodeBecomesItsItem) {
    enterCode(1, kLagundi.barcode);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(cell(1, Col::colCode), kLagundi.code);
    EXPECT_EQ(cell(1, Col::colDescription), "LAGUNDI 600MG TABLET");
    EXPECT_EQ(cell(1, Col::colStock), "100");
    EXPECT_EQ(cell(1, Col::colPrice), "1.5");
    EXPECT_EQ(cell(1, Col::colPriceIn), "1.5");
    EXPECT_EQ(cell(1, Col::colBarcode), kLagundi.barcode);
    EXPECT_EQ(entry().Col(), Col::colDescription);
    EXPECT_FALSE(entry().EditorShown());

    // A quantity typed first (above the empty line's stock) makes the amount as soon as the item
    // comes.
    answerOverStock("1");
    enterQuantity(2, "4");
    enterCode(2, kAlbumin.code);
    EXPECT_EQ(cell(2, Col::colAmount), "200.00");
    // The total is of the lines a save records: this one once it has its dosage.
    EXPECT_EQ(label(6), " 0.00");
    entry().SetText(2, Col::colDosage, "TID");
    enterQuantity(2, "4");
    EXPECT_EQ(label(6), " 200.00");
}

struct Refusal {
    const char* name;
    QString typed;
    QString message;
    int icon;
    QString title;
    const char* line; // the line's code afterwards
};

// Codes that are not taken: the message, and on an empty line the editor keeps the text for
// another try. A regulated item the doctor may not order fills the line, code included, and the
// save refuses it.
TEST_F(LinesTest, CodesThatAreNotTaken) {
    enterCode(1, kLagundi.code);
    control<QLineEdit>("txtDocCode")->setText("9902"); // a doctor without an S2 number
    const Refusal refusals[] = {
        {"the same item again", kLagundi.barcode, "The same medicine was already requested",
         platform::vbExclamation, platform::applicationTitle(), ""},
        {"inactive", kRetired.code, "Drug was set to inactive.", platform::vbInformation, "MESSAGE",
         ""},
        {"no barcode", kSambong.code, kNoBarcode, platform::vbInformation,
         platform::applicationTitle(), ""},
        {"regulated", kMorphine.code, "regulated by PDEA.", platform::vbInformation,
         platform::applicationTitle(), kMorphine.code},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        messages.expect(r.message);
        enterCode(2, r.typed);
        ASSERT_FALSE(messages.shown().isEmpty());
        EXPECT_TRUE(messages.shown().last().prompt.contains(r.message));
        EXPECT_EQ(messages.shown().last().icon, r.icon);
        EXPECT_EQ(messages.shown().last().title, r.title);
        EXPECT_EQ(cell(2, Col::colCode), QString::fromLatin1(r.line));
        EXPECT_TRUE(editorFocused());
    }
    EXPECT_EQ(cell(2, Col::colDescription), "MORPHINE 10MG/ML AMPULE");
    // An unknown code is not taken either; the editor shows the item still on the line.
    messages.expect("Drug code not found!");
    typeAndEnter("889999");
    messages.verify();
    EXPECT_EQ(cell(2, Col::colCode), kMorphine.code);
    EXPECT_EQ(entry().EditorText(), kMorphine.code);
}

// A name goes through the drug list; an item picked there must carry a barcode, and so must the
// nothing a cancelled list gives.
TEST_F(LinesTest, NamesGoThroughTheDrugList) {
    QString answer = kSambong.code;
    QString listedWith;
    modals.on("PickListDialog", [&](QDialog& d) {
        listedWith = d.findChild<QLineEdit*>()->text();
        return support::pickFromList(d, answer);
    });
    for (const QString& pick : {QString(kSambong.code), QString()}) {
        SCOPED_TRACE(pick.toStdString());
        answer = pick;
        messages.expect(kNoBarcode);
        enterCode(1, "samb");
        EXPECT_EQ(listedWith, "SAMB");
        EXPECT_EQ(messages.shown().last().prompt, kNoBarcode);
        EXPECT_EQ(entry().EditorText(), pick);
        EXPECT_EQ(cell(1, Col::colCode), "");
    }
    answer = kInsulin.code;
    enterCode(1, "insulin");
    EXPECT_EQ(cell(1, Col::colCode), kInsulin.code);
}

// A dosage on a line without a quantity brings its daily frequency as the quantity.
TEST_F(LinesTest, DosageFillsAnEmptyQuantity) {
    keyLine(1, kLagundi.code, "TID", "");
    EXPECT_EQ(cell(1, Col::colDosage), "TID");
    EXPECT_EQ(cell(1, Col::colQuantity), "3");
    answerOverStock("1");
    enterQuantity(2, "7");
    entry().SetCurrentCell(2, Col::colDosage);
    typeAndEnter("BID");
    EXPECT_EQ(cell(2, Col::colQuantity), "7");
}

// Above the stock: "1" keeps the quantity, "X" refuses it, "2" takes a substitute, which must be
// on file, carry a barcode, be active and not stand on another line.
TEST_F(LinesTest, QuantityAboveStock) {
    enterCode(1, kInsulin.code); // 10 in stock
    answerOverStock("1");
    enterQuantity(1, "12");
    EXPECT_EQ(cell(1, Col::colQuantity), "12");

    answerOverStock("X");
    enterQuantity(1, "15");
    EXPECT_EQ(cell(1, Col::colQuantity), "12");
    EXPECT_EQ(entry().EditorText(), "15");
    EXPECT_TRUE(editorFocused());

    enterCode(2, kLagundi.code);
    answerOverStock("2");
    QString substitute;
    modals.on("PickListDialog", [&](QDialog& d) { return support::pickFromList(d, substitute); });
    const struct {
        const char* code;
        QString message;
    } refused[] = {
        {kLagundi.code, "The same medicine was already requested"},
        {kRetired.code, "Drug was set to inactive."},
        {kSambong.code, kNoBarcode},
        {"", ""},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.code);
        substitute = r.code;
        if (!r.message.isEmpty())
            messages.expect(r.message);
        enterQuantity(1, "20");
        EXPECT_EQ(cell(1, Col::colCode), kInsulin.code);
        EXPECT_EQ(cell(1, Col::colQuantity), "12");
    }
    substitute = kAlbumin.code;
    enterQuantity(1, "20");
    EXPECT_EQ(cell(1, Col::colCode), kAlbumin.code);
    EXPECT_EQ(cell(1, Col::colDescription), "ALBUMIN 25% VIAL");
    EXPECT_EQ(cell(1, Col::colStock), "500");
    EXPECT_EQ(cell(1, Col::colBarcode), kAlbumin.barcode);
    EXPECT_EQ(cell(1, Col::colQuantity), "20");
    EXPECT_EQ(cell(1, Col::colAmount), "1000.00");
}

// Quantities above 100 and amounts above 5000 ask whether the entries are right; the limits
// themselves pass.
TEST_F(LinesTest, LargeQuantitiesAndAmounts) {
    enterCode(1, kAlbumin.code); // 50.00 a unit, 500 in stock
    answerOverQty(2);
    enterQuantity(1, "100");
    EXPECT_EQ(modals.shown("frmOverQty"), 0);
    EXPECT_EQ(cell(1, Col::colAmount), "5000.00");
    enterQuantity(1, "101");
    EXPECT_EQ(modals.shown("frmOverQty"), 1);
    EXPECT_EQ(cell(1, Col::colQuantity), "100");

    folder.exec("UPDATE Inventory.tbinvent SET SellingPriceIn = 50.01, StockOnHand = 500 "
                "WHERE ItemID = ?",
                {kLagundi.code});
    enterCode(2, kLagundi.code);
    answerOverQty(1);
    enterQuantity(2, "100");
    EXPECT_EQ(modals.shown("frmOverQty"), 2);
    EXPECT_EQ(cell(2, Col::colQuantity), "100");
    EXPECT_EQ(cell(2, Col::colAmount), "5001.00");
}

// A double-click on the amount changes the line's price; a quantity the dialog cannot hold is
// refused with a word.
TEST_F(LinesTest, PriceChange) {
    keyLine(1, kLagundi.code, "TID", "4");
    modals.on<frmPriceInOut>([](frmPriceInOut&) {
        EXPECT_EQ(frmPriceInOut::ItemDesc(), "LAGUNDI 600MG TABLET");
        EXPECT_EQ(frmPriceInOut::ItemQuantity(), 4);
        EXPECT_EQ(frmPriceInOut::ItemPrice(), 1.5_php);
        frmPriceInOut::setItemPrice(2.25_php);
        frmPriceInOut::setTotalAmount(9_php);
        return int(QDialog::Accepted);
    });
    entry().SetCurrentCell(1, Col::colAmount);
    emit grid().DblClick();
    EXPECT_EQ(cell(1, Col::colPrice), "2.25");
    EXPECT_EQ(cell(1, Col::colAmount), "9.00");
    EXPECT_EQ(label(6), " 9.00");

    grid().setTextMatrix(1, Col::colQuantity, "40000");
    messages.expect("The quantity is too large to change the price.");
    emit grid().DblClick();
    EXPECT_EQ(modals.shown("frmPriceInOut"), 1);
}

TEST_F(LinesTest, CancelRequestBlanksTheLine) {
    keyLine(1, kLagundi.code, "TID", "4");
    keyLine(2, kAlbumin.code, "OD", "2");
    EXPECT_EQ(label(6), " 106.00");
    entry().SetCurrentCell(3, Col::colCode);
    click("cmdClearRow"); // a blank line: nothing to ask
    EXPECT_TRUE(messages.shown().isEmpty());

    entry().SetCurrentCell(1, Col::colRemarks);
    messages.expect("Are you sure to delete the request?", platform::vbNo);
    click("cmdClearRow");
    EXPECT_EQ(cell(1, Col::colCode), kLagundi.code);
    messages.expect("Are you sure to delete the request?", platform::vbYes);
    click("cmdClearRow");
    EXPECT_EQ(messages.shown().last().icon, platform::vbQuestion);
    EXPECT_TRUE(entry().BlankRow(1));
    EXPECT_EQ(cell(1, Col::colLine), " 1");
    EXPECT_EQ(cell(2, Col::colCode), kAlbumin.code);
    EXPECT_EQ(label(6), " 100.00");
    EXPECT_FALSE(enabled("cmdClearRow"));
}

} // namespace
