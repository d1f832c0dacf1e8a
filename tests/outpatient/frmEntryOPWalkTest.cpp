// The manual out-patient window walked at random, as a pharmacist keys, changes, discounts and
// cancels lines and saves or prints them: after every step each ready line is one item's at its
// price less the discount shown, and what the window posts and prints is exactly those lines.

#include "OutPatientTest.h"
#include "support/ManualEntryWalk.h"

#include "core/Conversions.h"
#include "outpatient/frmEntryOP.h"
#include "platform/db/Recordset.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

using namespace outpatienttest;
using support::ManualEntryWalk;

class EntryOPDriver : public support::EntryWindowDriver {
public:
    EntryOPDriver(std::unique_ptr<frmEntryOP>& window, support::TestDataFolder& folder)
        : EntryWindowDriver({.priceIn = frmEntryOP::colPriceIn,
                             .baseAmount = frmEntryOP::colBaseAmount,
                             .discountMark = frmEntryOP::colDiscounted,
                             .discount = frmEntryOP::colDiscount}),
          window_(window), folder_(folder) {}

    QDialog& window() const override { return *window_; }
    EntryGrid& grid() const override { return window_->entry(); }

    void takePatient() override {
        if (!window_ || !window_->isVisible()) {
            window_ = std::make_unique<frmEntryOP>();
            window_->show();
            window_->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        }
        enter("txtHospNum", kPatient);
    }
    bool takeDoctor(const QString& code) override {
        enter("txtDocCode", code);
        return true;
    }
    bool hasPriceChange() const override { return true; }
    QStringList discountRates() const override {
        auto* rates = window_->findChild<QComboBox*>("cmbA");
        QStringList listed;
        for (int i = 0; i < rates->count(); ++i)
            listed << rates->itemText(i);
        return listed;
    }
    bool applyDiscount(const QString& rate) override {
        auto* typeA = window_->findChild<QCheckBox*>("chkTypeA");
        if (!typeA->isChecked())
            QTest::mouseClick(typeA, Qt::LeftButton);
        window_->findChild<QComboBox*>("cmbA")->setCurrentText(rate);
        click("cmdApplyA");
        return true;
    }
    bool removeDiscount() override {
        auto* typeA = window_->findChild<QCheckBox*>("chkTypeA");
        if (!typeA->isChecked())
            return false;
        QTest::mouseClick(typeA, Qt::LeftButton);
        return true;
    }

    void save() override { click("cmdSave"); }
    void print() override { click("cmdPrintSave"); }
    QList<support::PostedLine> newlyPosted() override {
        db::Recordset rows = folder_.query(
            "SELECT StockCardID, ItemID, DosageID, Quantity, Amount, Discount, DoctorID, "
            "AccountNum FROM Inventory.tbInvStockCard WHERE IdNum = ? AND StockCardID > ? ORDER "
            "BY StockCardID",
            {kPatient, lastRow_});
        QList<support::PostedLine> posted;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            lastRow_ = rows.field("StockCardID").toLongLong();
            posted.append({.item = rows.text("ItemID"),
                           .dosage = rows.text("DosageID"),
                           .quantity = rows.field("Quantity").toDouble(),
                           .amount = rows.field("Amount").toDouble(),
                           .discount = rows.field("Discount").toDouble(),
                           .doctor = rows.text("DoctorID"),
                           .account = rows.text("AccountNum")});
        }
        return posted;
    }
    std::optional<QString> doctorShown() const override { return text("txtDocCode"); }
    std::optional<QString> accountShown() const override { return text("txtAcctNum"); }

    bool ready(int row) const override { return window_->CanSaveRow(qint16(row)); }
    support::ShownTotals totals() const override {
        auto number = [this](const char* label) {
            return conv::leadingNumber(window_->findChild<QLabel*>(label)->text());
        };
        return {.gross = number("lblGross"),
                .discount = number("lblDiscount"),
                .net = number("lblNet")};
    }

private:
    void enter(const char* box, const QString& value) {
        auto* edit = window_->findChild<QLineEdit*>(box);
        edit->setText(value);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QString text(const char* box) const {
        return window_->findChild<QLineEdit*>(box)->text().trimmed();
    }

    std::unique_ptr<frmEntryOP>& window_;
    support::TestDataFolder& folder_;
    qlonglong lastRow_ = 0;
};

class EntryOPWalkTest : public OutPatientTest {
protected:
    void SetUp() override {
        OutPatientTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const support::WalkItem& item : support::walkItems())
            folder.addItem(item.row());
        folder.exec("DELETE FROM Inventory.tbPharmaDiscounts");
        for (double rate : {10.0, 12.5, 20.0})
            folder.addRow("Inventory.tbPharmaDiscounts", {{"Discount", rate}, {"TypeA", 1}});
    }
    void TearDown() override {
        op.reset();
        OutPatientTest::TearDown();
    }

    void walk(std::uint64_t seed, int steps) {
        SCOPED_TRACE(seed);
        support::RandomWalk random(seed);
        EntryOPDriver driver(op, folder);
        ManualEntryWalk walk(
            random, modals, *printer, folder,
            {.driver = driver,
             .listPrice = [](const support::WalkItem& item, double) { return item.priceOut; },
             .rule =
                 [](const support::WalkItem&, double price, double quantity, double rate,
                    bool discounted) {
                     const double gross = support::cents(price * quantity);
                     const double discount = discounted ? support::cents(rate / 100 * gross) : 0;
                     return support::Priced{gross, discount, gross - discount};
                 },
             .doctors = {"7701", "7702"},
             .slip = "OPDChargeSlip"});
        walk.run(steps);
        op.reset();
    }

    std::unique_ptr<frmEntryOP> op;
};

TEST_F(EntryOPWalkTest, ShowsWhatItPostsAndPrints) {
    for (std::uint64_t seed : support::RandomWalk::seeds({1}))
        if (!HasFailure())
            walk(seed, support::RandomWalk::stepCount(300));
}

} // namespace
