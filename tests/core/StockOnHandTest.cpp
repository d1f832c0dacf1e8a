// The stock on hand follows every line written to the stock card: issues take their quantity off,
// returns, corrections and reversals put it back, at the line's location, in the posting's
// transaction.

#include "SharedRulesFixture.h"

#include "core/Posting.h"
#include "core/StockCard.h"
#include "platform/AppError.h"
#include "suite/DrugComponent.h"
#include "suite/HospitalNumbers.h"
#include "suite/StockCardRow.h"

#include <functional>
#include <tuple>

namespace {

using namespace mdlMain;

class StockOnHandTest : public support::SharedRulesTest {
protected:
    void SetUp() override {
        SharedRulesTest::SetUp();
        folder->addItem({.id = "660001",
                         .name = "CEFTRIAXONE",
                         .stock = 100,
                         .priceIn = 10,
                         .locations = {"20", "17"}});
    }

    double stock(const QString& location = QStringLiteral("20")) {
        return folder->stockOnHand("660001", location);
    }

    static StockCardLine charge(double quantity) {
        StockCardLine line;
        line.hospitalNumber = "H900001";
        line.patientId = "900001";
        line.itemCode = "660001";
        line.postingTime = "03/14/2025 10:00:00";
        line.quantity = quantity;
        line.amount = platform::Money::fromCentavos(1000).times(quantity);
        line.employeeCode = "1001";
        line.room = "ICU-01";
        line.shift = 1;
        line.hostId = "PHARMA-09";
        return line;
    }
};

// Each posting's lines as its window fills them, posted the way it posts, and the move each
// makes: the figure is the starting figure less the issues plus what comes back.
TEST_F(StockOnHandTest, EachPostingMovesTheFigureByItsSign) {
    struct Case {
        const char* posting;
        std::function<void()> post;
        double moved;
        const char* location = "20";
    };
    auto posted = [&](SlipNumberKind kind, StockCardLine line) {
        Posting posting(db(), kind);
        posting.append(line);
        posting.commit();
    };
    // A replacement posts under the receipt it takes back, which it takes first: one of 3 for
    // 30.00, one of 2 given for nothing.
    for (const auto& [receipt, quantity, amount] :
         {std::tuple{"OR-5512", 3, 30}, std::tuple{"OR-5513", 2, 0}})
        folder->addRow("Billing.tbCashCommunication", {{"Refnum", "PH5512"},
                                                       {"ORNumber", receipt},
                                                       {"IdNum", "900001"},
                                                       {"HospNum", "H900001"},
                                                       {"ItemID", "660001"},
                                                       {"Quantity", quantity},
                                                       {"Amount", amount}});
    auto replaced = [&](const QString& receipt, const QList<StockCardLine>& lines) {
        Posting posting(db());
        suite::numbers::take(db(), suite::numbers::kReceipt, receipt);
        for (const StockCardLine& line : lines)
            DrugComponent->Drug.AppendStockCard(line.toValues());
        posting.commit();
    };
    const Case cases[] = {
        {"ward request",
         [&] {
             StockCardLine line = charge(3);
             line.requestSource = RequestSource::StationRequest;
             line.creditMemoNumber = "660001";
             posted(SlipNumberKind::DispensingChargeSlip, line);
         },
         -3},
        {"manual in-patient", [&] { posted(SlipNumberKind::DispensingChargeSlip, charge(5)); }, -5},
        {"out-patient or employee",
         [&] {
             StockCardLine line = charge(4);
             line.room = "OPD";
             line.patientKind = "O";
             line.accountNumber = "S0001";
             posted(SlipNumberKind::DispensingChargeSlip, line);
         },
         -4},
        {"unit dose",
         [&] {
             StockCardLine line = charge(2);
             line.transactionMark = "UD";
             line.requestSource = RequestSource::UnitDose;
             posted(SlipNumberKind::DispensingChargeSlip, line);
         },
         -2},
        {"return (credit memo)",
         [&] {
             StockCardLine line = charge(2);
             line.reference = "00100001";
             line.secondQuantity = 5.0;
             line.lineCode = line.lineCode2 = kReturnLine;
             line.creditFlag = "C";
             posted(SlipNumberKind::CreditMemo, line);
         },
         +2},
        {"correction (adjustment slip)",
         [&] {
             StockCardLine line = charge(1);
             line.reference = "00100001";
             line.secondQuantity = 5.0;
             posted(SlipNumberKind::AdjustmentSlip, line);
         },
         +1},
        {"receipt replacement: three taken back, two charged",
         [&] {
             StockCardLine back = charge(3);
             back.reference = "OR-5512";
             back.secondQuantity = 3.0;
             back.amount = platform::Money::fromCentavos(-3000);
             back.lineCode = back.lineCode2 = kChargeLine;
             StockCardLine instead = charge(2);
             instead.reference = "OR-5512";
             instead.secondQuantity = 2.0;
             replaced("OR-5512", {back, instead});
         },
         +1},
        // What was sold for nothing comes back all the same (its amount is 0, not below), and a
        // new item given for nothing is issued.
        {"receipt replacement of an item sold for nothing",
         [&] {
             StockCardLine back = charge(2);
             back.reference = "OR-5513";
             back.secondQuantity = 2.0;
             back.amount = platform::Money();
             back.lineCode = back.lineCode2 = kChargeLine;
             StockCardLine instead = charge(5);
             instead.reference = "OR-5513";
             instead.secondQuantity = 5.0;
             instead.amount = platform::Money();
             replaced("OR-5513", {back, instead});
         },
         -3},
        {"a line of the central supply room",
         [&] {
             StockCardLine line = charge(6);
             line.location = "17";
             posted(SlipNumberKind::DispensingChargeSlip, line);
         },
         -6, "17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.posting);
        const double pharmacy = stock("20");
        const double supplyRoom = stock("17");
        c.post();
        const bool atPharmacy = QLatin1String(c.location) == QLatin1String("20");
        EXPECT_DOUBLE_EQ(stock("20"), pharmacy + (atPharmacy ? c.moved : 0));
        EXPECT_DOUBLE_EQ(stock("17"), supplyRoom + (atPharmacy ? 0 : c.moved));
    }
}

// A stock move that fails takes its line with it, inside a posting (which rolls back whole) and
// outside one; an item the location does not carry has no figure to move and posts as before.
TEST_F(StockOnHandTest, ALineAndItsStockMoveStandOrFallTogether) {
    folder->refuse("tgStockLocked", "Inventory.tbinvent", "UPDATE", "stock row locked",
                   "NEW.ItemID = '660001'");
    const auto lines = [&] {
        return scalar("SELECT count(*) FROM Inventory.tbInvStockCard WHERE ItemID = '660001'")
            .toInt();
    };
    // (On a server the failure may come with the next statement that needs an answer: the
    // commit at the latest.)
    EXPECT_THROW(
        {
            Posting posting(db(), SlipNumberKind::DispensingChargeSlip);
            posting.append(charge(2));
            posting.commit();
        },
        platform::AppError);
    EXPECT_THROW(suite::appendStockCardRow(db(), charge(2).toValues()), platform::AppError);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(lines(), 0);
    EXPECT_DOUBLE_EQ(stock(), 100);

    folder->allow("tgStockLocked", "Inventory.tbinvent");
    folder->addItem({.id = "660002", .name = "NOT STOCKED", .locations = {}});
    StockCardLine notStocked = charge(2);
    notStocked.itemCode = "660002";
    Posting posting(db(), SlipNumberKind::DispensingChargeSlip);
    posting.append(notStocked);
    posting.commit();
    EXPECT_EQ(
        scalar("SELECT count(*) FROM Inventory.tbInvStockCard WHERE ItemID = '660002'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM Inventory.tbinvent WHERE ItemID = '660002'").toInt(), 0);
}

} // namespace
