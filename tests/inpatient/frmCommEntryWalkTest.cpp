// Random walks of a pharmacist through a ward request: labels scanned right and wrong, quantities
// within and beyond the stock, substitutes, the S.C. discount, price changes, cancel and delay,
// the requesting doctor changed; after every step the request lines' statement holds, and
// Print/Save posts and prints exactly the ready lines shown.

#include "frmCommEntryPostingTest.h"

#include "support/MoneySweep.h"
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
        return folder.query("SELECT ItemID, Quantity, Amount, Discount, DoctorID FROM "
                            "Inventory.tbInvStockCard WHERE IdNum = ? ORDER BY StockCardID",
                            {kSenior});
    }
    // The senior-citizen rate of the hospital's options.
    double seniorRate() {
        return folder.query("SELECT SeniorCitizenDiscount FROM Inventory.tbPharmaOptions")
            .field("SeniorCitizenDiscount")
            .toDouble();
    }
};

TEST_P(WardWalkTest, ShownIsPostedAndPrinted) {
    RandomWalk walk(GetParam());
    support::WalkMessages boxes(walk);
    frmCommEntry& w = open(kSenior, "MW");
    support::RequestDriver ward(
        w, w.entry(),
        {.barcode = Col::colBarcode, .scanned = Col::colScanned, .finished = Col::colFinished},
        *w.lblPatInfo(6), [&w](int row) { return w.CanSaveRow(qint16(row)); });
    support::RequestWalk requests(walk, ward, folder,
                                  {.codes = codes(),
                                   .doctors = {"9901", "9902"},
                                   .outPatientPrice = false,
                                   .delayAndPrice = true,
                                   .slipWithoutLines = true,
                                   .seniorRate = seniorRate()});
    requests.answerDialogs(modals);
    if (!walk.run(walk.stepCount(200), requests.steps(), [&] { requests.check(); }))
        return;
    requests.workOff(boxes);
    requests.saveAndPrint(
        boxes, [&w] { w.cmdPrintSave_Click(); }, [this] { return posted(); }, *printer,
        "ChargeSlip");
    if (HasFailure())
        walk.reportFailure("at its save");
    support::expectWholeCentavos(folder.connection());
    walk.finish("WardWalkTest");
}

INSTANTIATE_TEST_SUITE_P(Seeds, WardWalkTest,
                         ::testing::ValuesIn(RandomWalk::seeds({{1}, {2}, {3}})));

} // namespace
