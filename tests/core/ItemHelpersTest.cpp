/*
 * Tests the item helpers against a shared rules fixture whose setup adds three items: one with a
 * barcode and one label per unit, one with an empty barcode, and one with no barcode at all. The
 * tests cover barcode lookups and duplicates, senior-discount flags, the hospital's discount
 * rates, grid column sums, duplicate grid entries and cell highlighting.
 */
#include "SharedRulesFixture.h"
#include "support/Pesos.h"

#include "core/ItemHelpers.h"
#include "platform/AppError.h"

namespace {

using namespace mdlMain;

class ItemHelpersTest : public support::SharedRulesTest {
protected:
    void SetUp() override {
        SharedRulesTest::SetUp();
        folder->addItem({.id = "B1",
                         .name = "WITH BARCODE",
                         .barcode = "4800000000017",
                         .labelPerUnit = true,
                         .master = {{"IsSeniorDiscounted", 1}}});
        folder->addItem({.id = "B2",
                         .name = "EMPTY BARCODE",
                         .barcode = "",
                         .master = {{"IsSeniorDiscounted", 0}}});
        folder->addItem({.id = "B3", .name = "NULL BARCODE"});
    }
};

TEST_F(ItemHelpersTest, BarcodeLookups) {
    EXPECT_EQ(GetItemIDByBarcode("4800000000017"), "B1");
    EXPECT_EQ(GetItemIDByBarcode("B2"), "B2");
    // A quote-laden code matches no barcode and comes back unchanged, just as the plain item code
    // does above.
    EXPECT_EQ(GetItemIDByBarcode("' OR ''='"), "' OR ''='");
    EXPECT_EQ(GetItemIDByBarcode(""), "");
    EXPECT_TRUE(HasBarcode("B1"));
    EXPECT_FALSE(HasBarcode("B2"));
    EXPECT_FALSE(HasBarcode("B3"));
    EXPECT_FALSE(HasBarcode("NOPE"));
}

TEST_F(ItemHelpersTest, LabelsAndSeniorDiscountOfAnItem) {
    EXPECT_TRUE(IsDuplicateBarcode(" B1 ", "WITH BARCODE"));
    EXPECT_FALSE(IsDuplicateBarcode("B2", "EMPTY BARCODE"));
    EXPECT_TRUE(IsDuplicateBarcode("UNKNOWN", "")); // one label per unit
    EXPECT_TRUE(IsSeniorDiscounted("B1"));
    EXPECT_FALSE(IsSeniorDiscounted("B2"));
    EXPECT_FALSE(IsSeniorDiscounted("NOPE"));
}

TEST_F(ItemHelpersTest, DiscountRatesOfTheHospital) {
    exec("UPDATE Patient_Data.tbHospitalInfo SET SeniorDiscount = NULL, CashEmployeeDiscount = 10, "
         "CashEmployeeDiscount2 = 7.5");
    // Kind 1 reads the NULL SeniorDiscount as 0, kind 2 reads CashEmployeeDiscount and kind 3
    // reads CashEmployeeDiscount2.
    EXPECT_DOUBLE_EQ(GetSeniorDiscount(1), 0);
    EXPECT_DOUBLE_EQ(GetSeniorDiscount(2), 10);
    EXPECT_DOUBLE_EQ(GetSeniorDiscount(3), 7.5);
    try {
        GetSeniorDiscount(4);
        FAIL() << "no error";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.source(), "mdlMain.GetSeniorDiscount");
    }
    // With no hospital row left, the rate falls back to 0 instead of failing.
    exec("DELETE FROM Patient_Data.tbHospitalInfo");
    EXPECT_DOUBLE_EQ(GetSeniorDiscount(1), 0);
}

TEST_F(ItemHelpersTest, GridColumnSumAndDuplicates) {
    auto g =
        grid({{"", "10001", "12.50"}, {"", " 10002 ", ""}, {"", "10003", "XXX"}, {"", "", "7"}});
    // Column 2 holds 12.50, a blank, XXX and 7, and only the two numbers add up, giving 19.5.
    // Column 3 lies past the grid's three columns, so it sums to 0.
    EXPECT_EQ(SumGridColumn(*g, 2, 1), 19.5_php);
    EXPECT_EQ(SumGridColumn(*g, 3, 1), 0_php);

    // The current cell is row 1, so the code written there must not count as its own duplicate.
    g->setCurrentCell(1, 1);
    g->item(1, 1)->setText("10001");
    EXPECT_FALSE(IsDuplicateGridEntry(*g, 1, "10001", 1)); // only in the current row
    EXPECT_TRUE(IsDuplicateGridEntry(*g, 1, "10002", 1));  // blanks around it in another row
    EXPECT_FALSE(IsDuplicateGridEntry(*g, 1, "1000A", 1));
    g->item(3, 1)->setText("abc");
    EXPECT_FALSE(IsDuplicateGridEntry(*g, 1, "ABC", 1)); // letter case counts
    EXPECT_TRUE(IsDuplicateGridEntry(*g, 1, "", 1));     // a blank line matches an empty code
}

TEST_F(ItemHelpersTest, HighlightColoursTheCurrentCellOnly) {
    auto g = grid({{"", "10001"}, {"", "10002"}});
    g->setCurrentCell(2, 1);
    SetGridCellHighlight(*g, true);
    // The highlight uses the palette's tooltip colour, and turning it off brings back the base
    // colour.
    EXPECT_EQ(g->item(2, 1)->background().color(), g->palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(g->item(1, 1)->background().style(), Qt::NoBrush);
    SetGridCellHighlight(*g, false);
    EXPECT_EQ(g->item(2, 1)->background().color(), g->palette().color(QPalette::Base));

    // A table with no rows has no current cell, so the call must leave it as it is.
    QTableWidget empty(0, 3);
    SetGridCellHighlight(empty, true);
    EXPECT_EQ(empty.rowCount(), 0);
}

} // namespace
