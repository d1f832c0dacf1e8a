/*
 * Exercises the routines that stage charge-slip lines in Inventory.tbPharmaChargePrint and
 * credit-memo lines in Inventory.tbPharmaCMPrint, plus the preview and cash-print erasers. Lines
 * are written with AppendCharge and AppendCM and removed with EraseCharge, EraseCM,
 * EraseChargePreview and DeleteCashPrint. The tests count rows per key to show which rows each
 * eraser takes. Writes and EraseCM raise platform::AppError for over-long keys, while EraseCharge
 * with an over-long slip number erases nothing and raises nothing. A missing session component
 * yields an error that names its source.
 */
#include "SharedRulesFixture.h"
#include "support/Pesos.h"

#include "core/SlipPrintLines.h"
#include "platform/AppError.h"

namespace {

using namespace mdlMain;

class SlipPrintLinesTest : public support::SharedRulesTest {
protected:
    // Counts staged charge lines under one user and slip number; 0 means EraseCharge left nothing
    // under that pair.
    int chargeLines(const QString& user, const QString& ref) {
        return scalar("SELECT count(*) FROM Inventory.tbPharmaChargePrint WHERE UserID = ? AND "
                      "RefNum = ?",
                      {user, ref})
            .toInt();
    }
    int cmLines(const QString& user, const QString& ref) {
        return scalar("SELECT count(*) FROM Inventory.tbPharmaCMPrint WHERE UserID = ? AND "
                      "RefNum = ?",
                      {user, ref})
            .toInt();
    }
};

TEST_F(SlipPrintLinesTest, LinesAreKeptUnderTheirKeyAndErasedByIt) {
    // Longer than the 200 characters a print line once took: kept whole.
    const QString description = QString(250, 'D');
    // The same slip is written under both PHARMA-09 and 1001, so the erase below can show that the
    // user column keeps them apart.
    AppendCharge("PHARMA-09", "00100001", description, 2, 19.99_php, "900001", "10001", "");
    AppendCharge("PHARMA-09", "00100001", "second", 1, 5_php, "900001", "10002", "TID");
    AppendCharge("1001", "00100001", "other key", 1, 5_php, "900001", "10002", "TID");
    // The column checks below read this call back: QtyIssued 3 and charge slip 00100001.
    AppendCM("1001", "CM004100", description, 1.5, 7.25_php, "00100001", 3, "900001");

    const db::Recordset first = query("SELECT * FROM Inventory.tbPharmaChargePrint WHERE ItemID = "
                                      "'10001'");
    ASSERT_EQ(first.recordCount(), 1);
    EXPECT_EQ(first.text("Description"), description);
    // An empty dosage argument is accepted and reads back as empty text.
    EXPECT_EQ(first.text("Dosage"), "");
    EXPECT_EQ(first.money("Amount"), 19.99_php);
    const db::Recordset cm = query("SELECT * FROM Inventory.tbPharmaCMPrint");
    ASSERT_EQ(cm.recordCount(), 1);
    EXPECT_EQ(cm.text("Description"), description);
    EXPECT_EQ(cm.field("QtyIssued").toInt(), 3);
    EXPECT_EQ(cm.text("ChargeSlip"), "00100001");

    // Only PHARMA-09's lines for the slip go; the 1001 line under the same slip stays, as the two
    // counts show.
    EraseCharge("PHARMA-09", "900001", "00100001");
    EXPECT_EQ(chargeLines("PHARMA-09", "00100001"), 0);
    EXPECT_EQ(chargeLines("1001", "00100001"), 1);
    // Patient 900002 differs from the stored 900001, so the memo line stays: the patient is part
    // of the erase key.
    EraseCM("1001", "900002", "CM004100");
    EXPECT_EQ(cmLines("1001", "CM004100"), 1);
    EraseCM("1001", "900001", "CM004100");
    EXPECT_EQ(cmLines("1001", "CM004100"), 0);
}

// A key longer than its parameter is refused: nothing is written or erased under a cut key.
TEST_F(SlipPrintLinesTest, ParameterSizesAreKept) {
    AppendCharge("1001", "0010000001", "x", 1, 1_php, "900001", "10001", "");
    // The 12-character slip number matches no row and is not refused, so the stored 10-character
    // slip keeps its line.
    EXPECT_NO_THROW(EraseCharge("1001", "900001", "001000000123")); // 12 characters
    EXPECT_EQ(chargeLines("1001", "0010000001"), 1);
    // Unlike EraseCharge, EraseCM raises AppError for the 11-character memo number.
    EXPECT_THROW(EraseCM("1001", "900001", "CM00410000X"), platform::AppError);
    EXPECT_THROW(AppendCharge("1001", "00100000011", "x", 1, 1_php, "900001", "10001", ""),
                 platform::AppError);
    // The 36-character dosage is refused too, even though the slip number here is short.
    EXPECT_THROW(AppendCharge("1001", "1", "x", 1, 1_php, "900001", "10001", QString(36, 'Q')),
                 platform::AppError);
    // The refused 11-character write left no row behind.
    EXPECT_EQ(chargeLines("1001", "00100000011"), 0);
}

TEST_F(SlipPrintLinesTest, PreviewAndCashPrintClearTheirOwnLines) {
    // Sets only the slip, patient, employee and workstation columns of a preview row.
    auto preview = [&](const QString& host, const QString& user) {
        folder->addRow(
            "Inventory.tbPharmaChargePreview",
            {{"RefNum", "00100001"}, {"IdNum", "900001"}, {"UserID", user}, {"HostID", host}});
    };
    preview("PHARMA-09", "1001");
    preview("PHARMA-09", "1002"); // written after a log-on of another employee
    preview("PHARMA-01", "1001");
    // Both PHARMA-09 rows go, including employee 1002's, while PHARMA-01's row for the same
    // employee stays; the query below therefore reads '1 PHARMA-01'.
    EraseChargePreview("00100001", "900001", "1001", "PHARMA-09");
    EXPECT_EQ(scalar("SELECT count(*) || ' ' || max(HostID) FROM Inventory.tbPharmaChargePreview"),
              "1 PHARMA-01");

    folder->addRow("Inventory.tbPharmaCashPrint", {{"UserID", "PHARMA-09"}, {"CISlip", "PH1"}});
    folder->addRow("Inventory.tbPharmaCashPrint", {{"UserID", "PHARMA-01"}, {"CISlip", "PH2"}});
    // Removes only the rows whose UserID is PHARMA-09.
    DeleteCashPrint("PHARMA-09");
    EXPECT_EQ(scalar("SELECT count(*) || ' ' || max(UserID) FROM Inventory.tbPharmaCashPrint"),
              "1 PHARMA-01");

    // With the session component gone, the call fails and the error names mdlMain.DeleteCashPrint
    // as its source.
    SessionComponent.reset();
    try {
        DeleteCashPrint("PHARMA-09");
        // Reached only when no AppError is raised.
        FAIL() << "no error";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.source(), "mdlMain.DeleteCashPrint");
    }
}

} // namespace
