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

class EntryWalkTest : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const support::WalkItem& item : support::walkItems())
            folder.addItem(item.row());
    }
};

// The seeds kept are cases the walk found.
TEST_F(EntryWalkTest, ShowsWhatItPostsAndPrints) {
    ManualEntryWalk::eachSeed({1, 1797140542851}, [this](std::uint64_t seed, int steps) {
        support::RandomWalk random(seed);
        EntryDriver driver(window, folder);
        ManualEntryWalk(random, modals, *slips, folder,
                        {.driver = driver,
                         .listPrice = support::inPatientPrice,
                         .rule = support::atPrice,
                         .doctors = {"9901", "9902"},
                         .slip = "ChargeSlip"})
            .run(steps);
        window.reset();
    });
}

} // namespace
