// The cash windows as the pharmacist sees them, rendered offscreen to PNG files, and their
// printed slips kept as PDFs (PHARMACY_SCREENSHOTS keeps both to look at).

#include "CashEntryTest.h"
#include "CashReplaceTest.h"

#include "support/CutText.h"
#include "support/Screenshot.h"

#include <QDir>
#include <QImage>

using namespace cashtest;

namespace {

// Two pending requests plus a third line keyed by barcode fill the window. The picture must match
// the window's size and show no cut captions before or after saving, and the printed slip must
// carry the full patient name and the total.
TEST_F(CashEntryTest, AssessmentWindowAndSlip) {
    addRequest(6600001, kAmoxicillin.code, 3);
    addRequest(6600002, kVitaminC.code, 12);
    openFor(kOutPatient, "OPD");
    EXPECT_EQ(support::cutCaptions(*window), QStringList());
    typeDoctor("6601");
    keyLine(3, kParacetamol.barcode, "10");
    control<QCheckBox>("chkTypeA")->click();

    const QString path =
        QDir(support::lookingFolderOr(scratch.path())).filePath("frmCashEntry.png");
    ASSERT_TRUE(support::savePng(*window, path));
    EXPECT_EQ(QImage(path).size(), window->size());
    EXPECT_EQ(support::cutCaptions(*window), QStringList());

    click("cmdPrintSave");
    ASSERT_EQ(slips->prints().size(), 1);
    support::keepForLooking(slips->last(), "AssessSlip");
    const QString slip = slips->lastText();
    EXPECT_TRUE(slip.contains("REYES, ANA LOPEZ")) << slip.toStdString();
    EXPECT_TRUE(slip.contains("TOTAL AMOUNT DUE 114.75")) << slip.toStdString();
}

// The window is filled by looking up kReceipt and keying two replacement lines. The picture must
// match the window's size, and the printed receipt must show the difference the test names.
TEST_F(CashReplaceTest, ReplacementWindowAndReceipt) {
    open();
    lookUp(kReceipt);
    keyLine(1, kCefuroxime.code, "0.5");
    keyLine(2, kVitaminC.code, "3");
    EXPECT_EQ(support::cutCaptions(*window), QStringList());
    const QString path =
        QDir(support::lookingFolderOr(scratch.path())).filePath("frmCashReplace.png");
    ASSERT_TRUE(support::savePng(*window, path));
    EXPECT_EQ(QImage(path).size(), window->size());

    click("cmdPrintSave");
    ASSERT_EQ(slips->prints().size(), 1);
    support::keepForLooking(slips->last(), "ReplacementOR");
    EXPECT_TRUE(slips->lastText().contains("DIFFERENCE 37.50")) << slips->lastText().toStdString();
}

} // namespace
