/*
 * Checks the barcode-refusal dialog, which answers only through four mdlMain flags. Showing the
 * dialog resets the flags, and each button then sets its own flag and hides the dialog. flags()
 * packs the four flags into one string, so each case is a single comparison.
 */
#include "CoreDialogTest.h"

#include "core/frmMessageBoxBarCode.h"
#include "core/mdlMain.h"

#include <QPushButton>

namespace {

using coretest::CoreDialogTest;

class frmMessageBoxBarCodeTest : public CoreDialogTest {
protected:
    // The four answers as "change retry cancel closed", each 1 or 0.
    static QString flags() {
        using namespace mdlMain;
        // For example, change set and the rest clear gives "1000".
        return QStringLiteral("%1%2%3%4")
            .arg(int(gblnBarcodeChange))
            .arg(int(gblnBarcodeRetry))
            .arg(int(gblnBarcodeCancel))
            .arg(int(gblnBarcodeClosed));
    }

    static void answer(const char* button) {
        frmMessageBoxBarCode dlg;
        dlg.show();
        QTest::mouseClick(child<QPushButton>(dlg, button), Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
    }
};

TEST_F(frmMessageBoxBarCodeTest, EachButtonAnswersThroughTheFlags) {
    // Every expected string starts with 1 because showing sets the change flag and clears the
    // other three. After a button, only change and that button's flag are 1, as "1100" for
    // cmdRetry shows.
    const std::pair<const char*, QString> cases[] = {
        {"cmdChange", "1000"}, {"cmdRetry", "1100"}, {"cmdCancel", "1010"}, {"Command1", "1001"}};
    for (const auto& [button, expected] : cases) {
        SCOPED_TRACE(button);
        // Whatever the last showing left is forgotten at the next load.
        mdlMain::gblnBarcodeChange = false;
        // The flags start opposite to what loading leaves, so every digit of the result proves the
        // reset at load.
        mdlMain::gblnBarcodeRetry = mdlMain::gblnBarcodeCancel = mdlMain::gblnBarcodeClosed = true;
        answer(button);
        EXPECT_EQ(flags(), expected);
    }
}

TEST_F(frmMessageBoxBarCodeTest, ALaterShowingForgetsAnEarlierClose) {
    answer("Command1");
    EXPECT_TRUE(mdlMain::gblnBarcodeClosed);
    answer("cmdRetry");
    EXPECT_FALSE(mdlMain::gblnBarcodeClosed);
    EXPECT_TRUE(mdlMain::gblnBarcodeRetry);
}

TEST_F(frmMessageBoxBarCodeTest, OnlyTheButtonsCloseIt) {
    frmMessageBoxBarCode dlg;
    showActive(dlg);
    // The dialog is made active so Escape reaches it. Escape neither hides it nor sets a flag,
    // leaving the "1000" from the load.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(child<QLabel>(dlg, "Label1")->text(), "CODE NOT ACCEPTED");
    EXPECT_EQ(flags(), "1000");
}

} // namespace
