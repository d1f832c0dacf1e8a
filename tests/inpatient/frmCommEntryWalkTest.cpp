// Random walks of a pharmacist through a ward request: labels scanned right and wrong, quantities
// within and beyond the stock (100 and more among them), substitutes, the S.C. discount at rates
// that fall between centavos, price changes, cancel and delay, the requesting doctor changed;
// after every step the request lines' statement holds, and Print/Save posts and prints exactly
// the ready lines shown, stamped with the session it was made in. Each walk posts in rounds:
// new requests, items priced afresh and another senior-citizen rate before each.

#include "frmCommEntryPostingTest.h"

#include "core/mdlMain.h"
#include "support/RequestWalk.h"

using namespace commentrytest;
using support::RandomWalk;

namespace {

inline const Item kMorphine{"880007", "MORPHINE", "10MG/ML AMPULE", "4800088000074", 40, 85, 90,
                            false,    true};

class WardWalkTest : public WardPostingTest,
                     public ::testing::WithParamInterface<support::RandomWalk::Case> {
protected:
    void SetUp() override {
        WardPostingTest::SetUp();
        if (HasFatalFailure())
            return;
        addItem(kMorphine);
        addRequest(9900013, kSenior, "MW", kSalbutamol.code, 10, "Q6H", "", 500);
        addRequest(9900014, kSenior, "MW", QString::number(kGeneric), 3, "Q8H", "", 0, true);
        addRequest(9900015, kSenior, "MW", kOmeprazole.code, 1, "OD", "", 320);
        addRequest(9900016, kSenior, "MW", kMorphine.code, 2, "PRN", "FOR PAIN", 170);
    }

    // What a scanner or a keyboard may give a code cell: labels and codes of the tests' items, a
    // name, and a code nobody knows.
    static QStringList codes() {
        QStringList out;
        for (const Item& item : {kParacetamol, kCeftriaxone, kSalbutamol, kOmeprazole,
                                 kOtherCeftriaxone, kCefuroxime, kMorphine}) {
            out << QString::fromLatin1(item.code);
            if (*item.barcode)
                out << QString::fromLatin1(item.barcode);
        }
        return out << "CEF"
                   << "889998";
    }

    // What the stock card took for the patient.
    db::Recordset posted() {
        return folder.query("SELECT StockCardID, ItemID, Quantity, Amount, Discount, DoctorID, "
                            "RefNum, RequestNum, UserID, HostID, Shift, TransDate, LocationID, "
                            "RoomID, PatientType, RequestSource, TransMark FROM "
                            "Inventory.tbInvStockCard WHERE IdNum = ? ORDER BY StockCardID",
                            {kSenior});
    }
    // The senior-citizen rate of the hospital's options.
    double seniorRate() {
        return folder.query("SELECT SeniorCitizenDiscount FROM Inventory.tbPharmaOptions")
            .field("SeniorCitizenDiscount")
            .toDouble();
    }
    // Another rate set in the options window: one that leaves the discounts between centavos.
    void takeSeniorRate(RandomWalk& walk) {
        const int rate = walk.pick(QList<int>{20, 5, 12, 32, 15});
        folder.exec("UPDATE Inventory.tbPharmaOptions SET SeniorCitizenDiscount = ?", {rate});
        mdlMain::gintSeniorDiscount = qint16(rate);
        walk.note(QStringLiteral("the senior-citizen rate: %1 %").arg(rate));
    }
    // The items a round's requests are for, priced afresh each round.
    static QStringList roundItems() {
        QStringList out;
        for (const Item& item :
             {kParacetamol, kCeftriaxone, kSalbutamol, kOmeprazole, kCefuroxime, kMorphine})
            out << QString::fromLatin1(item.code);
        return out;
    }
    // The station's requests of a later round: five of the items (a generic one now and then).
    void addRound(RandomWalk& walk, int round) {
        const QStringList items = roundItems();
        for (int i = 0; i < 5; ++i) {
            const int number = 9901000 + 10 * round + i;
            const bool generic = walk.chance(10);
            const QString item = generic ? QString::number(kGeneric) : walk.pick(items);
            addRequest(number, kSenior, "MW", item, support::RequestWalk::requested(walk),
                       walk.pick(QStringList{"TID", "Q6H", "OD"}), "", 0, generic);
        }
    }
};

TEST_P(WardWalkTest, ShownIsPostedAndPrinted) {
    RandomWalk walk(GetParam());
    support::RequestWalk::walkRounds(
        walk, folder, modals, *printer,
        {.test = "WardWalkTest",
         .report = "ChargeSlip",
         .posted = [this] { return posted(); },
         .open = [&](int round) -> support::RequestWalk::Round {
             if (round > 0)
                 addRound(walk, round);
             support::RequestWalk::priceRound(walk, folder, roundItems());
             takeSeniorRate(walk);
             frmCommEntry& w = open(kSenior, "MW");
             return {.driver = support::RequestDriver(
                         w, w.entry(),
                         {.barcode = Col::colBarcode,
                          .scanned = Col::colScanned,
                          .finished = Col::colFinished},
                         *w.lblPatInfo(6), [&w](int row) { return w.CanSaveRow(qint16(row)); }),
                     .options = {.codes = codes(),
                                 .doctors = {"9901", "9902"},
                                 .outPatientPrice = false,
                                 .delayAndPrice = true,
                                 .slipWithoutLines = true,
                                 .seniorRate = seniorRate(),
                                 .stamps = {.room = "MW-990", .requestSource = "1"}},
                     .refused = [&w] { w.cmdPrintSave_Click(); }};
         }});
}

INSTANTIATE_TEST_SUITE_P(Seeds, WardWalkTest,
                         ::testing::ValuesIn(RandomWalk::seeds({{1}, {2}, {3}})));

} // namespace
