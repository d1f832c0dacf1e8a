/*
 * Tests the stock-card routines. These cover how a StockCardLine becomes the positional values the
 * drug component writes, how session fields are filled, and how posted numbers and charge-line
 * lots are found. They also cover lot selection from a combo box into a grid, how the cash-sale
 * AppendStockCard reorders its 33 parameters, and how the charge-slip series hands out numbers.
 * Posting tests take slip or memo numbers inside a db::Transaction before appending and commit
 * before reading back.
 */
#include "SharedRulesFixture.h"

#include "core/SlipPrintLines.h"
#include "core/StockCard.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/db/Transaction.h"
#include "suite/ChargeSlipSeries.h"
#include "suite/DrugComponent.h"
#include "suite/HospitalNumbers.h"
#include "support/FixedClock.h"
#include "support/ServerFunctions.h"

#include <QComboBox>

namespace {

using namespace mdlMain;

class StockCardTest : public support::SharedRulesTest {
protected:
    // A charge line as the in-patient request window fills it.
    static StockCardLine requestLine() {
        StockCardLine line;
        line.hospitalNumber = "H900001";
        line.patientId = "900001";
        line.itemCode = "10001";
        line.postingTime = "03/14/2025 10:05:09";
        line.reference = "00200001";
        line.quantity = 3;
        line.amount = platform::Money::fromCentavos(3750);
        line.employeeCode = "1001";
        line.dosage = "TID";
        line.doctorCode = "101";
        line.room = "ICU-01";
        line.shift = 1;
        line.remarks = "STAT";
        line.requestNumber = "555";
        line.requestSource = RequestSource::StationRequest;
        line.creditMemoNumber = "10077"; // the item the station asked for
        line.hostId = "PHARMA-09";
        return line;
    }
    void addCardRow(const QVariantMap& values) {
        folder->addRow("Inventory.tbInvStockCard", values);
    }
};

// toValues gives 28 values without an account number and 31 with one. The account lands at index
// 30, after two unset values. Unset positions come out as invalid QVariants. Index 6 holds 0 and
// index 11 holds "20", though requestLine sets neither.
TEST_F(StockCardTest, LineGivesItsPositionsAndLeavesOutTheRest) {
    StockCardLine line = requestLine();
    QVariantList values = line.toValues();
    ASSERT_EQ(values.size(), 28);
    EXPECT_EQ(values[0], "H900001");
    EXPECT_EQ(values[4], "00200001");
    EXPECT_EQ(values[6].toInt(), 0);
    EXPECT_EQ(values[11], "20");
    EXPECT_EQ(values[14].toInt(), 1);
    // These positions are 1-based, hence position - 1.
    for (int position : {16, 17, 18, 19, 22, 24, 26, 27})
        EXPECT_FALSE(values[position - 1].isValid()) << position;
    EXPECT_EQ(values[22].toInt(), 1);
    EXPECT_EQ(values[24], "10077");
    EXPECT_EQ(values[27], "PHARMA-09");

    line.accountNumber = "P0001";
    values = line.toValues();
    ASSERT_EQ(values.size(), 31);
    EXPECT_FALSE(values[28].isValid());
    EXPECT_FALSE(values[29].isValid());
    EXPECT_EQ(values[30], "P0001");
}

// FillSessionFields takes the employee code and host id from the globals, the shift from frmShift
// and the posting time from the clock. For example, 16:07:02 on 14 March 2025 is formatted as
// 03/14/2025 16:07:02. The preview row gets the same session fields, but its time is not checked.
TEST_F(StockCardTest, SessionFieldsComeFromTheSessionAndTheClock) {
    support::FixedClock clock(QDateTime(QDate(2025, 3, 14), QTime(16, 7, 2)));
    gstrEmployeeCode = "1002";
    gstrHostID = "PHARMA-03";
    frmShift::setShift(2);
    StockCardLine line;
    FillSessionFields(line);
    EXPECT_EQ(line.employeeCode, "1002");
    EXPECT_EQ(line.hostId, "PHARMA-03");
    EXPECT_EQ(line.shift, 2);
    EXPECT_EQ(line.postingTime, "03/14/2025 16:07:02");

    ChargePreviewRow row;
    FillSessionFields(row);
    EXPECT_EQ(row.employeeCode, "1002");
    EXPECT_EQ(row.hostId, "PHARMA-03");
    EXPECT_EQ(row.shift, 2);
}

// Appending a station request line marks the nurse request as issued under the slip, so status and
// reference read I00200001. A return under the same slip is then written with summary PC, its own
// credit memo, flag C, kind 2 and secondQuantity as QtyIssued.
TEST_F(StockCardTest, DrugComponentWritesChargeAndReturnRows) {
    folder->addRow("Station.tbnursecommunicationfile",
                   {{"RequestNum", 555}, {"IdNum", "900001"}, {"RecordStatus", "P"}});
    // The lines stand under numbers their posting took (the server writes no other).
    exec("UPDATE Inventory.tbPharmaSeries SET NextNumber = 200001 WHERE SeriesID = "
         "'DispensingChargeSlip'");
    exec("UPDATE Inventory.tbPharmaSeries SET NextNumber = 9001 WHERE SeriesID = 'CreditMemo'");
    db::Transaction posting(db());
    // NextNumber 200001 is formatted as the eight-digit 00200001, which must equal requestLine's
    // reference.
    ASSERT_EQ(suite::numbers::take(db(), suite::numbers::kDispensingChargeSlip), "00200001");
    DrugComponent->Drug.AppendStockCard(requestLine().toValues());
    EXPECT_EQ(scalar("SELECT RecordStatus || ReferenceNum FROM Station.tbnursecommunicationfile "
                     "WHERE RequestNum = 555"),
              "I00200001");

    StockCardLine back = requestLine();
    back.reference = "00200001";
    back.quantity = 1;
    back.secondQuantity = 3.0;
    back.amount = platform::Money::fromCentavos(1250);
    back.dosage.clear();
    back.lineCode = kReturnLine;
    back.lineCode2 = kReturnLine;
    back.creditFlag = "C";
    back.requestSource.reset();
    back.transactionKind = TransactionKind::Return;
    back.creditMemoNumber = "CM009001";
    back.position26 = 0;
    // The CreditMemo series at 9001 is formatted as CM009001.
    ASSERT_EQ(suite::numbers::take(db(), suite::numbers::kCreditMemo), "CM009001");
    DrugComponent->Drug.AppendStockCard(back.toValues());

    const db::Recordset rs = query("SELECT * FROM Inventory.tbInvStockCard WHERE RefNum = ? "
                                   "ORDER BY StockCardID",
                                   {"00200001"});
    ASSERT_EQ(rs.recordCount(), 2);
    auto at = [&](int row, const char* column) { return rs.value(row, rs.fieldIndex(column)); };
    EXPECT_EQ(at(0, "SummaryCode"), "PH");
    // The posting time 03/14/2025 10:05:09 is stored as 2025-03-14 10:05:09.
    EXPECT_EQ(at(0, "TransDate"), "2025-03-14 10:05:09");
    EXPECT_EQ(at(0, "LocationID"), "20");
    EXPECT_EQ(at(0, "RequestItemID"), "10077");
    EXPECT_TRUE(at(0, "CreditMemoNum").isNull());
    EXPECT_EQ(at(0, "RequestSource").toInt(), 1);
    EXPECT_EQ(at(0, "HostID"), "PHARMA-09");
    EXPECT_FALSE(at(0, "UnitCost").isNull());
    EXPECT_EQ(at(1, "SummaryCode"), "PC");
    EXPECT_EQ(at(1, "CreditMemoNum"), "CM009001");
    EXPECT_EQ(at(1, "CreditFlag"), "C");
    EXPECT_EQ(at(1, "TransactionKind").toInt(), 2);
    EXPECT_DOUBLE_EQ(at(1, "QtyIssued").toDouble(), 3);

    // An out-patient line's discount text never stands as a credit-memo number.
    StockCardLine opd = requestLine();
    opd.reference = "00200002";
    opd.patientKind = "O";
    opd.creditMemoNumber = "0";
    opd.requestNumber.reset();
    ASSERT_EQ(suite::numbers::take(db(), suite::numbers::kDispensingChargeSlip), "00200002");
    DrugComponent->Drug.AppendStockCard(opd.toValues());
    posting.commit();
    // The out-patient line stored no credit memo, so the text 0 is not found as a posted memo, and
    // its RequestItemID stays NULL.
    EXPECT_FALSE(IsCreditMemoPosted("0"));
    EXPECT_TRUE(
        scalar("SELECT RequestItemID FROM Inventory.tbInvStockCard WHERE RefNum = ?", {"00200002"})
            .isNull());
}

// Both look-ups trim the given number before comparing, so surrounding spaces still find the row.
// Text containing quotes matches no row.
TEST_F(StockCardTest, PostedNumbersAreFoundTrimmed) {
    addCardRow({{"RefNum", "00300001"}, {"CreditMemoNum", "CM000777"}, {"IdNum", "1"}});
    EXPECT_TRUE(IsRefNumPosted(" 00300001 "));
    EXPECT_FALSE(IsRefNumPosted("00300002"));
    EXPECT_TRUE(IsCreditMemoPosted("CM000777 "));
    EXPECT_FALSE(IsCreditMemoPosted("CM000778"));
    EXPECT_FALSE(IsRefNumPosted("x' OR '1'='1"));
}

// A line is written whole by its one insert: its lot, Rx and trimmed S2 number stand on it (the
// empty ones as empty text), and a line completed with nothing keeps them NULL. Two lines of one
// item under one slip each keep their own lot.
TEST_F(StockCardTest, LineIsWrittenWholeWithItsLotRxAndS2Numbers) {
    StockCardLine line = requestLine();
    line.requestNumber.reset();
    // complete sets the lot, Rx and S2 number. The S2 number is stored trimmed and the quote in
    // the lot is kept. With requestNumber reset, toValues gives 34 values, and positions 29 to 31
    // stay unset.
    line.complete("L'42", "RX-9", "  S2-5  ");
    QVariantList values = line.toValues();
    ASSERT_EQ(values.size(), 34);
    for (int position : {29, 30, 31})
        EXPECT_FALSE(values[position - 1].isValid()) << position;
    // Under numbers the posting took (the server writes no line under another).
    exec("UPDATE Inventory.tbPharmaSeries SET NextNumber = 200001 WHERE SeriesID = "
         "'DispensingChargeSlip'");
    db::Transaction posting(db());
    ASSERT_EQ(suite::numbers::take(db(), suite::numbers::kDispensingChargeSlip), "00200001");
    DrugComponent->Drug.AppendStockCard(values);

    // A second line of the same item under slip 00200001 keeps its own lot, L-2. Its empty Rx and
    // S2 are written as empty text, not NULL.
    StockCardLine second = requestLine();
    second.requestNumber.reset();
    second.complete("L-2", QString(), QString());
    DrugComponent->Drug.AppendStockCard(second.toValues());
    // A line never completed leaves all three columns NULL.
    StockCardLine plain = requestLine();
    plain.requestNumber.reset();
    plain.reference = "00200002";
    ASSERT_EQ(suite::numbers::take(db(), suite::numbers::kDispensingChargeSlip), "00200002");
    DrugComponent->Drug.AppendStockCard(plain.toValues());
    posting.commit();

    const db::Recordset rs =
        query("SELECT Lotnumber, RxNumber, s2number FROM Inventory.tbInvStockCard "
              "WHERE RefNum IN ('00200001', '00200002') ORDER BY StockCardID");
    ASSERT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.value(0, 0), "L'42");
    EXPECT_EQ(rs.value(0, 1), "RX-9");
    EXPECT_EQ(rs.value(0, 2), "S2-5");
    EXPECT_EQ(rs.value(1, 0), "L-2");
    for (int column : {1, 2}) {
        EXPECT_FALSE(rs.value(1, column).isNull()) << column;
        EXPECT_EQ(rs.value(1, column).toString(), "") << column;
    }
    for (int column : {0, 1, 2})
        EXPECT_TRUE(rs.value(2, column).isNull()) << column;
}

// ChargeLineLot needs patient, slip and item to match a PH line. For a PC line's lot, another
// patient's line or a line without a lot, it gives an empty string.
TEST_F(StockCardTest, ReturnTakesTheLotOfItsChargeLine) {
    addCardRow({{"RefNum", "S1"},
                {"ItemID", "I1"},
                {"IdNum", "P1"},
                {"SummaryCode", "PH"},
                {"Lotnumber", "LOT-7"}});
    addCardRow({{"RefNum", "S1"}, {"ItemID", "I1"}, {"IdNum", "P2"}, {"SummaryCode", "PH"}});
    addCardRow({{"RefNum", "S2"},
                {"ItemID", "I1"},
                {"IdNum", "P1"},
                {"SummaryCode", "PC"},
                {"Lotnumber", "RETURNED"}});
    addCardRow({{"RefNum", "S3"}, {"ItemID", "I1"}, {"IdNum", "P1"}, {"SummaryCode", "PH"}});
    db::Connection& c = db();
    EXPECT_EQ(ChargeLineLot(c, "P1", "S1", "I1"), "LOT-7");
    // Another patient's line, a return's lot, a line without a lot: none.
    EXPECT_EQ(ChargeLineLot(c, "P2", "S1", "I1"), "");
    EXPECT_EQ(ChargeLineLot(c, "P1", "S2", "I1"), "");
    EXPECT_EQ(ChargeLineLot(c, "P1", "S3", "I1"), "");
}

// ApplyLotSelection writes the typed text into column 10 only when it matches a listed lot
// exactly, case included. Select Lot# and empty text clear the cell. An unlisted text shows an
// information box and leaves the cell as it was.
TEST_F(StockCardTest, LotSelectionWritesOnlyAListedLot) {
    QComboBox lots;
    lots.setEditable(true);
    lots.addItems({"Select Lot#", "L1", "l2"});
    auto g = grid({{"", "10001", "", "", "", "", "", "", "", "", "OLD"}}, 11);
    g->setCurrentCell(1, 1);
    struct Case {
        QString typed;
        QString cell;
        bool refused;
    };
    const QList<Case> cases = {{"L1", "L1", false},
                               {"Select Lot#", "", false},
                               {"l2", "l2", false},
                               {"L2", "l2", true}, // not in the list: the cell stays
                               {"", "", false}};
    for (const Case& c : cases) {
        if (c.refused)
            messages.expect("Lotnumber not found!");
        lots.setEditText(c.typed);
        ApplyLotSelection(lots, *g, 10);
        EXPECT_EQ(g->item(1, 10)->text(), c.cell) << c.typed.toStdString();
        messages.verify();
    }
    EXPECT_EQ(messages.shown().last().icon, platform::vbInformation);
}

// Tagging each parameter with its 1-based position shows the reorder. The procedure receives p16
// first and p1 second, and at position 18 it gets the constant OP instead of any parameter.
// Numbers pass as values, so 125.0 reads back as 125.
TEST_F(StockCardTest, CashSaleLineGoesOutInTheProceduresOrder) {
    QVariantList parameters;
    for (int n = 1; n <= 33; ++n)
        parameters << QStringLiteral("p%1").arg(n);
    parameters[5] = 2.5;   // quantity
    parameters[6] = 0.0;   // second quantity
    parameters[7] = 125.0; // amount
    parameters[21] = qint16(0);
    parameters[22] = qint16(1);
    QVariantList received;
    // The procedure is swapped for a recorder and put back by the scope guard, even if an
    // assertion ends the test early.
    const auto original = db::Registry::procedure("Inventory.Drug_AddStockCard");
    db::Registry::addProcedure("Inventory.Drug_AddStockCard",
                               [&](db::Connection&, const QVariantList& args) {
                                   received = args;
                                   return db::Recordset();
                               });
    auto restore =
        qScopeGuard([&] { db::Registry::addProcedure("Inventory.Drug_AddStockCard", original); });
    AppendStockCard(parameters);
    ASSERT_EQ(received.size(), 33);
    const QStringList expected = {"p16", "p1",  "p2",  "p3",  "p4",  "p15", "p5",  "2.5", "0",
                                  "125", "p9",  "p10", "p17", "p18", "p11", "p12", "p13", "OP",
                                  "p19", "p20", "p21", "0",   "1",   "p24", "p25", "p26", "p27",
                                  "p28", "p29", "p30", "p31", "p32", "p33"};
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(received[i].toString(), expected[i]) << "value " << i + 1;

    try {
        // Thirty-two values are refused with an AppError whose source is mdlMain.AppendStockCard.
        AppendStockCard(parameters.mid(0, 32));
        FAIL() << "no error";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.source(), "mdlMain.AppendStockCard");
    }
    // A server error from the procedure is rethrown under the same source, with its number and
    // description unchanged.
    db::Registry::addProcedure("Inventory.Drug_AddStockCard",
                               [](db::Connection&, const QVariantList&) -> db::Recordset {
                                   throw platform::AppError(547, "constraint", "server");
                               });
    try {
        AppendStockCard(parameters);
        FAIL() << "no error";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.source(), "mdlMain.AppendStockCard");
        EXPECT_EQ(e.number(), 547);
        EXPECT_EQ(e.description(), "constraint");
    }
}

// One cash sale lowers stock on hand by the quantity 2. It writes one row to each stock card and
// one receipt row keyed by the workstation's Host_ID, carrying the 10.0 discount.
TEST_F(StockCardTest, CashSaleLineLandsOnBothStockCardsAndTheReceipt) {
    support::overrideServerFunction(db(), "Host_ID", "CASHPC-1");
    const QString item = scalar("SELECT ItemID FROM Inventory.tbInvMaster LIMIT 1").toString();
    const QVariantList parameters = {"CASH",       "CASH",
                                     item,         "03/14/2025 11:00:00",
                                     "PH00009001", 2.0,
                                     0.0,          90.0,
                                     "1001",       "after meals",
                                     "1001",       "20",
                                     "",           "",
                                     "PH",         "PH",
                                     "*",          "D",
                                     "",           "",
                                     "O",          qint16(0),
                                     qint16(1),    "20 %",
                                     qint16(1),    "DE LEON, ROSA",
                                     "PH1234",     "03/14/2025",
                                     qint16(1),    qint16(0),
                                     10.0,         "",
                                     "DR. SANTOS"};
    const double before = folder->stockOnHand(item);
    // CashNumber 9001 is formatted as PH00009001, the reference given in the parameters.
    exec("UPDATE Inventory.tbPharmaCashNumbers SET CashNumber = 9001");
    {
        db::Transaction sale(db());
        ASSERT_EQ(suite::numbers::take(db(), suite::numbers::kCashInvoice), "PH00009001");
        AppendStockCard(parameters);
        sale.commit();
    }
    EXPECT_DOUBLE_EQ(folder->stockOnHand(item), before - 2);
    const db::Recordset card =
        query("SELECT * FROM Inventory.tbInvStockCard WHERE RefNum = ?", {"PH00009001"});
    ASSERT_EQ(card.recordCount(), 1);
    EXPECT_EQ(card.text("SummaryCode"), "PH");
    EXPECT_EQ(card.text("IdNum"), "CASH");
    EXPECT_EQ(card.text("TransDate"), "2025-03-14 11:00:00");
    EXPECT_DOUBLE_EQ(card.field("Amount").toDouble(), 90.0);
    EXPECT_EQ(card.text("ReportDate"), "2025-03-14");
    EXPECT_EQ(
        query("SELECT * FROM Inventory.tbPharmaCashStockCard WHERE CISlip = ?", {"PH00009001"})
            .recordCount(),
        1);
    const db::Recordset receipt =
        query("SELECT * FROM Inventory.tbPharmaCashPrint WHERE UserID = ?", {"CASHPC-1"});
    ASSERT_EQ(receipt.recordCount(), 1);
    EXPECT_DOUBLE_EQ(receipt.field("Discount").toDouble(), 10.0);
    EXPECT_FALSE(receipt.text("Description").isEmpty());
}

// With the series table emptied, each series starts at 1. The Current calls show a number without
// taking it, Take returns the number and advances the series, and each series counts on its own.
TEST_F(StockCardTest, SeriesStartOnAHospitalThatNeverUsedThem) {
    suite::ChargeSlipSeries& series = DrugComponent->Drug.ChargeSlip;
    exec("DELETE FROM Inventory.tbPharmaSeries");
    EXPECT_EQ(series.CurrentDispensingChargeSlip(), "00000001");
    EXPECT_EQ(series.CurrentCreditMemo(), "CM000001");
    EXPECT_EQ(series.Take("AdjustmentSlip"), "AS000001");
    EXPECT_EQ(series.CurrentAdjustmentSlip(), "AS000002");
    EXPECT_EQ(series.Take("CreditMemo"), "CM000001");
    // A number wider than six digits keeps all its digits after the prefix, so 1234567 gives
    // CM1234567.
    exec("UPDATE Inventory.tbPharmaSeries SET NextNumber = 1234567 WHERE SeriesID = 'CreditMemo'");
    EXPECT_EQ(series.CurrentCreditMemo(), "CM1234567");
    EXPECT_EQ(series.Take("CreditMemo"), "CM1234567");
    EXPECT_EQ(series.CurrentCreditMemo(), "CM1234568");
    EXPECT_EQ(series.CurrentDispensingChargeSlip(), "00000001");
}

} // namespace
