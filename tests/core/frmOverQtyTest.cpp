/*
 * Tests the over-quantity confirmation dialog and ConfirmLargeLine, which decides when the dialog
 * is shown. The dialog takes its drug name, quantity and unit price from static setters called
 * before it is built, and shows the total as quantity times price. It leaves its answer in a
 * static Choice: 1 for Yes, and 2 for No or Escape. ConfirmLargeLine is driven through the modals
 * hook, which runs a scripted handler in place of the modal loop and counts the showings.
 */
#include "CoreDialogTest.h"
#include "support/Pesos.h"

#include "core/frmOverQty.h"

namespace {

using coretest::CoreDialogTest;

class frmOverQtyTest : public CoreDialogTest {
protected:
    // Labels are found by their lblLabel_N names: 0 is the drug, 1 to 3 are captions, and 4 to 6
    // are quantity, price and total.
    static QString label(frmOverQty& dlg, int index) {
        return child<QLabel>(dlg, QStringLiteral("lblLabel_%1").arg(index))->text();
    }
};

TEST_F(frmOverQtyTest, ShowsTheLineToVerify) {
    frmOverQty::setDrugName("PARACETAMOL 500MG TABLET");
    frmOverQty::setQuantity(150);
    frmOverQty::setUnitPrice(0.5_php);
    frmOverQty dlg;
    dlg.show();
    EXPECT_EQ(label(dlg, 0), "PARACETAMOL 500MG TABLET");
    EXPECT_EQ(label(dlg, 1), "Quantity       :");
    EXPECT_EQ(label(dlg, 2), "Unit Price    :");
    EXPECT_EQ(label(dlg, 3), "Total values:");
    EXPECT_EQ(label(dlg, 4), "150");
    EXPECT_EQ(label(dlg, 5), ".50");
    // 150 × 0.50 gives 75.00. The price shows as ".50", with no leading zero.
    EXPECT_EQ(label(dlg, 6), "75.00");
    EXPECT_TRUE(child<QLabel>(dlg, "lblLabel_0")->font().bold());
}

TEST_F(frmOverQtyTest, ASecondShowingKeepsTheInputsNotSetAgain) {
    frmOverQty::setDrugName("AMOXICILLIN 500MG CAPSULE");
    frmOverQty::setQuantity(120);
    frmOverQty::setUnitPrice(7.25_php);
    {
        frmOverQty dlg;
        dlg.show();
        QTest::keyClick(&dlg, Qt::Key_Escape);
    }
    // Only the quantity is set again, so the name and price carry over from the first showing.
    frmOverQty::setQuantity(101.5);
    frmOverQty dlg;
    dlg.show();
    EXPECT_EQ(label(dlg, 0), "AMOXICILLIN 500MG CAPSULE");
    EXPECT_EQ(label(dlg, 4), "101.5");
    // 101.5 × 7.25 is 735.875, which is shown as 735.88.
    EXPECT_EQ(label(dlg, 6), "735.88");
}

TEST_F(frmOverQtyTest, AnswersByEscAndByClicksOnly) {
    {
        frmOverQty dlg;
        dlg.show();
        // Enter and other keys do nothing.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Y, Qt::Key_Tab})
            QTest::keyClick(&dlg, key);
        EXPECT_TRUE(dlg.isVisible());
        QTest::keyClick(&dlg, Qt::Key_Escape);
        EXPECT_FALSE(dlg.isVisible());
        // Escape answers 2, the same as No.
        EXPECT_EQ(frmOverQty::Choice(), 2);
    }
    const std::pair<QString, int> cases[] = {{"imgYes_0", 1}, {"imgNo_0", 2}};
    for (const auto& [button, choice] : cases) {
        // Choice is reset to 0 each time, so the value seen must have been written by this click.
        frmOverQty::setChoice(0);
        frmOverQty dlg;
        dlg.show();
        QTest::mouseClick(child(dlg, button), Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(frmOverQty::Choice(), choice);
    }
}

TEST_F(frmOverQtyTest, TheButtonsLightUpUnderTheMouse) {
    frmOverQty dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(pictureShown(dlg, "imgYes"), 0);
    EXPECT_EQ(pictureShown(dlg, "imgNo"), 0);
    QTest::mouseMove(child(dlg, "imgNo_0"));
    EXPECT_EQ(pictureShown(dlg, "imgNo"), 1);
    EXPECT_EQ(pictureShown(dlg, "imgYes"), 0);
    // A click on the lit twin answers as well.
    QTest::mouseClick(child(dlg, "imgNo_1"), Qt::LeftButton);
    EXPECT_EQ(frmOverQty::Choice(), 2);
}

// The entry windows' check: asked only above 100 units or 5000 in value, both limits exclusive;
// only an answer of 2 refuses the line, and an earlier showing's answer never counts.
TEST_F(frmOverQtyTest, LargeLinesAreConfirmedByThisShowingsAnswer) {
    struct Case {
        double quantity;
        double price;
        bool asked;
        const char* shown; // the quantity as the dialog shows it
    };
    // 100 × 50 is 5000, which sits on both limits and is not asked. 100.5 is past 100 units. 1 ×
    // 5000.01, and 50 × 100.02 = 5001, are past 5000 in value.
    const Case cases[] = {{100, 50, false, "100"}, {100.5, 0, true, "100.5"}, {1, 5000, false, "1"},
                          {1, 5000.01, true, "1"}, {50, 100.02, true, "50"},  {0, 0, false, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.quantity << " x " << c.price);
        const int before = modals.shown("frmOverQty");
        // The handler captures answer by reference, so the first call clicks No. Once answer
        // becomes 1, the second call clicks Yes.
        int answer = 2;
        modals.on<frmOverQty>([&](frmOverQty& dlg) {
            dlg.show();
            EXPECT_EQ(label(dlg, 0), "CEFUROXIME 750MG VIAL");
            EXPECT_EQ(label(dlg, 4), c.shown);
            QTest::mouseClick(child(dlg, answer == 1 ? "imgYes_0" : "imgNo_0"), Qt::LeftButton);
            // The modal run reports Accepted either way; the answer itself comes from the click.
            return int(QDialog::Accepted);
        });
        // A No refuses a large line, so the result is false exactly when the dialog was asked. A
        // small line returns true without any showing.
        EXPECT_EQ(frmOverQty::ConfirmLargeLine(nullptr, "CEFUROXIME 750MG VIAL", c.quantity,
                                               platform::Money::fromPesos(c.price)),
                  !c.asked);
        // A case that should not ask must leave the showing count unchanged.
        EXPECT_EQ(modals.shown("frmOverQty") - before, c.asked ? 1 : 0);
        if (c.asked) {
            answer = 1;
            EXPECT_TRUE(frmOverQty::ConfirmLargeLine(nullptr, "CEFUROXIME 750MG VIAL", c.quantity,
                                                     platform::Money::fromPesos(c.price)));
        }
    }

    // A showing closed without an answer keeps the line, whatever the last showing answered.
    frmOverQty::setChoice(2);
    // This handler closes without any click, so Choice still holds the 2 set just above.
    modals.on<frmOverQty>([](frmOverQty&) { return int(QDialog::Rejected); });
    EXPECT_TRUE(frmOverQty::ConfirmLargeLine(nullptr, "CEFUROXIME 750MG VIAL", 150, 1_php));
}

} // namespace
