// The "Previous Orders" grid filled from the drug component on a hospital of the test's own.

#include "EntryGridTestWindow.h"

#include "core/mdlMain.h"
#include "platform/db/Connection.h"
#include "suite/Component.h"
#include "support/PharmacyTest.h"
#include "support/Screenshot.h"
#include "support/TestDataFolder.h"

#include <QPalette>

using namespace entrygridtest;

namespace {

// Each test gets its own TestDataFolder, and SetUp points the global drug component at it. Both
// stock-card helpers write into that folder, so the rows one test adds never reach another test.
class EntryGridPreviousOrders : public support::PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        // LoadListProfile is expected to read through mdlMain::DrugComponent, so the component
        // must be created and connected before any test body runs; a failed creation or connection
        // stops SetUp through the ASSERTs.
        mdlMain::DrugComponent =
            suite::createComponentAs<suite::DrugComponent>(QStringLiteral("DrugComponent"));
        ASSERT_TRUE(mdlMain::DrugComponent);
        ASSERT_TRUE(mdlMain::DrugComponent->InitConnect(folder.connection().connectionString()));
        // Both items carry generic 99001, which lets the generic lookup in the first test find two
        // products while the plain item lookup finds one.
        folder.addItem(
            {.id = "EG-001", .name = "ZINC SULFATE", .desc = "20MG TAB", .generic = 99001});
        folder.addItem({.id = "EG-002", .name = "ZINC SULFATE", .desc = "SYRUP", .generic = 99001});
        // These are the only two PH charges for kPatient, one per item; they are the lines the
        // previous-orders grid is expected to show.
        charge("EG-001", "2025-03-10 09:15:00", 6, "After meals");
        charge("EG-002", "2025-03-12 14:40:00", 1, "");
        // A return and another patient's charge are no earlier orders of this patient.
        folder.addRow(QStringLiteral("Inventory.tbInvStockCard"),
                      {{"IdNum", kPatient},
                       {"ItemID", "EG-001"},
                       {"SummaryCode", "PC"},
                       {"TransactionKind", 2},
                       {"TransDate", "2025-03-11 10:00:00"},
                       {"Quantity", 2}});
        folder.addRow(QStringLiteral("Inventory.tbInvStockCard"),
                      {{"IdNum", "7700001"},
                       {"ItemID", "EG-001"},
                       {"SummaryCode", "PH"},
                       {"TransDate", "2025-03-11 10:00:00"},
                       {"Quantity", 4}});
    }

    // Every charge row is a PH entry for kPatient with dosage TID, which is why column 1 of the
    // filled grid reads "TID".
    void charge(const char* item, const char* date, int quantity, const char* remarks) {
        folder.addRow(QStringLiteral("Inventory.tbInvStockCard"), {{"IdNum", kPatient},
                                                                   {"ItemID", item},
                                                                   {"SummaryCode", "PH"},
                                                                   {"TransDate", date},
                                                                   {"Quantity", quantity},
                                                                   {"DosageID", "TID"},
                                                                   {"Remarks", remarks}});
    }

    // The digits match the caption " 7700432" passed to LoadListProfile; the leading blank in that
    // caption does not stop the rows being matched to this patient.
    static inline const QString kPatient = QStringLiteral("7700432");
    support::TestDataFolder folder;
};

// A plain item lookup is checked first and a generic lookup second, both on the same grid, so the
// second load must reshape the columns the first one set.
TEST_F(EntryGridPreviousOrders, ShowsThePatientsEarlierOrdersOfTheItem) {
    TestWindow w(Kind::Request, 2);
    platform::FlexGrid* previous = w.entry().flexMSHPrevious();
    ASSERT_TRUE(previous);

    // The header label's caption, leading blank included, names the patient.
    EXPECT_EQ(w.entry().LoadListProfile(QStringLiteral(" 7700432"), QStringLiteral("EG-001")), 1);
    // A single earlier order of EG-001 gives the heading row plus one data row, and the return
    // value counts only the data rows.
    EXPECT_EQ(previous->Rows(), 2);
    EXPECT_EQ(previous->Cols(), 5);
    EXPECT_EQ(previous->TextMatrix(0, 0), "Trans. Date");
    EXPECT_EQ(previous->TextMatrix(0, 4), "Remark");
    EXPECT_TRUE(previous->TextMatrix(1, 0).startsWith("03/10/2025"));
    EXPECT_EQ(previous->TextMatrix(1, 1), "TID");
    EXPECT_EQ(previous->TextMatrix(1, 2), "6");
    EXPECT_EQ(previous->TextMatrix(1, 4), "After meals");
    // The Remark column is twice the date column's width, give or take one pixel expressed in
    // twips, so small rounding is allowed.
    EXPECT_NEAR(previous->ColWidth(4), 2 * previous->ColWidth(0),
                platform::FlexGrid::kTwipsPerPixel);
    // Its current cell is marked as the one being looked at.
    EXPECT_EQ(previous->item(1, 0)->background().color(),
              previous->palette().color(QPalette::ToolTipBase));

    // A generic request not yet resolved lists every product of the generic.
    EXPECT_EQ(w.entry().LoadListProfile(QStringLiteral(" 7700432"), QStringLiteral("99001"), true),
              2);
    // The generic lookup adds a Product Name column at index 1, making six columns, and shifts the
    // other columns right by one.
    EXPECT_EQ(previous->Cols(), 6);
    EXPECT_EQ(previous->TextMatrix(0, 1), "Product Name");
    // The product name joins the item's name and description with one space. The later charge, for
    // EG-002, comes out above the earlier one.
    EXPECT_EQ(previous->TextMatrix(1, 1), "ZINC SULFATE SYRUP");
    EXPECT_EQ(previous->TextMatrix(2, 1), "ZINC SULFATE 20MG TAB");

    // A picture is taken only when a looking folder is configured. The reload after showing makes
    // the picture show the single-item list rather than the generic one left by the previous step.
    if (!support::lookingFolder().isEmpty()) {
        ASSERT_TRUE(w.showActive());
        w.entry().LoadListProfile(QStringLiteral(" 7700432"), QStringLiteral("EG-001"));
        EXPECT_TRUE(support::keepPicture(w, "EntryGridPrevious"));
    }
}

// An earlier successful load fills the grid first, so this test shows that an empty result
// replaces old data rather than leaving it behind.
TEST_F(EntryGridPreviousOrders, NoEarlierOrdersLeaveTheHeadingAndOneEmptyLine) {
    TestWindow w(Kind::Request, 2);
    platform::FlexGrid* previous = w.entry().flexMSHPrevious();
    ASSERT_EQ(w.entry().LoadListProfile(kPatient, QStringLiteral("EG-001")), 1);
    EXPECT_EQ(w.entry().LoadListProfile(kPatient, QStringLiteral("NOSUCH")), 0);
    EXPECT_EQ(previous->Rows(), 2);
    EXPECT_EQ(previous->Cols(), 5);
    // The empty result's heading carries a trailing blank, unlike the "Trans. Date" heading of a
    // filled result, and the lone data row is left with empty cells.
    EXPECT_EQ(previous->TextMatrix(0, 0), "Trans. Date ");
    EXPECT_EQ(previous->TextMatrix(1, 0), "");
    EXPECT_EQ(previous->TextMatrix(1, 2), "");
}

} // namespace
