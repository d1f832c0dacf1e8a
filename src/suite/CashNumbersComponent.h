#pragma once

#include "suite/Component.h"

#include <QString>

namespace suite {

// The numbers of the cash sales, shared by every workstation of the hospital (one row of
// Inventory.tbPharmaCashNumbers): the cash-invoice counter and the drug and non-drug groups of the
// current cash report date. GetNumbers loads them; only the hospital's functions move them (a
// slip taken, a report date's groups begun).
class CashNumbersComponent : public DataComponent {
public:
    using DataComponent::DataComponent;

    // Loads the current numbers (a hospital that never sold starts every number at 1).
    void GetNumbers();
    double CashNumber = 0;
    double DrugNumber = 0;
    double NonDrugNumber = 0;

    // Takes the next free cash-invoice slip ("PH" and 8 digits) for the sale being posted, in its
    // transaction: the hospital's numbering gives it (suite::numbers), past every slip a line
    // stands on, and moves the counter past it.
    QString TakeSlip();

    // Records the number group of a sale: its first cash-invoice slip, which the sale took, with
    // the drug and non-drug groups the numbers give, for the report date ("mm/dd/yyyy"). A report
    // date later than the one the groups belong to starts that date's groups first: the drug and
    // non-drug numbers move on by one, and the slip is recorded in the new groups. A group
    // recorded on the slip before any sale stands on it is replaced, one under a sale kept.
    void UpdateNumberGroup(const QString& slip, const QString& reportDate);
};

} // namespace suite
