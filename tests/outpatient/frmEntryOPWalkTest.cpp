// The manual out-patient window walked at random, as a pharmacist keys, changes, discounts and
// cancels lines and saves or prints them: after every step each ready line is one item's at its
// price less the discount shown, and what the window posts and prints is exactly those lines.

#include "OutPatientTest.h"
#include "support/ManualEntryWalk.h"

#include "outpatient/frmEntryOP.h"

namespace {

using namespace outpatienttest;
using support::ManualEntryWalk;

class EntryOPDriver : public support::DriverOf<frmEntryOP, support::TypeADiscountDriver> {
public:
    EntryOPDriver(std::unique_ptr<frmEntryOP>& window, support::TestDataFolder& folder)
        : DriverOf(window, folder,
                   {.priceIn = frmEntryOP::colPriceIn,
                    .baseAmount = frmEntryOP::colBaseAmount,
                    .discountMark = frmEntryOP::colDiscounted,
                    .discount = frmEntryOP::colDiscount}) {}

    void takePatient() override {
        showWindow(window_);
        enterIn("txtHospNum", kPatient);
    }
    bool takeDoctor(const QString& code) override {
        enterIn("txtDocCode", code);
        return true;
    }
    bool hasPriceChange() const override { return true; }
    QList<support::PostedLine> newlyPosted() override {
        return stockCardSince(folder_, kPatient, lastRow_);
    }
    std::optional<QString> doctorShown() const override { return boxText("txtDocCode"); }
    std::optional<QString> accountShown() const override { return boxText("txtAcctNum"); }
};

class EntryOPWalkTest : public OutPatientTest,
                        public ::testing::WithParamInterface<support::RandomWalk::Case> {
protected:
    void SetUp() override {
        OutPatientTest::SetUp();
        if (HasFatalFailure())
            return;
        support::addWalkItems(folder);
        support::offerTypeARates(folder, {10.0, 12.5, 20.0});
    }
    void TearDown() override {
        op.reset();
        OutPatientTest::TearDown();
    }

    std::unique_ptr<frmEntryOP> op;
};

TEST_P(EntryOPWalkTest, ShowsWhatItPostsAndPrints) {
    support::RandomWalk random(GetParam());
    EntryOPDriver driver(op, folder);
    // The out-patient price; a discounted line less the rate of its amount.
    ManualEntryWalk(random, modals, *printer, folder,
                    {.test = "EntryOPWalkTest",
                     .driver = driver,
                     .listPrice = [](const support::pricing::ItemPrices& item,
                                     double) -> std::optional<platform::Money> { return item.out; },
                     .rule =
                         [](const support::pricing::ItemPrices&, platform::Money price,
                            double quantity, double rate, bool discounted) {
                             return support::pricing::typeALine(price, quantity, rate, discounted);
                         },
                     .doctors = {"7701", "7702"},
                     .slip = "OPDChargeSlip",
                     .stamps = {.room = "OPD", .patientType = "O"},
                     // The discount question answered No.
                     .refusals = {"Please make sure than the discount rate was applied"}})
        .run(random.stepCount(300));
}

INSTANTIATE_TEST_SUITE_P(Seeds, EntryOPWalkTest,
                         ::testing::ValuesIn(support::RandomWalk::seeds({{1}})));

} // namespace
