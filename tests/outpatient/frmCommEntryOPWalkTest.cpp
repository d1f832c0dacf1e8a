// Random walks of a pharmacist through an out-patient request: labels scanned right and wrong,
// quantities within and beyond the stock, substitutes, the S.C. mark, cancels, the requesting
// doctor changed; after every step the request lines' statement holds, and Save and Print posts
// and prints exactly the ready lines shown.

#include "OutPatientTest.h"

#include "support/MoneySweep.h"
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
        return folder.query("SELECT ItemID, Quantity, Amount, Discount, DoctorID FROM "
                            "Inventory.tbInvStockCard WHERE IdNum = ? ORDER BY StockCardID",
                            {kPatient});
    }
};

TEST_P(OutPatientWalkTest, ShownIsPostedAndPrinted) {
    RandomWalk walk(GetParam());
    support::WalkMessages boxes(walk);
    frmCommEntryOP& w = open();
    support::RequestDriver driver(
        w, w.entry(),
        {.barcode = Col::colBarcode, .scanned = Col::colScanned, .finished = Col::colFinished},
        *w.lblPatInfo(6), [&w](int row) { return w.CanSaveRow(qint16(row)); });
    support::RequestWalk requests(
        walk, driver, folder,
        // The out-patient request takes no senior-citizen rate: its S.C. mark takes nothing off.
        {.codes = codes(), .doctors = {"7702", "7701", "7709"}, .outPatientPrice = true});
    requests.answerDialogs(modals);
    if (!walk.run(walk.stepCount(200), requests.steps(), [&] { requests.check(); }))
        return;
    requests.workOff(boxes);
    requests.saveAndPrint(
        boxes, [&w] { w.cmdPrintSave_Click(); }, [this] { return posted(); }, *printer,
        "OPDChargeSlip");
    if (HasFailure())
        walk.reportFailure("at its save");
    support::expectWholeCentavos(folder.connection());
    walk.finish("OutPatientWalkTest");
}

INSTANTIATE_TEST_SUITE_P(Seeds, OutPatientWalkTest,
                         ::testing::ValuesIn(RandomWalk::seeds({{1}, {2}, {3}})));

} // namespace
