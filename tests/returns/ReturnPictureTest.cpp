// The return windows as the pharmacist sees them with a patient and lines, and their printed slip,
// rendered offscreen to look at (PHARMACY_SCREENSHOTS keeps the pictures and the PDF).

#include "ReturnTest.h"

#include "support/CutText.h"
#include "support/Screenshot.h"

#include <QDir>
#include <QImage>

using namespace returntest;

namespace {

TEST_F(ReturnTest, WindowWithLinesAndItsSlip) {
    frmReturn& w = open(1);
    EXPECT_EQ(support::cutCaptions(w), QStringList());
    search(kPatient);
    keyLine(1, kSlip1, kAmoxicillin.code, "4");
    keyLine(2, kSlip2, kCeftriaxone.code, "1");
    keyLine(3, kSlip3, kSalbutamol.code);
    entry().SetCurrentCell(4, Col::colChargeSlip);

    const QString path = QDir(support::lookingFolderOr(scratch.path())).filePath("frmReturn.png");
    ASSERT_TRUE(support::savePng(w, path));
    EXPECT_EQ(QImage(path).size(), w.size());
    EXPECT_EQ(support::cutCaptions(w), QStringList());
    EXPECT_EQ(label(6), " 238.35");

    click("cmdPrintSave");
    ASSERT_EQ(slips->prints("CMSlip").size(), 1);
    support::keepForLooking(slips->last(), "CMSlip");
    EXPECT_TRUE(slips->lastText().contains("238.35"));
}

} // namespace
