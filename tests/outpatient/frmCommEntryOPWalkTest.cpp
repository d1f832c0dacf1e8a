// Random walks of a pharmacist through an out-patient request: labels scanned right and wrong,
// quantities within and beyond the stock (100 and more among them), substitutes, the S.C. mark,
// cancels, the requesting doctor changed; after every step the request lines' statement holds,
// and Save and Print posts and prints exactly the ready lines shown, stamped with the session it
// was made in. Each walk posts in rounds: new requests and items priced afresh before each.

#include "OutPatientTest.h"

#include "support/RequestWalk.h"

using namespace outpatienttest;
using support::RandomWalk;

namespace {

class OutPatientWalkTest : public OutPatientTest,
                           public ::testing::WithParamInterface<support::RandomWalk::Case> {
protected:
    // What a scanner or a keyboard may give a code cell: labels and codes of the tests' items, a
    // name, and a code nobody knows.
    static QStringList codes() {
        QStringList out;
        for (const Item& item : {kAmoxicillin, kCefalexin, kCefuroxime, kRetired, kMefenamic}) {
            out << QString::fromLatin1(item.code);
            if (*item.barcode)
                out << QString::fromLatin1(item.barcode);
        }
        return out << "CEF"
                   << "779998";
    }

    db::Recordset posted() {
        return folder.query("SELECT StockCardID, ItemID, Quantity, Amount, Discount, DoctorID, "
                            "RefNum, RequestNum, UserID, HostID, Shift, TransDate, LocationID, "
                            "RoomID, PatientType, RequestSource, TransMark FROM "
                            "Inventory.tbInvStockCard WHERE IdNum = ? ORDER BY StockCardID",
                            {kPatient});
    }
    // The items a round's requests are for, priced afresh each round.
    static QStringList roundItems() {
        QStringList out;
        for (const Item& item : {kAmoxicillin, kCefalexin, kCefuroxime, kRetired, kMefenamic})
            out << QString::fromLatin1(item.code);
        return out;
    }
    // The emergency room's requests of a later round: five of the items (a generic one now and
    // then), from one doctor or another.
    void addRound(RandomWalk& walk, int round) {
        const QStringList items = roundItems();
        for (int i = 0; i < 5; ++i) {
            const bool generic = walk.chance(10);
            addRequest(
                7701000 + 10 * round + i, generic ? QString::number(kGeneric) : walk.pick(items),
                support::RequestWalk::requested(walk), walk.pick(QStringList{"TID", "BID", ""}), "",
                generic, walk.pick(QStringList{"7701", "7702"}));
        }
    }
};

TEST_P(OutPatientWalkTest, ShownIsPostedAndPrinted) {
    RandomWalk walk(GetParam());
    support::RequestWalk::walkRounds(
        walk, folder, modals, *printer,
        {.test = "OutPatientWalkTest",
         .report = "OPDChargeSlip",
         .posted = [this] { return posted(); },
         .open = [&](int round) -> support::RequestWalk::Round {
             if (round > 0)
                 addRound(walk, round);
             support::RequestWalk::priceRound(walk, folder, roundItems());
             frmCommEntryOP& w = open();
             return {
                 .driver = support::RequestDriver(
                     w, w.entry(),
                     {.barcode = Col::colBarcode,
                      .scanned = Col::colScanned,
                      .finished = Col::colFinished},
                     *w.lblPatInfo(6), [&w](int row) { return w.CanSaveRow(qint16(row)); }),
                 // The out-patient request takes no senior-citizen rate: its S.C. mark
                 // takes nothing off.
                 .options = {.codes = codes(),
                             .doctors = {"7702", "7701", "7709"},
                             .outPatientPrice = true,
                             .stamps = {.room = "OPD", .patientType = "O", .requestSource = "1"}},
                 .refused = [&w] { w.cmdPrintSave_Click(); }};
         }});
}

INSTANTIATE_TEST_SUITE_P(Seeds, OutPatientWalkTest,
                         ::testing::ValuesIn(RandomWalk::seeds({{1}, {2}, {3}})));

} // namespace
