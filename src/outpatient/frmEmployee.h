#pragma once

#include "platform/Money.h"
#include "platform/widgets/BoxRule.h"

#include "outpatient/ManualOutPatientWindow.h"

#include <memory>
#include <optional>

namespace Ui {
class frmEmployee;
}

// "Employee's Medicines": medicines an employee takes, charged to the employee's own account (a
// class "S" account) at the employee discount. The employee is an out-patient: a visit, a
// patient of the master file (posted as a new visit), or someone the employee picker registers
// as a new visit first. Every line is priced at the in-patient price less the rate in the
// discount box, whether or not its item is marked for the employee discount.
//
// Split by subject: opening, the patient and account (frmEmployee.cpp); the lines and the rate
// panel (frmEmployeeLines.cpp); the save and the print (frmEmployeeSave.cpp). The patient lookup,
// the slip and the ways out are the out-patient windows' (ManualOutPatientWindow).
class frmEmployee : public ManualOutPatientWindow {
    Q_OBJECT
public:
    explicit frmEmployee(QWidget* parent = nullptr);
    ~frmEmployee() override;

    // Columns of a line in flexMSEntry: the out-patient windows' first nine, then these. The
    // price (colPrice) is the net unit price: the in-patient price less the employee discount.
    struct Column : OutPatientLineColumns {
        enum Own : int {
            colUnitDiscount = 9, // the discount per unit
            colPriceIn = 10,     // the item's in-patient price
            kColumns = 11,
        };
    };
    using enum Column::Own;

    // What the rate box takes, typed, pasted, dropped or scanned: digits and one point, at most
    // three characters. The type A panel's Apply may put in a listed rate that is longer.
    static platform::BoxRule RateRule();

    // One unit at the in-patient price `priceIn` less `rate` percent, to the centavo: the unit
    // price a line shows.
    static platform::Money NetUnitPrice(platform::Money priceIn, double rate);

    // What a line is charged: `rate` percent of its gross (the in-patient price times the
    // quantity) off, rounded once, and the rest. The two always add up to the gross. The grid's
    // amount, the totals, the save and the slip all come from this.
    struct Charge {
        platform::Money amount;
        platform::Money discount;
    };
    static Charge ChargeOf(platform::Money priceIn, double quantity, double rate);
    Charge LineCharge(int row) const;
    Charge LineCharge(int row, double quantity) const;

    bool CanSaveRow(qint16 intRow) override;
    bool CanSave();
    QString TotalCharges();

    // The employee account the account lookup accepted; the save posts to no other.
    const QString& acceptedAccount() const { return account_; }

    void cmdClearRow_Click() override;
    void cmdPrintSave_Click() override;
    void cmdApplyA_Click();
    void chkTypeA_Click();
    void RemoveDiscounts() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opening, the patient and account (frmEmployee.cpp).
    void Form_Load();
    QString nothingPicked(const QString& typed) override;
    bool acceptVisit(const QString& pick) override;
    bool acceptWalkIn(const QString& pick) override;
    bool accountLookup() override;
    void forgetAccount();
    void refreshButtons() override;

    // Lines and the rate (frmEmployeeLines.cpp).
    void flexMSEntry_DblClick() override;
    void itemLookup();
    bool substituteDrug();
    bool inactive();
    void takeItem(int row);
    void priceLine(int row);
    double typedRate() const;
    bool rateFromBox() const;
    std::optional<double> boxRate() const;
    void showNoRate();
    void takeRate(double rate);
    void focusNextLine();
    void refreshLabels();
    void txtDiscount_Change();
    void txtDiscount_LostFocus();

    // Save and print (frmEmployeeSave.cpp).
    bool accountAccepted();
    Saved Save() override;
    QString postLines() override;
    bool printSlip() override;
    void ClearAll() override;

    std::unique_ptr<Ui::frmEmployee> ui;
    QString account_;
    // The rate the lines are priced at: the rate box's as it was last taken.
    double rate_ = 0;
};
