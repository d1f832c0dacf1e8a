// The outside medicines' records: "OM" numbers, the rows a save writes (all or nothing), the
// posted list of an admission, the item list and the cancellation of a number.

#include "OutsideMedsTest.h"

#include "outsidemeds/clsOutsideMeds.h"

#include <QTableWidget>

using namespace outsidetest;

namespace {

class RecordsTest : public OutsideMedsTest {
protected:
    // A grid as the window's: row 0 the heading, then lines of code, dosage and quantity.
    QTableWidget grid{1, frmOutsideMeds::kColumns};

    void addLine(const QString& code, const QString& dosage, const QString& quantity) {
        const int row = grid.rowCount();
        grid.setRowCount(row + 1);
        grid.setItem(row, Col::colCode, new QTableWidgetItem(code));
        grid.setItem(row, Col::colDosage, new QTableWidgetItem(dosage));
        grid.setItem(row, Col::colQuantity, new QTableWidgetItem(quantity));
        grid.setItem(row, Col::colRemarks, new QTableWidgetItem("not recorded"));
    }

    bool save(clsOutsideMeds& record) {
        return record.Save(grid, " 990201", " 2599201 ", "MW-990");
    }

    void addRow(const QString& refnum, const QString& idnum, const QString& item,
                const QString& when, const QVariant& status = {}) {
        folder.addRow("Inventory.tbinvOutSideMedsStockCard", {{"SummaryCode", "PH"},
                                                              {"Idnum", idnum},
                                                              {"Itemid", item},
                                                              {"Transdate", when},
                                                              {"Refnum", refnum},
                                                              {"Quantity", "2"},
                                                              {"DosageID", "TID"},
                                                              {"Status", status}});
    }
};

// The counter holds the last number used; NULL and a missing row count as 0. A save takes the
// next number for all its rows and leaves the counter at it.
TEST_F(RecordsTest, NumbersFollowTheCounter) {
    const struct {
        const char* name;
        QVariant counter;
        bool missingRow;
        QString number;
    } cases[] = {
        {"zero", 0, false, "OM1"}, {"null", QVariant(), false, "OM1"}, {"no row", 0, true, "OM1"},
        {"56", 56, false, "OM57"}, {"1023", 1023, false, "OM1024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.exec("DELETE FROM Inventory.tbinvOutSideMedsStockCard");
        folder.exec("DELETE FROM Inventory.tbInvOutsideMedsChargeSlip");
        folder.exec("DELETE FROM Inventory.tbPharmaNumbersTaken");
        if (!c.missingRow)
            folder.addRow("Inventory.tbInvOutsideMedsChargeSlip",
                          {{"ChargeslipNumber", c.counter}});
        clsOutsideMeds record;
        EXPECT_EQ(record.getChargeSlip(), c.number);
        grid.setRowCount(1);
        addLine(kLagundi.code, "TID", "2");
        addLine(kInsulin.code, "OD", "1");
        ASSERT_TRUE(save(record));
        EXPECT_EQ(record.SavedNumber(), c.number);
        EXPECT_EQ(omRows(c.number).recordCount(), 2);
        EXPECT_EQ("OM" + counter().toString(), c.number);
        EXPECT_EQ(record.getChargeSlip(), "OM" + QString::number(counter().toInt() + 1));
    }
}

// Every line with a code is written in grid order, whatever else it holds; the values are stored
// as given, apostrophes included; the pharmacy's own stock card and stock stay as they are.
TEST_F(RecordsTest, SaveWritesEveryCodedLine) {
    mdlMain::gstrEmployeeCode = "1004"; // a later log-on does not sign the rows
    addLine(kLagundi.code, "TID", "2");
    addLine("", "BID", "3");
    addLine(kInsulin.code, "", "2.5");
    addLine(kAlbumin.code, "Q'6H", "");
    const auto stockCard = [&] {
        return folder.query("SELECT count(*) AS n FROM Inventory.tbInvStockCard").field("n");
    };
    const QVariant linesBefore = stockCard();
    clsOutsideMeds record;
    ASSERT_TRUE(record.Save(grid, " 990201", " 2599201 ", "O'BRIEN-1"));

    db::Recordset rows = omRows("OM57");
    ASSERT_EQ(rows.recordCount(), 3);
    EXPECT_EQ(rows.text("SummaryCode"), "PH");
    EXPECT_EQ(rows.text("Hospnum"), "990201");
    EXPECT_EQ(rows.text("Idnum"), "2599201");
    EXPECT_EQ(rows.text("Itemid"), kLagundi.code);
    EXPECT_EQ(rows.text("Transdate"), "2026-03-12 14:20:05");
    EXPECT_EQ(rows.text("Revenueid"), "PH");
    EXPECT_EQ(rows.text("Quantity"), "2");
    EXPECT_EQ(rows.text("UserID"), mdlMain::SessionComponent->EmployeeCode);
    EXPECT_EQ(rows.text("DosageID"), "TID");
    EXPECT_EQ(rows.text("LocationID"), "20");
    EXPECT_EQ(rows.text("RoomID"), "O'BRIEN-1");
    EXPECT_EQ(rows.text("Shift"), "2");
    EXPECT_EQ(rows.text("HostName"), kHost);
    EXPECT_TRUE(rows.field("Status").isNull());
    rows.moveNext();
    EXPECT_EQ(rows.text("Itemid"), kInsulin.code);
    EXPECT_EQ(rows.text("Quantity"), "2.5");
    EXPECT_EQ(rows.text("DosageID"), "");
    rows.moveNext();
    EXPECT_EQ(rows.text("DosageID"), "Q'6H");
    EXPECT_EQ(rows.text("Quantity"), "");
    EXPECT_EQ(counter().toInt(), 57);

    EXPECT_EQ(stockCard(), linesBefore);
    EXPECT_DOUBLE_EQ(folder
                         .query("SELECT StockOnHand FROM Inventory.tbinvent WHERE ItemID = ? AND "
                                "LocationID = '20'",
                                {kLagundi.code})
                         .field("StockOnHand")
                         .toDouble(),
                     kLagundi.stock);
}

// A save without a coded line writes nothing and takes no number; a failing line writes nothing
// of the save and leaves the counter.
TEST_F(RecordsTest, SaveIsAllOrNothing) {
    addLine("", "TID", "2");
    clsOutsideMeds record;
    EXPECT_TRUE(save(record));
    EXPECT_EQ(record.SavedNumber(), "");
    EXPECT_EQ(counter().toInt(), 56);

    folder.refuse("trFailingLine", "Inventory.tbinvOutSideMedsStockCard", "INSERT",
                  "disk I/O error", "NEW.Itemid = 'BROKEN'");
    addLine(kLagundi.code, "TID", "2");
    addLine("BROKEN", "TID", "1");
    EXPECT_FALSE(save(record));
    EXPECT_EQ(record.SavedNumber(), "");
    EXPECT_EQ(omRowCount(), 0);
    EXPECT_EQ(counter().toInt(), 56);
}

TEST_F(RecordsTest, ListOfPostedShowsOneAdmissionInOrder) {
    folder.addItem({.id = "880099", .name = "AAA FIRST"});
    addRow("OM9", kPatient, kLagundi.code, "2026-03-11 10:00:00");
    addRow("OM9", kPatient, "880099", "2026-03-11 10:00:00");
    addRow("OM8", kPatient, "GONE", "2026-03-10 08:00:00");
    addRow("OM9", kOther, kInsulin.code, "2026-03-09 08:00:00");
    folder.exec("UPDATE Inventory.tbinvOutSideMedsStockCard SET DosageID = 'XYZ' "
                "WHERE Itemid = 'GONE'");

    db::Recordset rs = clsOutsideMeds().ListOfPosted(" " + kPatient + " ");
    EXPECT_EQ(rs.fieldNames(), QStringList({"TransDate", "Refnum", "itemid", "Item Description",
                                            "Dosageid", "Quantity"}));
    ASSERT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.text("itemid"), "GONE");
    EXPECT_EQ(rs.text("Item Description"), "");
    EXPECT_TRUE(rs.field("Dosageid").isNull()); // not in the dosage table
    rs.moveNext();
    EXPECT_EQ(rs.text("Item Description"), "AAA FIRST");
    EXPECT_EQ(rs.text("Dosageid"), "TID");
    rs.moveNext();
    EXPECT_EQ(rs.text("Item Description"), "LAGUNDI600MG TABLET");
    EXPECT_EQ(rs.text("Quantity"), "2");

    EXPECT_EQ(clsOutsideMeds().ListOfPosted(kCash).recordCount(), 0);
}

// Active outside medicines of the pharmacy, by code or by a part of the name, letter case aside;
// "%" and "_" are letters of the name like any other.
TEST_F(RecordsTest, ItemListFindsActiveOutsideMedicines) {
    const auto outside = [&](const char* id, const char* name, QStringList locations = {"20"},
                             const char* status = "0") {
        folder.addItem({.id = id,
                        .name = name,
                        .locations = locations,
                        .master = {{"ItemClassificationID", "OUTM"}},
                        .stockRow = {{"ItemStatus", status}}});
    };
    outside("880010", "VITAMIN C 100% NATURAL");
    outside("880011", "VITAMIN C 100 TABS");
    outside("880012", "FISH_OIL");
    outside("880013", "FISH2OIL");
    outside("880014", "LAGUNDI SYRUP", {"17"});      // not at the pharmacy
    outside("880015", "LAGUNDI DROPS", {"20"}, "1"); // not carried there any more
    folder.addItem({.id = "880016", .name = "LAGUNDI (PHARMACY)"});

    const auto codes = [](const db::Recordset& rs) {
        QStringList list;
        for (const auto& row : rs.rows())
            list << row.at(0).toString();
        return list;
    };
    const struct {
        const char* search;
        QStringList codes;
    } cases[] = {
        {"lagundi", {kLagundi.code}}, {"100%", {"880010"}}, {"H_", {"880012"}},
        {"880003", {"880003"}},       {"NO SUCH", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(codes(clsOutsideMeds().ItemList(c.search)), c.codes) << c.search;

    const db::Recordset all = clsOutsideMeds().ItemList("");
    EXPECT_EQ(all.fieldNames(), QStringList({"itemid", "itemname", "itemdesc", "barcode"}));
    EXPECT_EQ(codes(all),
              QStringList({kAlbumin.code, "880013", "880012", kInsulin.code, kLagundi.code,
                           kMorphine.code, kSambong.code, "880011", "880010"}));
}

// An "OM" number is withdrawn for one admission only, and not at all once an item of it was
// administered.
TEST_F(RecordsTest, CancelTransactionSparesAdministeredAndOtherAdmissions) {
    addRow("OM9", kPatient, kLagundi.code, "2026-03-11 10:00:00");
    addRow("OM9", kPatient, kInsulin.code, "2026-03-11 10:00:00");
    addRow("OM9", kOther, kInsulin.code, "2026-03-11 10:00:00");
    addRow("OM7", kOther, kAlbumin.code, "2026-03-10 10:00:00");
    addRow("OM7", kOther, kLagundi.code, "2026-03-10 10:00:00", "A");

    EXPECT_EQ(clsOutsideMeds().CancelTransaction(kOther, "OM7"),
              clsOutsideMeds::Cancel::Administered);
    EXPECT_EQ(omRows("OM7").recordCount(), 2);

    EXPECT_EQ(clsOutsideMeds().CancelTransaction(" " + kPatient, "OM9 "),
              clsOutsideMeds::Cancel::Cancelled);
    db::Recordset left = omRows("OM9");
    ASSERT_EQ(left.recordCount(), 1);
    EXPECT_EQ(left.text("Idnum"), kOther);
    EXPECT_EQ(counter().toInt(), 56);
}

} // namespace
