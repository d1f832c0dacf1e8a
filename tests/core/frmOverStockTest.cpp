/*
 * Tests the over-stock dialog's three picture buttons, Proceed, Find and Cancel, which answer "1",
 * "2" or "X" through the static Choice. A keyboard highlight starts on Proceed at each showing and
 * moves with Up, Down and Tab, wrapping at both ends. Enter answers with the highlighted button,
 * and Escape always cancels. The mouse separately lights the button under it, and a click on
 * either twin answers.
 */
#include "CoreDialogTest.h"

#include "core/frmOverStock.h"

namespace {

using coretest::CoreDialogTest;

class frmOverStockTest : public CoreDialogTest {
protected:
    // The order matters: lit() reads the buttons in this order, which is also the keyboard order.
    static QStringList buttons() { return {"imgProceed", "imgFind", "imgCancel"}; }

    // Which buttons show their highlighted twin, as "1" and "0" in the order of buttons().
    static QString lit(frmOverStock& dlg) {
        QString out;
        for (const QString& b : buttons())
            out += QString::number(pictureShown(dlg, b));
        return out;
    }
};

TEST_F(frmOverStockTest, TheKeyboardMovesTheHighlightAndAnswers) {
    struct Case {
        const char* name;
        QList<Qt::Key> keys;
        QString choice;
    };
    // Up from Proceed wraps to Cancel, giving "X". Three Downs go Find, Cancel, then back to
    // Proceed. Key_Enter answers like Return, and Esc gives "X" whatever is lit.
    const Case cases[] = {
        {"Enter at once", {Qt::Key_Return}, "1"},
        {"Up, Enter", {Qt::Key_Up, Qt::Key_Return}, "X"},
        {"Down x3, Enter", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, "1"},
        {"Tab, Enter", {Qt::Key_Tab, Qt::Key_Enter}, "2"},
        {"Tab, Tab, Enter", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, "X"},
        {"Up, Up, Enter", {Qt::Key_Up, Qt::Key_Up, Qt::Key_Return}, "2"},
        {"other keys, Enter", {Qt::Key_A, Qt::Key_Space, Qt::Key_Left, Qt::Key_Return}, "1"},
        {"Down, Esc", {Qt::Key_Down, Qt::Key_Escape}, "X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The "unset" marker makes a case that ended without an answer show up in the comparison.
        frmOverStock::setChoice("unset");
        frmOverStock dlg;
        dlg.show();
        for (Qt::Key key : c.keys) {
            // ASSERT stops a case that closes early, instead of sending its remaining keys to a
            // hidden dialog.
            ASSERT_TRUE(dlg.isVisible());
            QTest::keyClick(&dlg, key);
        }
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(frmOverStock::Choice(), c.choice);
    }
}

TEST_F(frmOverStockTest, TheHighlightShowsTheTwinOfOneButton) {
    frmOverStock dlg;
    dlg.show();
    for (const QString& b : buttons())
        EXPECT_EQ(child(dlg, b + "_1")->geometry(), child(dlg, b + "_0")->geometry());
    EXPECT_EQ(lit(dlg), "100");
    QTest::keyClick(&dlg, Qt::Key_Down);
    EXPECT_EQ(lit(dlg), "010");
    QTest::keyClick(&dlg, Qt::Key_Tab);
    EXPECT_EQ(lit(dlg), "001");
    QTest::keyClick(&dlg, Qt::Key_Up);
    EXPECT_EQ(lit(dlg), "010");
}

TEST_F(frmOverStockTest, TheMouseLightsWhatItPointsAtAndEnterStillFollowsTheKeyboard) {
    frmOverStock dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTest::mouseMove(child(dlg, "imgCancel_0"));
    EXPECT_EQ(lit(dlg), "001");
    // Point (10, 10) is on none of the buttons.
    QTest::mouseMove(&dlg, QPoint(10, 10));
    EXPECT_EQ(lit(dlg), "000");
    QTest::keyClick(&dlg, Qt::Key_Return); // the keyboard highlight is still on Proceed
    EXPECT_EQ(frmOverStock::Choice(), "1");
}

TEST_F(frmOverStockTest, AClickAnswers) {
    const std::pair<QString, QString> cases[] = {
        {"imgProceed", "1"}, {"imgFind", "2"}, {"imgCancel", "X"}};
    for (const auto& [button, choice] : cases) {
        SCOPED_TRACE(button.toStdString());
        frmOverStock::setChoice("unset");
        frmOverStock dlg;
        dlg.show();
        // Clicks whichever twin is visible, since the highlighted Proceed starts with its lit twin
        // showing.
        QWidget* shown =
            pictureShown(dlg, button) == 1 ? child(dlg, button + "_1") : child(dlg, button + "_0");
        QTest::mouseClick(shown, Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(frmOverStock::Choice(), choice);
    }
}

TEST_F(frmOverStockTest, TheAnswerOutlivesTheWindowAndTheHighlightStartsAfresh) {
    {
        frmOverStock dlg;
        dlg.show();
        QTest::keyClick(&dlg, Qt::Key_Tab);
        QTest::keyClick(&dlg, Qt::Key_Return);
    }
    EXPECT_EQ(frmOverStock::Choice(), "2");
    frmOverStock dlg;
    dlg.show();
    // highlighted() gives 1 here, the Proceed position that lit() shows as "100" at load, while
    // Choice still holds the earlier "2".
    EXPECT_EQ(dlg.highlighted(), 1);
    EXPECT_EQ(frmOverStock::Choice(), "2");
}

} // namespace
