// The return windows as the pharmacist sees them with a patient and lines, and their printed slip,
// rendered offscreen to look at (PHARMACY_SCREENSHOTS keeps the pictures and the PDF).

#include "ReturnTest.h"

#include "returns/frmReturnOP.h"

#include "support/CutText.h"
#include "support/Screenshot.h"

#include <QDir>
#include <QImage>

using namespace returntest;

namespace {

// The total in label 6 is 4 amoxicillin at 6.75 (27.00), plus 1 ceftriaxone at 210 (210.00), plus
// the 3 salbutamol offered at 0.45 (1.35), which makes 238.35.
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
    // The saved picture has the window's own size.
    EXPECT_EQ(QImage(path).size(), w.size());
    EXPECT_EQ(support::cutCaptions(w), QStringList());
    EXPECT_EQ(label(6), " 238.35");

    click("cmdPrintSave");
    // Print and Save gives exactly one CMSlip print. The PDF is then kept, and its text carries
    // the same total as the header.
    ASSERT_EQ(slips->prints("CMSlip").size(), 1);
    support::keepForLooking(slips->last(), "CMSlip");
    EXPECT_TRUE(slips->lastText().contains("238.35"));
}

using ReturnOPPictureTest = ReturnWindowTest<frmReturnOP>;

// The out-patient window in the correction mode, and its adjustment slip.
TEST_F(ReturnOPPictureTest, WindowWithLinesAndItsSlip) {
    // This out-patient visit has no fixture row, so the test adds its own patient and visit.
    folder.addRow("Patient_Data.tbMaster", {{"HospNum", "990301"},
                                            {"LastName", "SANTOS"},
                                            {"FirstName", "LUZ"},
                                            {"MiddleName", "CRUZ"},
                                            {"Sex", "F"}});
    folder.addRow("Patient_Data.tbOutPatient", {{"IDNum", "61301B"},
                                                {"HospNum", "990301"},
                                                {"AdmDate", "2026-03-12 08:30:00"},
                                                {"DoctorID", "9902"},
                                                {"Age", "37"}});
    // Both charges go on one slip, 00100701. Amoxicillin is 12 for 75, which is 6.25 each.
    charge("61301B", "990301", "00100701", kAmoxicillin, 12, 75, "", "2026-03-12 09:00:00");
    charge("61301B", "990301", "00100701", kParacetamol, 6, 15, "", "2026-03-12 09:00:00");
    frmReturnOP& w = open(2);
    EXPECT_EQ(support::cutCaptions(w), QStringList());
    search("61301B");
    keyLine(1, "00100701", kAmoxicillin.code, "2");
    keyLine(2, "00100701", kParacetamol.code, "6");
    entry().SetCurrentCell(3, Col::colChargeSlip);

    const QString path = QDir(support::lookingFolderOr(scratch.path())).filePath("frmReturnOP.png");
    ASSERT_TRUE(support::savePng(w, path));
    EXPECT_EQ(support::cutCaptions(w), QStringList());
    // The total is 2 at 6.25 (12.50) plus 6 at 2.50 (15.00), which makes 27.50.
    EXPECT_EQ(label(4), " 27.50");

    click("cmdPrintSave");
    // The correction mode prints an OPDAdjustSlip rather than a CMSlip.
    ASSERT_EQ(slips->prints("OPDAdjustSlip").size(), 1);
    support::keepForLooking(slips->last(), "OPDAdjustSlip");
    EXPECT_TRUE(slips->lastText().contains("27.50"));
}

} // namespace
