// The unit-dose window walked at random over a patient's standing orders, as a pharmacist
// corrects drugs, dosages and quantities, by-passes and discontinues orders and saves or prints:
// after every step each ready line is one item's at its price, and what the window posts and
// prints is exactly the ready lines it shows.

#include "UDEntryTest.h"
#include "support/ManualEntryWalk.h"
#include "support/ReadyRules.h"

#include "core/entrygrid/LineMarkers.h"

#include <functional>

namespace {

using namespace udentrytest;

const QString kWalkPatient = QStringLiteral("2598009");

class UDEntryDriver : public support::DriverOf<frmUDEntry> {
public:
    UDEntryDriver(std::unique_ptr<frmUDEntry>& window, support::TestDataFolder& folder,
                  std::function<void()> renewOrders)
        : DriverOf(window, folder,
                   {.code = Col::colCode,
                    .description = Col::colDescription,
                    .dosage = Col::colDosage,
                    .quantity = Col::colQuantity,
                    .stock = Col::colStock,
                    .amount = Col::colAmount,
                    .remarks = Col::colRemarks,
                    .price = Col::colPrice,
                    .priceIn = Col::colPrice,
                    .last = Col::colRequest}),
          renewOrders_(std::move(renewOrders)) {}

    // The board opens the window on the patient; each opening lists the orders afresh.
    void takePatient() override {
        if (window_ && window_->isVisible())
            return;
        renewOrders_();
        frmUDEntry::setPatientID(kWalkPatient);
        showWindow(window_);
    }
    void cancelLine(int row) override { onLine(row, "cmdCancel"); }
    void discontinue(int row) { onLine(row, "cmdDiscontinue"); }

    bool complete(const support::ShownLine& line) const override {
        return support::readiness::unitDoseLine(line);
    }
    bool posts(const support::ShownLine& line) const override {
        return line.ready && !line.code.isEmpty();
    }
    QList<support::PostedLine> newlyPosted() override {
        QList<support::PostedLine> posted = stockCardSince(folder_, kWalkPatient, lastRow_);
        for (support::PostedLine& line : posted)
            line.account.reset(); // the admission's own account, not shown
        return posted;
    }
    bool waitsForPatient() const override { return !window_->isVisible(); }

    support::ShownTotals totals() const override { return netIn(window_->lblPatInfo(6)); }

protected:
    // A by-passed or discontinued order is no line of an item: it is left out of the checks.
    support::ShownLine line(int row) const override {
        support::ShownLine shown = EntryWindowDriver::line(row);
        const QString dosage = grid().Text(row, Col::colDosage);
        if (dosage == LineMarkers::BYPASSED || dosage == LineMarkers::XXX ||
            dosage == LineMarkers::DISCONTINUED)
            shown.code.clear();
        return shown;
    }

private:
    void onLine(int row, const char* button) {
        grid().SetGridFocus();
        grid().SetCurrentCell(row, Col::colCode);
        click(button);
    }

    std::function<void()> renewOrders_;
};

class UDEntryWalkTest : public UDEntryTest,
                        public ::testing::WithParamInterface<support::RandomWalk::Case> {
protected:
    void SetUp() override {
        UDEntryTest::SetUp();
        if (HasFatalFailure())
            return;
        support::addWalkItems(folder, {{"Route", "O"}});
        addPatient(kWalkPatient, "LOPEZ", "IRMA");
    }

    // The patient's standing orders, as the station wrote them: each opening of the window
    // lists these again, whatever an earlier round discontinued.
    void renewOrders() {
        folder.exec("DELETE FROM Station.tbNurseUnitDose WHERE IdNum = ?", {kWalkPatient});
        const struct {
            const char* item;
            const char* dosage;
            double quantity;
        } orders[] = {{"660001", "TID", 3},
                      {"660002", "BID", 2},
                      {"660006", "QID", 4},
                      {"660007", "OD", 1},
                      {"660003", "OD", 1}};
        for (const auto& o : orders) {
            const auto item = support::pricing::itemPrices(folder, o.item);
            addOrder(kWalkPatient, o.item, o.dosage, o.quantity,
                     support::pricing::atPrice(item.in, o.quantity).amount.toDouble(), "");
        }
    }
};

TEST_P(UDEntryWalkTest, ShowsWhatItPostsAndPrints) {
    support::RandomWalk random(GetParam());
    UDEntryDriver driver(window, folder, [this] { renewOrders(); });
    // An order still standing, mostly, discontinued.
    const auto discontinue = [&] {
        QList<int> standing;
        for (const auto& l : driver.lines())
            if (!l.code.isEmpty())
                standing << l.row;
        const int row = !standing.isEmpty() && random.chance(90)
                            ? random.pick(standing)
                            : 1 + random.below(grid().Rows() - 1);
        driver.discontinue(row);
        return QStringLiteral("line %1").arg(row);
    };
    support::ManualEntryWalk(random, modals, *printer, folder,
                             {.test = "UDEntryWalkTest",
                              .driver = driver,
                              .listPrice = support::inPatientPrice,
                              .rule = support::atPrice,
                              .slip = "ChargeSlip",
                              .more = {{"discontinue", 1, discontinue}},
                              // A standing order's item is seldom typed over.
                              .barcodes = false,
                              .codeWeight = 2,
                              .patientAgain = false,
                              .stamps = {.room = "MW-770", .requestSource = "2", .transMark = "UD"},
                              .refusals = {"There is incomplete entry in line # "}})
        .run(random.stepCount(300));
}

INSTANTIATE_TEST_SUITE_P(Seeds, UDEntryWalkTest,
                         ::testing::ValuesIn(support::RandomWalk::seeds({{1}})));

} // namespace
