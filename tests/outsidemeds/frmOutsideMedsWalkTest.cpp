// The outside-medicine window walked at random, as a pharmacist keys, changes and cancels lines
// and saves them: after every step each ready line is one item's at its price, and the save
// records exactly the lines that name an item, as they stand.

#include "OutsideMedsTest.h"
#include "support/ManualEntryWalk.h"
#include "support/ReadyRules.h"

#include "platform/db/Recordset.h"

namespace {

using namespace outsidetest;

class OutsideMedsDriver : public support::DriverOf<frmOutsideMeds> {
public:
    OutsideMedsDriver(std::unique_ptr<frmOutsideMeds>& window, support::TestDataFolder& folder)
        : DriverOf(window, folder, {.barcode = Col::colBarcode, .last = Col::colBarcode}) {}

    void takePatient() override {
        showWindow(window_);
        enterIn("txtFind", kPatient);
    }
    bool takeDoctor(const QString& code) override {
        enterIn("txtDocCode", code);
        return true;
    }
    bool hasPriceChange() const override { return true; }
    // The amount plays no part in a complete line.
    bool complete(const support::ShownLine& line) const override {
        return support::readiness::manualLine(line, support::readiness::Amount::Ignored);
    }

    // The labels are offered after the save; the window has no slip of its own.
    void print() override { save(); }
    QString saveButton(bool) const override { return QStringLiteral("cmdSave"); }
    // The save records every line that names an item (its code, dosage and quantity).
    bool posts(const support::ShownLine& line) const override {
        return !line.code.trimmed().isEmpty();
    }
    bool postsCharges() const override { return false; }
    QList<support::PostedLine> newlyPosted() override {
        db::Recordset rows = folder_.query(
            "SELECT OutsideMedsID, Itemid, DosageID, Quantity, UserID, HostName, Shift, "
            "Transdate, LocationID, RoomID FROM "
            "Inventory.tbinvOutSideMedsStockCard WHERE Idnum = ? AND OutsideMedsID > ? "
            "ORDER BY OutsideMedsID",
            {kPatient, lastRow_});
        QList<support::PostedLine> posted;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            lastRow_ = rows.field("OutsideMedsID").toLongLong();
            posted.append({.item = rows.text("Itemid"),
                           .dosage = rows.text("DosageID"),
                           .quantity = rows.field("Quantity").toDouble(),
                           .stamps = support::stampsOf(rows, kStampColumns)});
        }
        return posted;
    }

    // The outside medicines' card keeps the workstation as its HostName, and no out-patient
    // mark, source or transaction mark.
    static inline const support::StampColumns kStampColumns = {.host = "HostName",
                                                               .at = "Transdate",
                                                               .patientType = "",
                                                               .requestSource = "",
                                                               .transMark = ""};

    support::ShownTotals totals() const override { return netIn(window_->lblPatInfo(6)); }
};

class OutsideMedsWalkTest : public OutsideMedsTest,
                            public ::testing::WithParamInterface<support::RandomWalk::Case> {
protected:
    void SetUp() override {
        OutsideMedsTest::SetUp();
        if (HasFatalFailure())
            return;
        support::addWalkItems(folder, {{"ItemClassificationID", "OUTM"}});
        useLabelPrinter();
    }
};

TEST_P(OutsideMedsWalkTest, ShowsWhatItRecords) {
    support::RandomWalk random(GetParam());
    OutsideMedsDriver driver(window, folder);
    support::ManualEntryWalk(
        random, modals, *labels, folder,
        {.test = "OutsideMedsWalkTest",
         .driver = driver,
         .listPrice = support::inPatientPrice,
         .rule = support::atPrice,
         .doctors = {"9901", "9902"},
         // Recorded by the employee who started the program, at the server's time.
         .stamps = {.room = "MW-990", .startUpEmployee = true, .serverClock = true},
         .stampColumns = OutsideMedsDriver::kStampColumns,
         .refusals = {"An error occured during saving."}})
        .run(random.stepCount(300));
}

INSTANTIATE_TEST_SUITE_P(Seeds, OutsideMedsWalkTest,
                         ::testing::ValuesIn(support::RandomWalk::seeds({{1}})));

} // namespace
