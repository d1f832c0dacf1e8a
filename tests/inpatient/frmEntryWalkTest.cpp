// The manual in-patient window walked at random, as a pharmacist keys, changes and cancels lines
// and saves or prints them: after every step each ready line is one item's at its price, and
// what the window posts and prints is exactly the ready lines it shows.

#include "frmEntryTest.h"
#include "support/ManualEntryWalk.h"

#include "core/Conversions.h"
#include "platform/db/Recordset.h"

namespace {

using namespace entrytest;
using support::ManualEntryWalk;

class EntryDriver : public support::EntryWindowDriver {
public:
    EntryDriver(std::unique_ptr<frmEntry>& window, support::TestDataFolder& folder)
        : EntryWindowDriver({}), window_(window), folder_(folder) {}

    QDialog& window() const override { return *window_; }
    EntryGrid& grid() const override { return window_->entry(); }

    void takePatient() override {
        if (!window_ || !window_->isVisible()) {
            window_ = std::make_unique<frmEntry>();
            window_->show();
            window_->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        }
        auto* find = window_->findChild<QLineEdit*>("txtFind");
        find->setFocus();
        find->selectAll();
        QTest::keyClicks(find, kPatient);
        QTest::keyClick(find, Qt::Key_Return);
    }
    bool takeDoctor(const QString& code) override {
        auto* doctor = window_->findChild<QLineEdit*>("txtDocCode");
        doctor->setFocus();
        doctor->selectAll();
        QTest::keyClicks(doctor, code);
        QTest::keyClick(doctor, Qt::Key_Return);
        return true;
    }
    bool hasPriceChange() const override { return true; }

    void save() override { click("cmdSave"); }
    void print() override { click("cmdPrintSave"); }
    QList<support::PostedLine> newlyPosted() override {
        db::Recordset rows = folder_.query(
            "SELECT StockCardID, ItemID, DosageID, Quantity, Amount, DoctorID FROM "
            "Inventory.tbInvStockCard WHERE IdNum = ? AND StockCardID > ? ORDER BY StockCardID",
            {kPatient, lastRow_});
        QList<support::PostedLine> posted;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            lastRow_ = rows.field("StockCardID").toLongLong();
            posted.append({.item = rows.text("ItemID"),
                           .dosage = rows.text("DosageID"),
                           .quantity = rows.field("Quantity").toDouble(),
                           .amount = rows.field("Amount").toDouble(),
                           .doctor = rows.text("DoctorID")});
        }
        return posted;
    }
    std::optional<QString> doctorShown() const override {
        return window_->findChild<QLineEdit*>("txtDocCode")->text().trimmed();
    }

    bool ready(int row) const override { return window_->CanSaveRow(qint16(row)); }
    support::ShownTotals totals() const override {
        return {.net = conv::leadingNumber(window_->lblPatInfo(6)->text())};
    }

private:
    std::unique_ptr<frmEntry>& window_;
    support::TestDataFolder& folder_;
    qlonglong lastRow_ = 0;
};

class EntryWalkTest : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const support::WalkItem& item : support::walkItems())
            folder.addItem(item.row());
    }

    void walk(std::uint64_t seed, int steps) {
        SCOPED_TRACE(seed);
        support::RandomWalk random(seed);
        EntryDriver driver(window, folder);
        ManualEntryWalk walk(
            random, modals, *slips, folder,
            {.driver = driver,
             .listPrice = [](const support::WalkItem& item, double) { return item.priceIn; },
             .rule =
                 [](const support::WalkItem&, double price, double quantity, double, bool) {
                     const double amount = support::cents(price * quantity);
                     return support::Priced{amount, 0, amount};
                 },
             .doctors = {"9901", "9902"},
             .slip = "ChargeSlip"});
        walk.run(steps);
        window.reset();
    }
};

TEST_F(EntryWalkTest, ShowsWhatItPostsAndPrints) {
    for (std::uint64_t seed : support::RandomWalk::seeds({1, 1797140542851}))
        if (!HasFailure())
            walk(seed, support::RandomWalk::stepCount(300));
}

} // namespace
