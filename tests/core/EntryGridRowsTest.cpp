// The entry grid's row functions and the reading of numbers out of cell text.

#include "EntryGridTestWindow.h"

#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/LineMarkers.h"
#include "support/PharmacyTest.h"

#include <QPushButton>

using namespace entrygridtest;

namespace {

using EntryGridRows = EntryGridTest;

// Value yields the number at the start of the cell text and 0 when there is none. "1,234.5" reads
// as 1 because the comma ends the number, and ".50" and "-0.4" show that a bare point and a minus
// sign are accepted.
TEST_F(EntryGridRows, CellsReadAsTheirLeadingNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12.5", 12.5}, {"12.5 mg", 12.5}, {" 3", 3},      {"XXX", 0}, {"", 0},
        {"n/a", 0},     {".50", 0.5},      {"-0.4", -0.4}, {"!!!", 0}, {"1,234.5", 1},
    };
    // One sample line is made in the manual layout, where column 6 holds the amount.
    TestWindow& w = make(Kind::Manual, 1);
    for (const auto& c : cases) {
        w.grid().setTextMatrix(1, 6, QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(w.entry().Value(1, 6), c.value) << c.text;
    }
}

// TotalCharges sums the amount column, column 6, over the data rows.
TEST_F(EntryGridRows, TotalChargesCountsMarkersAndBlanksAsZero) {
    TestWindow& w = make(Kind::Manual, 0);
    EXPECT_EQ(w.entry().TotalCharges(), "0.00");
    w.grid().setTextMatrix(1, 6, QStringLiteral("12.5"));
    w.grid().setTextMatrix(2, 6, LineMarkers::XXX);
    EXPECT_EQ(w.entry().TotalCharges(), "12.50");
    w.grid().setTextMatrix(3, 6, QStringLiteral("1234.5"));
    // 12.5 + 0 + 1234.5 = 1247.00: the marker counts as zero, and the manual window prints no
    // thousands separator.
    EXPECT_EQ(w.entry().TotalCharges(), "1247.00");

    TestWindow& cash = make(Kind::Cash, 0);
    cash.grid().setTextMatrix(1, 6, QStringLiteral("1234.5"));
    cash.grid().setTextMatrix(4, 6, QStringLiteral(".25"));
    cash.grid().setTextMatrix(2, 10, QStringLiteral("100"));
    // The cash window groups thousands, so 1234.5 + .25 prints as "1,234.75".
    EXPECT_EQ(cash.entry().TotalCharges(), "1,234.75");
    // TotalOf sums any column given by number; here only row 2 of column 10 holds a value.
    EXPECT_EQ(cash.entry().TotalOf(10), "100.00");
}

TEST_F(EntryGridRows, BlankRowLooksAtEveryColumnButTheLineNumber) {
    TestWindow& w = make(Kind::Cash, 0);
    EXPECT_TRUE(w.entry().BlankRow(1));
    w.grid().setTextMatrix(1, 2, QStringLiteral("   "));
    EXPECT_TRUE(w.entry().BlankRow(1));
    w.grid().setTextMatrix(1, 15, QStringLiteral("x")); // a hidden column counts
    EXPECT_FALSE(w.entry().BlankRow(1));
    // The cash grid has 31 rows, so 30 data rows. Marking row 1 leaves 29 blank.
    EXPECT_EQ(w.entry().BlankRows(), 29);
}

// NoSaveRows lists rows that hold something but fail CanSaveRow, which needs a code and a quantity
// above zero. Each row number is written with a leading blank and the numbers are joined by ", ".
TEST_F(EntryGridRows, NoSaveRowsListsTheIncompleteLines) {
    TestWindow& w = make(Kind::Cash, 0);
    EXPECT_EQ(w.entry().NoSaveRows(), "");
    w.grid().setTextMatrix(3, 1, QStringLiteral("10021"));
    EXPECT_EQ(w.entry().NoSaveRows(), " 3");
    w.grid().setTextMatrix(2, 1, QStringLiteral("10107"));
    w.grid().setTextMatrix(5, 4, QStringLiteral("2"));
    w.grid().setTextMatrix(3, 4, QStringLiteral("1"));
    // Row 2 has a code but no quantity and row 5 a quantity but no code, so both are listed. Row 3
    // now has both and drops out.
    EXPECT_EQ(w.entry().NoSaveRows(), " 2,  5");
    // Rows 2, 3 and 5 are no longer blank, so 30 − 3 = 27 remain blank.
    EXPECT_EQ(w.entry().BlankRows(), 27);
}

// In these windows CanSave is true once at least one line passes CanSaveRow; a quantity of "0" is
// not enough.
TEST_F(EntryGridRows, CanSaveNeedsOneCompleteLineInTheManualAndCashWindows) {
    for (Kind kind : {Kind::Manual, Kind::Cash}) {
        TestWindow& w = make(kind, 2);
        EXPECT_FALSE(w.entry().CanSave());
        w.grid().setTextMatrix(2, w.qtyCol, QStringLiteral("0"));
        EXPECT_FALSE(w.entry().CanSave());
        w.grid().setTextMatrix(2, w.qtyCol, QStringLiteral("3"));
        EXPECT_TRUE(w.entry().CanSave());
    }
}

TEST_F(EntryGridRows, CanSaveNeedsEveryLineInTheRequestWindows) {
    TestWindow& empty = make(Kind::Request, 0);
    // Zero requested lines still makes one data row, because the layout uses at least one.
    ASSERT_EQ(empty.grid().Rows(), 2);
    EXPECT_TRUE(empty.entry().CanSave()); // a single blank line

    TestWindow& w = make(Kind::Request, 3);
    EXPECT_FALSE(w.entry().CanSave());
    for (int row = 1; row <= 3; ++row)
        w.grid().setTextMatrix(row, 5, QStringLiteral("1"));
    EXPECT_TRUE(w.entry().CanSave());
    w.grid().setRows(5); // a blank line among the filled ones
    EXPECT_FALSE(w.entry().CanSave());
}

// One line is started in the editor before clearing, so the test checks that ClearAll also closes
// the editor and the lookup button.
TEST_F(EntryGridRows, ClearAllEmptiesTheLinesButKeepsTheirNumbers) {
    TestWindow& w = make(Kind::Manual, 4);
    ASSERT_TRUE(w.showActive());
    w.entry().SetCurrentCell(2, 4);
    type("5");
    w.entry().ClearAll();
    for (int row = 1; row < w.grid().Rows(); ++row) {
        EXPECT_TRUE(w.entry().BlankRow(qint16(row))) << row;
        // Column 0 keeps its line number, written with a leading blank.
        EXPECT_EQ(w.grid().TextMatrix(row, 0), QStringLiteral(" %1").arg(row));
    }
    // ClearAll leaves the heading row untouched.
    EXPECT_EQ(w.grid().TextMatrix(0, 1), "Code ");
    EXPECT_FALSE(w.entry().EditorShown());
    EXPECT_EQ(w.entry().EditorText(), "");
    EXPECT_FALSE(w.entry().cmdEntry()->isVisible());
}

} // namespace
