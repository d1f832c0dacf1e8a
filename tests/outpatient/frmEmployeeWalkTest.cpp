// The employee's medicines window walked at random, as a pharmacist keys, changes and cancels
// lines, sets the employee rate and saves or prints: after every step each ready line is charged
// the in-patient price less the employee rate, and what the window posts and prints is exactly
// the ready lines it shows.

#include "OutPatientTest.h"
#include "support/ManualEntryWalk.h"
#include "support/ReadyRules.h"

#include "outpatient/frmEmployee.h"

namespace {

using namespace outpatienttest;
using support::pricing::ItemPrices;
using support::pricing::Money;

// The employee window as the walk drives it: CRUZ's visit with the employee account, the type A
// rates and the rate box; no doctor and no price change.
class EmployeeDriver : public support::DriverOf<frmEmployee, support::TypeADiscountDriver> {
public:
    EmployeeDriver(std::unique_ptr<frmEmployee>& window, support::TestDataFolder& folder)
        : DriverOf(window, folder, {.priceIn = frmEmployee::Column::colPriceIn}) {}

    void takePatient() override {
        showWindow(window_);
        enterIn("txtHospNum", kVisit);
    }
    bool hasRateBox() const override { return true; }
    // A line of an item of price 0 is complete too.
    bool complete(const support::ShownLine& line) const override {
        return support::readiness::manualLine(line, support::readiness::Amount::Ignored);
    }
    void typeRate(const QString& rate) override { enterIn("txtDiscount", rate); }

    QList<support::PostedLine> newlyPosted() override {
        return stockCardSince(folder_, kVisit, lastRow_);
    }
    // The employee's account is posted as the doctor too.
    std::optional<QString> doctorShown() const override { return boxText("txtAcctNum"); }
    std::optional<QString> accountShown() const override { return boxText("txtAcctNum"); }

    static inline const QString kVisit = QStringLiteral("77022B");
};

class EmployeeWalkTest : public OutPatientTest,
                         public ::testing::WithParamInterface<support::RandomWalk::Case> {
protected:
    void SetUp() override {
        OutPatientTest::SetUp();
        if (HasFatalFailure())
            return;
        // CRUZ, an employee with the company account S7702, and a visit of his weeks ago.
        folder.addRow("Build_File.tbCoCompany",
                      {{"AccountNum", "S7702"}, {"Company", "CRUZ, BEN"}, {"Class", "S"}});
        folder.addRow("Patient_Data.tbMaster", {{"HospNum", "770022"},
                                                {"LastName", "CRUZ"},
                                                {"FirstName", "BEN"},
                                                {"Sex", "MALE"},
                                                {"BirthDate", "1985-03-20"},
                                                {"EmployeeID", "E-22"},
                                                {"MasterAccountCode", "S7702"}});
        folder.addRow("Patient_Data.tbOutPatient", {{"IDNum", EmployeeDriver::kVisit},
                                                    {"HospNum", "770022"},
                                                    {"AdmDate", "2026-02-01 10:00:00"},
                                                    {"AccountNum", "S7702"},
                                                    {"Age", "41"},
                                                    {"PatientType", "E"}});
        support::addWalkItems(folder);
        support::offerTypeARates(folder, {10.0, 12.5, 20.0});
    }
    void TearDown() override {
        emp.reset();
        OutPatientTest::TearDown();
    }

    std::unique_ptr<frmEmployee> emp;
};

TEST_P(EmployeeWalkTest, ShowsWhatItPostsAndPrints) {
    support::RandomWalk random(GetParam());
    EmployeeDriver driver(emp, folder);
    support::ManualEntryWalk(
        random, modals, *printer, folder,
        {.test = "EmployeeWalkTest",
         .driver = driver,
         // The net unit price is the window's working column, not a figure it shows.
         .listPrice = [](const ItemPrices&, double) { return std::optional<Money>(); },
         // Every line at the in-patient price less the employee rate, whether or not its item
         // takes the discount.
         .rule = [](const ItemPrices& item, Money, double quantity, double rate,
                    bool) { return support::pricing::employeeLine(item.in, quantity, rate); },
         .slip = "OPDChargeSlip",
         .stamps = {.room = "OPD", .patientType = "O"},
         .refusals = {"Account code does not exist."}})
        .run(random.stepCount(300));
}

INSTANTIATE_TEST_SUITE_P(Seeds, EmployeeWalkTest,
                         ::testing::ValuesIn(support::RandomWalk::seeds({{1}})));

} // namespace
