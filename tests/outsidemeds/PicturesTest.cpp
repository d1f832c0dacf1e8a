// The outside-medicine windows as the pharmacist sees them, rendered offscreen to PNGs to look at
// (PHARMACY_SCREENSHOTS keeps the pictures); no caption may be cut.

#include "OutsideMedsTest.h"

#include "outsidemeds/frmOutSideMedsListofPosted.h"
#include "outsidemeds/frmOutsideMedsItemSearch.h"
#include "support/CutText.h"
#include "support/Screenshot.h"

#include <QImage>

using namespace outsidetest;

namespace {

// Puts the picture in the "outsidemeds" folder returned by lookingFolderOr, which is given the
// scratch path as its alternative.
QString picturePath(const QTemporaryDir& scratch, const char* name) {
    return QDir(support::lookingFolderOr(scratch.path(), "outsidemeds")).filePath(name);
}

TEST_F(OutsideMedsTest, WindowsAsPictures) {
    frmOutsideMeds& w = open();
    ASSERT_TRUE(support::savePng(w, picturePath(scratch, "frmOutsideMedsEmpty.png")));
    // The joined list is an empty string only when no caption is cut, and any cut caption shows up
    // in the failure message.
    EXPECT_EQ(support::cutCaptions(w).join("; ").toStdString(), "");

    search(kOther);
    keyLine(1, kLagundi.code, "TID", "21");
    // Insulin is keyed by its barcode, as if scanned, while Lagundi is keyed by its code.
    keyLine(2, kInsulin.barcode, "HS", "1");
    entry().SetCurrentCell(2, Col::colRemarks);
    typeAndEnter("own supply, 3 pens");
    // Albumin gets a dosage but no quantity, so the picture shows a line still being keyed.
    entry().SetCurrentCell(3, Col::colCode);
    typeAndEnter(kAlbumin.code);
    support::press(Qt::Key_Right);
    typeAndEnter("OD");
    const QString path = picturePath(scratch, "frmOutsideMeds.png");
    ASSERT_TRUE(support::savePng(w, path));
    // The saved PNG must have exactly the window's size.
    EXPECT_EQ(QImage(path).size(), w.size());
    EXPECT_EQ(support::cutCaptions(w).join("; ").toStdString(), "");

    // Made taller, the window shows the previous orders below its buttons.
    w.resize(w.width() + 200, w.height() + 200);
    ASSERT_TRUE(support::savePng(w, picturePath(scratch, "frmOutsideMedsTall.png")));
    EXPECT_EQ(support::cutCaptions(w).join("; ").toStdString(), "");

    // Two OM41 rows for kOther are written straight into the table, so the posted list shows its
    // heading plus these two, the three rows checked below.
    folder.addRow("Inventory.tbinvOutSideMedsStockCard", {{"Idnum", kOther},
                                                          {"Itemid", kLagundi.code},
                                                          {"Transdate", "2026-03-11 09:12:40"},
                                                          {"Refnum", "OM41"},
                                                          {"Quantity", "21"},
                                                          {"DosageID", "TID"}});
    folder.addRow("Inventory.tbinvOutSideMedsStockCard", {{"Idnum", kOther},
                                                          {"Itemid", kInsulin.code},
                                                          {"Transdate", "2026-03-11 09:12:40"},
                                                          {"Refnum", "OM41"},
                                                          {"Quantity", "1"},
                                                          {"DosageID", "HS"}});
    // The list takes its admission from this static value, so the value is set before the list is
    // built.
    frmOutSideMedsListofPosted::setIDNum(kOther);
    frmOutSideMedsListofPosted posted;
    posted.show();
    ASSERT_TRUE(support::savePng(posted, picturePath(scratch, "frmOutSideMedsListofPosted.png")));
    EXPECT_EQ(support::cutCaptions(posted).join("; ").toStdString(), "");
    EXPECT_EQ(posted.fgList().Rows(), 3);

    // This local shadows the fixture's search(), which is not called again after this point.
    frmOutsideMedsItemSearch search;
    search.show();
    ASSERT_TRUE(support::savePng(search, picturePath(scratch, "frmOutsideMedsItemSearch.png")));
    EXPECT_EQ(support::cutCaptions(search).join("; ").toStdString(), "");
    // Five of the fixture's items are active, so with the heading the list has more than three
    // rows.
    EXPECT_GT(search.fgList().Rows(), 3);
}

} // namespace
