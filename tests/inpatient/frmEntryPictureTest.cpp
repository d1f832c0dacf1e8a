// The manual in-patient window as the pharmacist sees it with a patient and lines, rendered
// offscreen to a PNG to look at (PHARMACY_SCREENSHOTS keeps the pictures).

#include "frmEntryTest.h"

#include "support/CutText.h"
#include "support/Screenshot.h"

#include <QImage>

using namespace entrytest;

namespace {

TEST_F(EntryTest, WindowWithLines) {
    frmEntry& w = open();
    const QString empty =
        QDir(support::lookingFolderOr(scratch.path())).filePath("frmEntryEmpty.png");
    ASSERT_TRUE(support::savePng(w, empty));
    EXPECT_EQ(support::cutCaptions(w), QStringList());

    search(kOther);
    keyLine(1, kAmoxicillin.code, "TID", "21");
    keyLine(2, kParacetamol.barcode, "Q4H", "6");
    entry().SetCurrentCell(2, Col::colRemarks);
    typeAndEnter("for fever");
    entry().SetCurrentCell(3, Col::colCode);
    typeAndEnter(kCeftriaxone.code);
    support::press(Qt::Key_Right);
    typeAndEnter("Q12H");
    selectEditorText();
    support::type("2");

    const QString path = QDir(support::lookingFolderOr(scratch.path())).filePath("frmEntry.png");
    ASSERT_TRUE(support::savePng(w, path));
    EXPECT_EQ(QImage(path).size(), w.size());
    EXPECT_EQ(support::cutCaptions(w), QStringList());
    // The third line is priced at its dosage's frequency while its quantity is being typed.
    EXPECT_EQ(label(6), " 576.75");
}

} // namespace
