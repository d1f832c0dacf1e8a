/*
 * Tests the in-patient price change dialog through its widgets. The fixture seeds the dialog's
 * static item fields before each test. Each test then builds and shows a fresh dialog and drives
 * the new-price box by keys or by the Proceed image. Afterwards it reads back the labels, the
 * total box and the static price and total. Message boxes are queued beforehand through `messages`
 * and checked with `verify`, so a refused price must raise the queued prompt. A refused price
 * leaves the static price at the actual price and the total at its seeded value.
 */
#include "CoreDialogTest.h"
#include "support/Pesos.h"

#include "core/frmPriceInOut.h"
#include "platform/MsgBox.h"

#include <QLineEdit>

namespace {

using coretest::CoreDialogTest;
using platform::MessageBoxCall;

// The prompts the dialog is expected to show, compared word for word with the call's prompt in
// expectMessage.
const QString kValid = "Please enter valid amount.";
const QString kGreater = "New price must be greater than actual price. click ok to continue.";
// The bound applies to the price typed and also to that price times the line's quantity, each
// refused at 10,000,000,000.00 or more.
const QString kTooLarge =
    "The amount is too large. Please enter an amount below 10,000,000,000.00.";
const QString kLineTooLarge = "The amount of the line would be 10,000,000,000.00 or more. Please "
                              "enter a smaller amount.";

class frmPriceInOutTest : public CoreDialogTest {
protected:
    // Seeds the static fields the dialog reads when it is built: actual price 5.50, proposed price
    // 6.00, quantity 3 and total 18.00, which is the proposed price times the quantity.
    void SetUp() override {
        CoreDialogTest::SetUp();
        frmPriceInOut::setItemDesc("CEFUROXIME 750MG VIAL");
        frmPriceInOut::setItemQuantity(3);
        frmPriceInOut::setItemPrice(5.5_php);
        frmPriceInOut::setNewItemPrice(6_php);
        frmPriceInOut::setTotalAmount(18_php);
    }

    static QLineEdit* newPrice(frmPriceInOut& dlg) { return child<QLineEdit>(dlg, "txtNewPrice"); }
    static QLineEdit* total(frmPriceInOut& dlg) { return child<QLineEdit>(dlg, "txtTotalAmount"); }

    // Selecting all first makes the typed text replace the box's contents rather than insert at
    // the cursor.
    static void retype(frmPriceInOut& dlg, const QString& text) {
        newPrice(dlg)->selectAll();
        QTest::keyClicks(newPrice(dlg), text);
    }
    // Queues one expected message box answered with OK, and checks it is an information box titled
    // Message with this prompt; tests call messages.verify after the action that should raise it.
    void expectMessage(const QString& text) {
        messages.expect(text, platform::vbOK, [text](const MessageBoxCall& call) {
            EXPECT_EQ(call.prompt, text);
            EXPECT_EQ(call.icon, platform::vbInformation);
            EXPECT_EQ(call.title, "Message");
        });
    }
};

TEST_F(frmPriceInOutTest, ShowsTheLineAndProposesTheChargedPrice) {
    frmPriceInOut dlg;
    showActive(dlg);
    EXPECT_EQ(child<QLabel>(dlg, "lblCaption")->text(), "Change In-Patient Price");
    EXPECT_EQ(child<QLabel>(dlg, "lblDesc")->text(), "CEFUROXIME 750MG VIAL");
    EXPECT_EQ(child<QLabel>(dlg, "lblOldPrice")->text(), "5.50");
    EXPECT_EQ(child<QLabel>(dlg, "lblQuantity")->text(), "3");
    EXPECT_EQ(newPrice(dlg)->text(), "6.00");
    EXPECT_EQ(total(dlg)->text(), "18.00");
    EXPECT_TRUE(total(dlg)->isReadOnly());
    // The box shows the proposed price, not the actual one, and opens focused with all of its text
    // selected so typing replaces it.
    EXPECT_TRUE(newPrice(dlg)->hasFocus());
    EXPECT_EQ(newPrice(dlg)->selectedText(), "6.00");
}

TEST_F(frmPriceInOutTest, EnterTwiceTakesTheNewPrice) {
    frmPriceInOut dlg;
    showActive(dlg);
    retype(dlg, "12.5");
    // The first Enter takes the price and moves the focus to the read-only total, where 12.5 times
    // 3 gives 37.50; the second Enter closes the dialog.
    QTest::keyClick(newPrice(dlg), Qt::Key_Return);
    EXPECT_EQ(total(dlg)->text(), "37.50");
    EXPECT_TRUE(total(dlg)->hasFocus());
    QTest::keyClick(total(dlg), Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(frmPriceInOut::ItemPrice(), 12.5_php);
    EXPECT_EQ(frmPriceInOut::TotalAmount(), 37.5_php);
    // Once closed, the total box holds the amount as 37.5 rather than with two fixed decimals.
    EXPECT_EQ(total(dlg)->text(), "37.5");
}

TEST_F(frmPriceInOutTest, ProceedingUnchangedKeepsTheProposedPrice) {
    frmPriceInOut dlg;
    showActive(dlg);
    // Proceed with the proposed 6.00 untouched stores it and keeps the seeded total of 18.00.
    QTest::mouseClick(child(dlg, "imgProceed_0"), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(frmPriceInOut::ItemPrice(), 6_php);
    EXPECT_EQ(frmPriceInOut::TotalAmount(), 18_php);
}

TEST_F(frmPriceInOutTest, RefusedPricesArePutBackOnEveryWay) {
    struct Case {
        const char* name;
        const char* typed;
        bool byClick; // Proceed clicked; otherwise Enter in the box
        QString message;
        QString putBack;
    };
    // putBack is what the box holds after the refusal: a price below the actual one puts back 5.5,
    // every other refusal puts back 5.50. byClick chooses Proceed over Enter.
    const Case cases[] = {
        {"below actual, Enter", "4", false, kGreater, "5.5"},
        {"below actual, click", "4", true, kGreater, "5.5"},
        {"letters, Enter", "abc", false, kValid, "5.50"},
        {"letters, click", "abc", true, kValid, "5.50"},
        {"zero, click", "0", true, kValid, "5.50"},
        {"negative, Enter", "-7", false, kValid, "5.50"},
        {"number with letters, Enter", "12abc", false, kValid, "5.50"},
        // Past what the hospital stores, whatever the form: the server keeps NUMERIC(12,2).
        {"an exponent, Enter", "1e15", false, kTooLarge, "5.50"},
        {"an exponent past any amount, click", "2e36", true, kTooLarge, "5.50"},
        {"past every number a money reader holds, Enter", "1e40", false, kTooLarge, "5.50"},
        {"rounding up to the bound, click", "9999999999.995", true, kTooLarge, "5.50"},
        {"with thousands commas, Enter", "10,000,000,000", false, kTooLarge, "5.50"},
        // 3 units of 4,000,000,000.00 make a line of 12,000,000,000.00.
        {"a line past the bound, Enter", "4000000000", false, kLineTooLarge, "5.50"},
    };
    // Each case queues its message before the dialog is built, then checks that the dialog stays
    // open, the box gets the focus back and the static price and total keep the seeded 5.50 and
    // 18.00.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectMessage(c.message);
        frmPriceInOut dlg;
        showActive(dlg);
        retype(dlg, c.typed);
        if (c.byClick)
            QTest::mouseClick(child(dlg, "imgProceed_0"), Qt::LeftButton);
        else
            QTest::keyClick(newPrice(dlg), Qt::Key_Return);
        messages.verify();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(newPrice(dlg)->text(), c.putBack);
        EXPECT_TRUE(newPrice(dlg)->hasFocus());
        EXPECT_EQ(frmPriceInOut::ItemPrice(), 5.5_php);
        EXPECT_EQ(frmPriceInOut::TotalAmount(), 18_php);
    }
}

TEST_F(frmPriceInOutTest, ALineJustWithinWhatTheHospitalStoresPasses) {
    frmPriceInOut dlg;
    showActive(dlg);
    retype(dlg, "3333333333.33");
    QTest::keyClick(newPrice(dlg), Qt::Key_Return);
    // 3,333,333,333.33 times 3 is 9,999,999,999.99, one centavo under the bound, so it passes; the
    // stored values are compared in centavos.
    EXPECT_EQ(total(dlg)->text(), "9999999999.99");
    QTest::keyClick(total(dlg), Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(frmPriceInOut::ItemPrice(), platform::Money::fromCentavos(333333333333));
    EXPECT_EQ(frmPriceInOut::TotalAmount(), platform::Money::fromCentavos(999999999999));
}

TEST_F(frmPriceInOutTest, TheActualPriceItselfPasses) {
    frmPriceInOut dlg;
    showActive(dlg);
    retype(dlg, "5.50");
    QTest::mouseClick(child(dlg, "imgProceed_0"), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(frmPriceInOut::ItemPrice(), 5.5_php);
    // A price equal to the actual price is accepted, and 5.50 times 3 gives a total of 16.50.
    EXPECT_EQ(frmPriceInOut::TotalAmount(), 16.5_php);
}

TEST_F(frmPriceInOutTest, LeavingTheBoxChecksThePrice) {
    frmPriceInOut dlg;
    showActive(dlg);
    retype(dlg, "7");
    // Tab out of the box checks the price as Enter does: 7 times 3 gives 21.00 and the focus goes
    // to the total.
    QTest::keyClick(newPrice(dlg), Qt::Key_Tab);
    EXPECT_EQ(total(dlg)->text(), "21.00");
    EXPECT_TRUE(total(dlg)->hasFocus());

    expectMessage(kValid);
    // Shift+Tab from the total returns to the box; leaving it again with letters raises the
    // message, puts back 5.50 and keeps the focus in the box.
    QTest::keyClick(total(dlg), Qt::Key_Tab, Qt::ShiftModifier);
    retype(dlg, "x");
    QTest::keyClick(newPrice(dlg), Qt::Key_Tab);
    messages.verify();
    EXPECT_EQ(newPrice(dlg)->text(), "5.50");
    EXPECT_TRUE(newPrice(dlg)->hasFocus());
}

// The total follows the price as it is typed, and is the amount the line takes: the price times
// the quantity the line holds, a part of a unit included; a price put back shows its own total.
TEST_F(frmPriceInOutTest, TheTotalIsTheLinesAsThePriceIsTyped) {
    frmPriceInOut::setItemDesc("AMOXICILLIN SUSP");
    frmPriceInOut::setItemQuantity(2);
    // A line quantity of 2.5 is the total's multiplier and the quantity shown, though the item
    // quantity is 2: 4.10 times 2.5 gives 10.25.
    frmPriceInOut::setLineQuantity(2.5);
    frmPriceInOut::setItemPrice(4.1_php);
    frmPriceInOut::setNewItemPrice(4.1_php);
    frmPriceInOut::setTotalAmount(10.25_php);
    frmPriceInOut dlg;
    showActive(dlg);
    EXPECT_EQ(child<QLabel>(dlg, "lblOldPrice")->text(), "4.10");
    EXPECT_EQ(child<QLabel>(dlg, "lblQuantity")->text(), "2.5");
    EXPECT_EQ(total(dlg)->text(), "10.25");
    retype(dlg, "4.50");
    EXPECT_EQ(total(dlg)->text(), "11.25");
    // Thousands commas are read while typing: 1,234.5 times 2.5 gives 3086.25.
    retype(dlg, "1,234.5");
    EXPECT_EQ(total(dlg)->text(), "3086.25");
    retype(dlg, "x");
    // Unreadable text empties the total rather than leaving the previous one.
    EXPECT_EQ(total(dlg)->text(), "");
    expectMessage(kGreater);
    // 4 is below 4.10, yet its total of 10.00 shows while typing; only Enter refuses it, putting
    // back 4.1 with its own total of 10.25.
    retype(dlg, "4");
    EXPECT_EQ(total(dlg)->text(), "10.00");
    QTest::keyClick(newPrice(dlg), Qt::Key_Return);
    messages.verify();
    EXPECT_EQ(newPrice(dlg)->text(), "4.1");
    EXPECT_EQ(total(dlg)->text(), "10.25");
    retype(dlg, "4.50");
    QTest::mouseClick(child(dlg, "imgProceed_0"), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(frmPriceInOut::TotalAmount(), 11.25_php);
}

TEST_F(frmPriceInOutTest, EscLeavesItOpen) {
    frmPriceInOut dlg;
    showActive(dlg);
    // Esc in the box and then on the dialog both leave it open.
    QTest::keyClick(newPrice(dlg), Qt::Key_Escape);
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
}

} // namespace
