// The manual in-patient window walked at random, as a pharmacist keys, changes and cancels lines
// and saves or prints them: after every step each ready line is one item's at its price, and
// what the window posts and prints is exactly the ready lines it shows.

#include "frmEntryTest.h"
#include "support/ManualEntryWalk.h"

namespace {

using namespace entrytest;
using support::ManualEntryWalk;

class EntryDriver : public support::DriverOf<frmEntry> {
public:
    using DriverOf::DriverOf;

    void takePatient() override {
        showWindow(window_);
        enterIn("txtFind", kPatient);
    }
    bool takeDoctor(const QString& code) override {
        enterIn("txtDocCode", code);
        return true;
    }
    bool hasPriceChange() const override { return true; }

    QList<support::PostedLine> newlyPosted() override {
        QList<support::PostedLine> posted = stockCardSince(folder_, kPatient, lastRow_);
        for (support::PostedLine& line : posted)
            line.account.reset(); // the in-patient's own account, not shown
        return posted;
    }
    std::optional<QString> doctorShown() const override { return boxText("txtDocCode"); }

    support::ShownTotals totals() const override { return netIn(window_->lblPatInfo(6)); }
};

class EntryWalkTest : public EntryTest,
                      public ::testing::WithParamInterface<support::RandomWalk::Case> {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        if (HasFatalFailure())
            return;
        support::addWalkItems(folder);
    }
};

// A case the walk found, kept as its step list: an inactive item taken as a line's substitute
// from the drug list while its quantity was typed.
const support::RandomWalk::Case kInactiveSubstitute = {
    1797140542851, 1,
    ": 5; dosage: 42 3 0; dosage: 92 16 5; price: 45 0; quantity: 60 3 14 0 0; "
    "code: 51 2 0 4; quantity: 51 1 6 0 2; dosage: 80 1 6; quantity: 82 3 17; price: 29 4; "
    ": 46 8; quantity: 82 0 16 1 49 4"};

TEST_P(EntryWalkTest, ShowsWhatItPostsAndPrints) {
    support::RandomWalk random(GetParam());
    EntryDriver driver(window, folder);
    ManualEntryWalk(random, modals, *slips, folder,
                    {.test = "EntryWalkTest",
                     .driver = driver,
                     .listPrice = support::inPatientPrice,
                     .rule = support::atPrice,
                     .doctors = {"9901", "9902"},
                     .slip = "ChargeSlip",
                     .stamps = {.room = "MW-990"}})
        .run(random.stepCount(300));
}

INSTANTIATE_TEST_SUITE_P(Seeds, EntryWalkTest,
                         ::testing::ValuesIn(support::RandomWalk::seeds({{1},
                                                                         kInactiveSubstitute})));

} // namespace
