#pragma once

#include <QString>

namespace suite {

class DataComponent;

// The pharmacy's document number series held by the drug component's ChargeSlip object: the
// dispensing charge slips, the credit memos and the adjustment slips. Each is one row of
// Inventory.tbPharmaSeries (its prefix, next number and width), so that every workstation shares
// it. Reading gives the number the series would give next (what a window shows); a posting takes
// its number from the hospital's numbering (suite::numbers), which alone moves the series on.
class ChargeSlipSeries {
public:
    // The series work on the owning component's connection.
    explicit ChargeSlipSeries(const DataComponent& owner) : owner_(owner) {}

    QString CurrentDispensingChargeSlip() const;
    QString CurrentCreditMemo() const;
    QString CurrentAdjustmentSlip() const;

    // The number a posting of the series (suite::numbers' name) writes under, taken in the
    // posting's transaction: the first free one from the series' next number, or from `shown`
    // (the number the window shows) where that is not past it.
    QString Take(const QString& series, const QString& shown = {});
    // Gives back a number the posting took and wrote nothing under.
    void GiveBack(const QString& series, const QString& number);

private:
    QString current(const QString& series) const;

    const DataComponent& owner_;
};

} // namespace suite
