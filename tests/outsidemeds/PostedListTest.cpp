// The list of posted outside medicines: what it shows, cancelling an "OM" number while nothing
// of it was administered, reprinting its labels; and the item search.

#include "OutsideMedsTest.h"

#include "outsidemeds/frmOutSideMedsListofPosted.h"
#include "outsidemeds/frmOutsideMedsItemSearch.h"
#include "platform/MsgBox.h"

using namespace outsidetest;

namespace {

using PCol = frmOutSideMedsListofPosted::Column;

class PostedListTest : public OutsideMedsTest {
protected:
    void SetUp() override {
        OutsideMedsTest::SetUp();
        if (HasFatalFailure())
            return;
        useLabelPrinter();
        platform::printing::setCurrentPrinter(labels->printer());
        addRow("OM50", kPatient, kInsulin.code, "2026-03-10 08:05:00", "3");
        addRow("OM50", kPatient, kLagundi.code, "2026-03-10 08:05:00", "2");
        addRow("OM50", kPatient, kLagundi.code, "2026-03-10 08:05:01", "1");
        addRow("OM52", kPatient, kAlbumin.code, "2026-03-11 16:40:00", "1", "A");
        addRow("OM52", kPatient, kLagundi.code, "2026-03-11 16:40:00", "1");
        addRow("OM50", kOther, kAlbumin.code, "2026-03-10 09:00:00", "1");
    }

    void addRow(const QString& refnum, const QString& idnum, const QString& item,
                const QString& when, const QString& quantity, const QVariant& status = {}) {
        folder.addRow("Inventory.tbinvOutSideMedsStockCard", {{"Idnum", idnum},
                                                              {"Hospnum", "990201"},
                                                              {"Itemid", item},
                                                              {"Transdate", when},
                                                              {"Refnum", refnum},
                                                              {"Quantity", quantity},
                                                              {"DosageID", "TID"},
                                                              {"Status", status}});
    }

    // The list, opened as the outside-medicine window opens it.
    frmOutSideMedsListofPosted& openList(const QString& id) {
        frmOutSideMedsListofPosted::setIDNum(id);
        list = std::make_unique<frmOutSideMedsListofPosted>();
        list->show();
        return *list;
    }
    QString listCell(int row, int col) const { return list->fgList().TextMatrix(row, col); }
    void selectRow(int row) { list->fgList().setCurrentCell(row, PCol::colItemID); }

    std::unique_ptr<frmOutSideMedsListofPosted> list;
};

TEST_F(PostedListTest, ShowsThePatientAndTheirOutsideMedicines) {
    frmOutSideMedsListofPosted& l = openList(kPatient);
    EXPECT_EQ(l.windowTitle(), "List of Posted Outside Meds");
    EXPECT_EQ(l.findChild<QLineEdit*>("txtFind")->text(), " " + kPatient);
    EXPECT_EQ(l.lblPatInfo(0)->text(), " 990201");
    EXPECT_EQ(l.lblPatInfo(1)->text(), " DELA CRUZ, JUAN B.");
    EXPECT_EQ(l.lblPatInfo(3)->text(), " MW - Medical Ward");
    EXPECT_EQ(l.lblPatInfo(4)->text(), " MW-990 - WARD");
    EXPECT_EQ(l.lblPatInfo(6)->text(), " M");
    EXPECT_EQ(l.fgList().Rows(), 6);
    EXPECT_EQ(listCell(0, PCol::colDescription), "Item Description");
    EXPECT_EQ(listCell(1, PCol::colTransDate), "03/10/2026 08:05:00");
    EXPECT_EQ(listCell(1, PCol::colDescription), "INSULIN GLARGINE100U/ML PEN");
    EXPECT_EQ(listCell(5, PCol::colRefnum), "OM52");
    EXPECT_EQ(listCell(5, PCol::colQuantity), "1");
}

// Nothing listed: neither command asks anything.
TEST_F(PostedListTest, EmptyListDoesNothing) {
    openList(kCash);
    list->cmdCancel_Click();
    list->cmdReprint_Click();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(labels->prints().isEmpty());
}

// Cancel keeps everything; an administered item refuses the whole number; otherwise every row
// of the number for this admission goes, whichever row was chosen, and the list reloads.
TEST_F(PostedListTest, CancelTransaction) {
    openList(kPatient);
    const QString question = "Are you sure you want to cancel Transaction?";
    selectRow(2);
    messages.expect(question, platform::vbCancel);
    list->cmdCancel_Click();
    EXPECT_EQ(messages.shown().last().buttons, platform::vbOKCancel);
    EXPECT_EQ(omRowCount(), 6);

    selectRow(5);
    messages.expect(question, platform::vbOK);
    messages.expect("Item already administered. Can't cancel transaction.");
    list->cmdCancel_Click();
    EXPECT_EQ(omRows("OM52").recordCount(), 2);

    selectRow(2);
    messages.expect(question, platform::vbOK);
    list->cmdCancel_Click();
    EXPECT_EQ(list->fgList().Rows(), 3);
    EXPECT_EQ(listCell(1, PCol::colRefnum), "OM52");
    db::Recordset left = omRows("OM50");
    ASSERT_EQ(left.recordCount(), 1);
    EXPECT_EQ(left.text("Idnum"), kOther);
}

// Yes reprints every row of the number, No the chosen row's item (both rows where it stands
// twice), Cancel nothing. The labels show the room as the list shows it.
TEST_F(PostedListTest, ReprintBarcodes) {
    openList(kPatient);
    const QString question = "Reprint all barcodes in this Transaction? Refnum: OM50";
    selectRow(2); // LAGUNDI of OM50
    messages.expect(question, platform::vbCancel);
    list->cmdReprint_Click();
    EXPECT_EQ(messages.shown().last().buttons, platform::vbYesNoCancel);
    EXPECT_TRUE(labels->prints().isEmpty());

    messages.expect(question, platform::vbNo);
    list->cmdReprint_Click();
    QStringList printed = labels->newPrints();
    ASSERT_EQ(printed.size(), 2);
    EXPECT_TRUE(support::pdfText(printed[0]).contains("DELA CRUZ, JUAN B.(M) Room: MW-990 - WARD"));
    EXPECT_TRUE(support::pdfText(printed[0]).contains("Qty.: 2 Dosage TID"));
    EXPECT_TRUE(support::pdfText(printed[1]).contains("Qty.: 1 Dosage TID"));

    messages.expect(question, platform::vbYes);
    list->cmdReprint_Click();
    printed = labels->newPrints();
    // Insulin is labelled once a unit: three, and one label for each Lagundi row.
    ASSERT_EQ(printed.size(), 5);
    EXPECT_TRUE(support::pdfText(printed[0]).contains("Qty.: 1 of 3 Dosage TID"));
}

// The outside-medicine window opens the list on the admission in its search box.
TEST_F(PostedListTest, OpenedFromTheOutsideMedicineWindow) {
    open();
    click("cmdPosted"); // an empty box: nothing to list
    search(kPatient);
    int rows = 0;
    modals.on<frmOutSideMedsListofPosted>([&](frmOutSideMedsListofPosted& l) {
        l.show();
        rows = l.fgList().Rows();
        return int(QDialog::Accepted);
    });
    click("cmdPosted");
    EXPECT_EQ(frmOutSideMedsListofPosted::IDNum(), kPatient);
    EXPECT_EQ(rows, 6);
}

// --- the item search ----------------------------------------------------------------------------

TEST_F(OutsideMedsTest, ItemSearchPicksAnItem) {
    frmOutsideMedsItemSearch::setItemID("BEFORE");
    {
        frmOutsideMedsItemSearch search;
        search.show();
        EXPECT_EQ(search.windowTitle(), "Outside Meds");
        EXPECT_EQ(search.fgList().Rows(), 6); // every active one, by name
        EXPECT_EQ(search.fgList().TextMatrix(1, 2), "ALBUMIN");
        QLineEdit* box = search.findChild<QLineEdit*>("txtSearch");
        QTest::keyClicks(box, " lagundi ");
        QTest::keyClick(box, Qt::Key_Return);
        ASSERT_EQ(search.fgList().Rows(), 2);
        emit search.fgList().cellDoubleClicked(1, 2);
        EXPECT_EQ(frmOutsideMedsItemSearch::ItemID(), kLagundi.code);
        EXPECT_FALSE(search.isVisible());
    }
    {
        // Nothing listed: OK has nothing to take and the window stays.
        frmOutsideMedsItemSearch search;
        search.show();
        QLineEdit* box = search.findChild<QLineEdit*>("txtSearch");
        QTest::keyClicks(box, "NO SUCH ITEM");
        QTest::keyClick(box, Qt::Key_Return);
        search.cmdOK_Click();
        EXPECT_TRUE(search.isVisible());
        EXPECT_EQ(frmOutsideMedsItemSearch::ItemID(), kLagundi.code);
        search.close(); // the close box leaves the result
        EXPECT_EQ(frmOutsideMedsItemSearch::ItemID(), kLagundi.code);
        search.show();
        search.cmdCancel_Click();
        EXPECT_EQ(frmOutsideMedsItemSearch::ItemID(), "");
    }
}

} // namespace
