// The assessment's lines: the item lookup and its refusals, the quantity against the stock, the
// type A discount, the price change, cancelling a line, a request longer than the grid, leaving.

#include "CashEntryTest.h"
#include "support/CutText.h"
#include "support/Pesos.h"

#include "support/PickList.h"
#include "support/Screenshot.h"

using namespace cashtest;

namespace {

class CashEntryLinesTest : public CashEntryTest {
protected:
    void SetUp() override {
        CashEntryTest::SetUp();
        if (!HasFatalFailure())
            open();
    }

    // Ticks the discount, chooses a rate and applies it.
    void applyRate(const QString& rate) {
        auto* box = control<QCheckBox>("chkTypeA");
        if (!box->isChecked())
            box->click();
        auto* rates = control<QComboBox>("cmbA");
        rates->setCurrentIndex(rates->findText(rate));
        ASSERT_EQ(rates->currentText(), rate);
        click("cmdApplyA");
    }
};

struct Refusal {
    const char* name;
    QString typed;
    QString message;
    int icon;
    QString title;
    bool emptied; // the editor is emptied
};

// A refused lookup keeps the line and the editor; only the inactive item empties the editor.
TEST_F(CashEntryLinesTest, RefusedLookupsKeepTheLine) {
    keyLine(1, kAmoxicillin.code, "3");
    const QString app = platform::applicationTitle();
    const Refusal refusals[] = {
        {"duplicate", kAmoxicillin.code, "The same item was already requested",
         platform::vbExclamation, app, false},
        {"unknown", "669999", "Item code not found.", platform::vbInformation, app, false},
        {"inactive", kRetired.code, "RANITIDINE 150MG TABLET was set to inactive.",
         platform::vbInformation, "MESSAGE", true},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        messages.expect(r.message);
        enter(2, colCode, r.typed);
        ASSERT_FALSE(messages.shown().isEmpty());
        EXPECT_EQ(messages.shown().last().prompt, r.message);
        EXPECT_EQ(messages.shown().last().icon, r.icon);
        EXPECT_EQ(messages.shown().last().title, r.title);
        EXPECT_TRUE(entry().BlankRow(2));
        EXPECT_TRUE(editorFocused());
        EXPECT_EQ(entry().EditorText(), r.emptied ? QString() : r.typed);
    }

    // "..." on an empty code opens the drug list with no search; no pick changes nothing.
    int listed = 0;
    support::answerPickList(modals, "", &listed);
    entry().SetCurrentCell(2, colCode);
    entry().SetEditorText("");
    click("cmdEntry");
    EXPECT_EQ(modals.shown("PickListDialog"), 1);
    EXPECT_GT(listed, 0);
    EXPECT_TRUE(entry().BlankRow(2));

    // A name opens the list at that name; the item picked is taken.
    support::answerPickList(modals, kCefuroxime.code);
    enter(2, colCode, "cefu");
    EXPECT_EQ(cell(2, colCode), kCefuroxime.code);
    EXPECT_EQ(cell(2, colDescription), kCefuroxime.text());
    EXPECT_EQ(cell(2, colUnitPrice), "200.00");
    EXPECT_EQ(cell(2, colStock), "100");
}

// A code refused over a line's item leaves the editor showing that item, as the line holds it; a
// code typed over it and not entered is entered by Save first, and the line saved with that item.
TEST_F(CashEntryLinesTest, ACodeTypedOverALineIsWhatTheSaveTakes) {
    keyLine(1, kAmoxicillin.code, "3");
    messages.expect("Item code not found.");
    enter(1, colCode, "669999");
    messages.verify();
    EXPECT_EQ(cell(1, colCode), kAmoxicillin.code);
    EXPECT_EQ(entry().EditorText(), kAmoxicillin.code);

    entry().txtEntry()->selectAll();
    support::type(kVitaminC.code);
    click("cmdSave");
    db::Recordset lines = assessed("PH1234");
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(lines.text("ItemID"), kVitaminC.code);
}

// The editor shows its cell's text as the cell holds it, letter case included (it showed the
// description in capitals).
TEST_F(CashEntryLinesTest, TheEditorShowsItsCellAsItStands) {
    const Item oseltamivir{"660090", "OSELTAMIVIR", "75mg capsule", "", 50, 100, 108.56};
    addItem(oseltamivir);
    enter(1, colCode, oseltamivir.code);
    // The cursor goes on to the description, whose editor shows it unchanged.
    EXPECT_EQ(cell(1, colDescription), "OSELTAMIVIR 75mg capsule");
    EXPECT_EQ(entry().Col(), colDescription);
    EXPECT_TRUE(entry().EditorShown());
    EXPECT_EQ(entry().EditorText(), "OSELTAMIVIR 75mg capsule");
    support::keepPicture(*window, "frmCashEntry-description", "cash");
    // Moving on leaves the description as it was.
    support::press(Qt::Key_End);
    EXPECT_EQ(entry().Col(), colQuantity);
    EXPECT_EQ(cell(1, colDescription), "OSELTAMIVIR 75mg capsule");
}

// A regulated item without the doctor's details: the message, the line filled, the editor open.
TEST_F(CashEntryLinesTest, RegulatedItemNeedsTheDoctor) {
    messages.expect("Please provide doctor details...");
    enter(1, colCode, kMorphine.code);
    EXPECT_TRUE(messages.shown().last().prompt.startsWith("Can't process transaction."));
    EXPECT_EQ(cell(1, colDescription), kMorphine.text());
    EXPECT_TRUE(editorFocused());
    EXPECT_EQ(entry().Col(), colCode);

    // The outside doctor's S2 number lets it pass.
    typeDoctor("225");
    EXPECT_FALSE(control("frameS2")->isHidden());
    control<QLineEdit>("txtS2")->setText("S2-12345");
    // Its caption stands by the box, not at the other end of the window.
    support::keepPicture(*window, "frmCashEntry-S2", "cash");
    EXPECT_EQ(support::captionsApart(*window), QStringList());
    keyLine(1, kMorphine.code, "1");
    EXPECT_EQ(cell(1, colAmount), "86.00");

    // The number is the outside doctor's: a doctor named in free text instead takes it away.
    QLineEdit* doctor = control<QLineEdit>("txtDoctorID");
    doctor->clear();
    doctor->setFocus();
    QTest::keyClick(doctor, Qt::Key_Return);
    EXPECT_TRUE(control("txtDoctor")->isEnabled());
    EXPECT_TRUE(control("frameS2")->isHidden());
    EXPECT_EQ(text("txtS2"), "");
}

struct StockCase {
    const char* name;
    QString choice;
    QString pick;         // the drug list's answer to "find a substitute"
    bool committed;       // the quantity went into the cell
    const char* lineItem; // the line's item afterwards
};

TEST_F(CashEntryLinesTest, QuantityAboveTheStockIsQuestioned) {
    const StockCase cases[] = {
        {"cancelled", "X", "", false, kCeftriaxone.code},
        {"proceeded", "1", "", true, kCeftriaxone.code},
        {"no substitute picked", "2", "", false, kCeftriaxone.code},
        {"substitute taken", "2", kCefuroxime.code, true, kCefuroxime.code},
    };
    for (const StockCase& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        open();
        answerOverStock(c.choice);
        support::answerPickList(modals, c.pick);
        const int asked = modals.shown("frmOverStock");
        enter(1, colCode, kCeftriaxone.code);
        enter(1, colQuantity, "6");
        EXPECT_EQ(modals.shown("frmOverStock"), asked + 1);
        EXPECT_EQ(cell(1, colCode), c.lineItem);
        EXPECT_EQ(cell(1, colQuantity), c.committed ? "6" : "");
        if (c.committed)
            EXPECT_EQ(cell(1, colAmount), c.pick.isEmpty() ? "1500.00" : "1200.00");
        else
            EXPECT_TRUE(editorFocused());
    }
}

// A line holds at most 32767 units: more is refused as it is typed, before the stock question;
// 32767 itself is taken.
TEST_F(CashEntryLinesTest, AQuantityALineCannotHoldIsRefused) {
    enter(1, colCode, kCeftriaxone.code);
    for (const QString typed : {"32768", "99999"}) {
        SCOPED_TRACE(typed.toStdString());
        messages.expect("The quantity entered is too large: a line holds at most 32767. Please "
                        "check the quantity.");
        enter(1, colQuantity, typed);
        messages.verify();
        EXPECT_EQ(modals.shown("frmOverStock"), 0);
        EXPECT_EQ(cell(1, colQuantity), "");
        EXPECT_EQ(cell(1, colAmount), "");
        EXPECT_TRUE(editorFocused());
        EXPECT_EQ(entry().EditorText(), typed);
    }
    answerOverStock("1");
    enter(1, colQuantity, "32767");
    EXPECT_EQ(modals.shown("frmOverStock"), 1);
    EXPECT_EQ(cell(1, colQuantity), "32767");
    EXPECT_EQ(cell(1, colAmount), "8191750.00"); // 32767 at 250.00
}

// The worked example: 3 at 10.10 commits to 30.30; a rate of 10 recomputes 30.5, discounts 3.25
// (3.05 raised) and leaves 27.25; applying again gives the same; clearing restores 30.30.
TEST_F(CashEntryLinesTest, TypeADiscount) {
    keyLine(1, kAmoxicillin.code, "3");
    EXPECT_EQ(cell(1, colAmount), "30.30");
    EXPECT_FALSE(enabled("TypeA"));
    EXPECT_EQ(control<QComboBox>("cmbA")->itemText(0), "5%");
    for (int round = 0; round < 2; ++round) {
        applyRate("10%");
        EXPECT_EQ(cell(1, colAmount), "27.25");
        EXPECT_EQ(cell(1, colDiscount), "3.25");
        EXPECT_EQ(cell(1, colDiscountMark), "*");
        EXPECT_EQ(text("lblTotal"), "27.25");
        EXPECT_EQ(text("lblDiscount"), "3.25");
    }
    control<QCheckBox>("chkTypeA")->click();
    EXPECT_EQ(cell(1, colAmount), "30.30");
    EXPECT_EQ(cell(1, colDiscount), "");
    EXPECT_EQ(cell(1, colDiscountMark), "");
    EXPECT_EQ(text("lblDiscount"), "0.00");
    EXPECT_EQ(control<QComboBox>("cmbA")->currentIndex(), 0);
    EXPECT_FALSE(enabled("TypeA"));
}

// The editor left open over the amount after the quantity shows what the discount made of the
// amount; Enter in it keeps the discounted amount, and the assessment stores what the total says.
TEST_F(CashEntryLinesTest, AnOpenEditorFollowsTheDiscountedAmount) {
    keyLine(1, kAmoxicillin.code, "3");
    ASSERT_TRUE(entry().EditorShown());
    ASSERT_EQ(entry().Col(), colAmount);
    EXPECT_EQ(entry().EditorText(), "30.30");
    applyRate("10%");
    EXPECT_EQ(entry().EditorText(), "27.25");
    entry().txtEntry()->setFocus();
    support::press(Qt::Key_Return);
    EXPECT_EQ(cell(1, colAmount), "27.25");
    EXPECT_EQ(text("lblTotal"), "27.25");
    control<QCheckBox>("chkTypeA")->click();
    EXPECT_EQ(cell(1, colAmount), "30.30");
}

// Rates count in whole percent, and the rounding works in cents: 7 % of 100.00 is 7.00.
TEST_F(CashEntryLinesTest, DiscountRatesAndCents) {
    for (double rate : {7.0, 12.5})
        folder.addRow("Inventory.tbPharmaDiscounts", {{"Discount", rate}, {"TypeA", 1}});
    window.reset();
    open();
    const struct {
        const char* rate;
        const char* discount;
        const char* net;
    } cases[] = {{"7%", "7.00", "93.00"}, {"12.5%", "12.00", "88.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        keyLine(1, kCefuroxime.code, "0.5");
        ASSERT_EQ(cell(1, colAmount), "100.00");
        applyRate(c.rate);
        EXPECT_EQ(cell(1, colDiscount), c.discount);
        EXPECT_EQ(cell(1, colAmount), c.net);
        control<QCheckBox>("chkTypeA")->click();
    }
}

// The dialog counts whole units (2 for 2.5); the line is charged 2.5 at the new price.
TEST_F(CashEntryLinesTest, PriceChange) {
    setSwitch("14", false);
    keyLine(1, kAmoxicillin.code, "2.5");
    EXPECT_EQ(cell(1, colAmount), "25.25");
    qint16 shownQuantity = -1;
    platform::Money shownActual;
    modals.on<frmPriceInOut>([&](frmPriceInOut&) {
        shownQuantity = frmPriceInOut::ItemQuantity();
        shownActual = frmPriceInOut::ItemPrice();
        frmPriceInOut::setItemPrice(12_php);
        frmPriceInOut::setTotalAmount(24_php);
        return int(QDialog::Accepted);
    });
    // Only the unit price opens it.
    entry().SetCurrentCell(1, colQuantity);
    emit grid().DblClick();
    EXPECT_EQ(modals.shown("frmPriceInOut"), 0);
    entry().SetCurrentCell(1, colUnitPrice);
    emit grid().DblClick();
    EXPECT_EQ(shownQuantity, 2);
    EXPECT_EQ(shownActual, 10.10_php);
    EXPECT_EQ(cell(1, colAmount), "30.00");
    EXPECT_EQ(cell(1, colUnitPrice), "12.00");
    EXPECT_EQ(cell(1, colSellingPrice), "10.1");
    EXPECT_EQ(text("lblTotal"), "30.00");

    // A quantity committed afterwards keeps the new price; the discount prices from the list.
    enter(1, colQuantity, "3");
    EXPECT_EQ(cell(1, colAmount), "36.00");
    applyRate("10%");
    EXPECT_EQ(cell(1, colAmount), "27.25");
}

// Cancelling line 1 of a full grid moves every line up one row.
TEST_F(CashEntryLinesTest, CancellingALineMovesTheRestUp) {
    for (int row = 1; row <= 30; ++row) {
        grid().setTextMatrix(row, colCode, QString::number(700000 + row));
        grid().setTextMatrix(row, colQuantity, "1");
        grid().setTextMatrix(row, colAmount, "2.00");
        grid().setTextMatrix(row, colRequestNumber, QString::number(row));
    }
    // The button follows the line the cursor enters.
    entry().SetCurrentCell(2, colCode);
    entry().SetCurrentCell(1, colCode);
    messages.expect("Are you sure to delete the request?", platform::vbNo);
    click("cmdClearRow");
    EXPECT_EQ(cell(1, colCode), "700001");
    messages.expect("Are you sure to delete the request?", platform::vbYes);
    click("cmdClearRow");
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown().last().icon, platform::vbQuestion);
    for (int row = 1; row <= 29; ++row) {
        EXPECT_EQ(cell(row, colCode), QString::number(700001 + row));
        EXPECT_EQ(cell(row, colRequestNumber), QString::number(row + 1));
        EXPECT_EQ(cell(row, colLine), " " + QString::number(row));
    }
    EXPECT_TRUE(entry().BlankRow(30));
    EXPECT_EQ(text("lblTotal"), "58.00");
    EXPECT_FALSE(enabled("cmdClearRow"));
}

// A request longer than the grid fills its 30 lines and says how many stay pending.
TEST_F(CashEntryLinesTest, LongRequestLoadsThirtyLines) {
    for (int n = 1; n <= 32; ++n) {
        const QString code = QString::number(670000 + n);
        folder.addItem({.id = code, .name = "ITEM " + code, .stock = 10, .priceOut = 2});
        addRequest(6600000 + n, code, 1); // requested in this order
    }
    window.reset();
    messages.expect("the first 30 requested items are listed. The other 2 stay pending");
    openFor(kOutPatient, "OPD");
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(cell(30, colCode), "670030");
    EXPECT_EQ(text("lblTotal"), " 60");
    click("cmdSave");
    EXPECT_EQ(assessed("PH1234").recordCount(), 30);
    EXPECT_EQ(requestStatus(6600031), "P/");
    EXPECT_EQ(requestStatus(6600030), "X/PH1234");
}

// Leaving asks only when a line could be saved; No keeps the window.
TEST_F(CashEntryLinesTest, LeavingWithUnsavedLines) {
    enter(1, colCode, kAmoxicillin.code);
    window->close();
    EXPECT_FALSE(window->isVisible());
    window.reset();
    open();
    keyLine(1, kAmoxicillin.code, "2");
    messages.expect("You have unsaved entry.  Do you wish to exit?", platform::vbNo);
    support::press(Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(messages.shown().last().icon & 0x70, platform::vbInformation);
    messages.expect("You have unsaved entry.  Do you wish to exit?", platform::vbYes);
    click("cmdClose");
    EXPECT_FALSE(window->isVisible());
}

} // namespace
