#pragma once

#include <QString>

namespace suite {

class DataComponent;

// The pharmacy's document number series held by the drug component's ChargeSlip object: the
// dispensing charge slips, the credit memos and the adjustment slips. Each is one row of
// Inventory.tbPharmaSeries (its prefix, next number and width), so that every workstation on the
// data folder shares it. Reading gives the number the series would give next; advancing moves it
// on by one. Run inside a posting's write transaction, a read and the advances that follow it
// cannot interleave with another workstation's.
class ChargeSlipSeries {
public:
    // The series work on the owning component's connection.
    explicit ChargeSlipSeries(const DataComponent& owner) : owner_(owner) {}

    QString CurrentDispensingChargeSlip() const;
    void UpdateDispensingChargeSlip();

    QString CurrentCreditMemo() const;
    void UpdateCreditMemo();

    QString CurrentAdjustmentSlip() const;
    void UpdateAdjustmentSlip();

private:
    QString current(const QString& series) const;
    void advance(const QString& series);

    const DataComponent& owner_;
};

} // namespace suite
