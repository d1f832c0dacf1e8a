#pragma once

#include "suite/Component.h"

#include <QString>

namespace suite {

// The numbers of the cash sales, shared by every workstation of the hospital (one row of
// Inventory.tbPharmaCashNumbers): the cash-invoice counter and the drug and non-drug groups of the
// current cash report date. GetNumbers loads them; nothing else changes the loaded values.
// Called inside a posting's write transaction, a read and the advances that follow it cannot
// interleave with another workstation's.
class CashNumbersComponent : public DataComponent {
public:
    using DataComponent::DataComponent;

    // Loads the current numbers (a hospital that never sold starts every number at 1).
    void GetNumbers();
    double CashNumber = 0;
    double DrugNumber = 0;
    double NonDrugNumber = 0;

    // Records the number group of a sale: its cash-invoice slip with the drug and non-drug groups
    // it is posted in, for the report date ("mm/dd/yyyy"). A report date later than the one the
    // groups belong to starts that date's groups first: the drug and non-drug numbers move on by
    // one, and the slip is recorded in the new groups. The slip must be the one the numbers give
    // now (another is refused), and the groups recorded are the ones they give; a group recorded
    // on the slip before any sale stands on it is replaced, one under a sale kept.
    void UpdateNumberGroup(const QString& slip, const QString& drugGroup,
                           const QString& nonDrugGroup, QString& reportDate);

    // Moves the cash-invoice number on by one: kind 1 for a new drug slip, 2 for a new non-drug
    // slip, 4 for the first non-drug slip after the drug slips of a sale. Other kinds do nothing.
    void UpdateCashNumbers(int kind);
};

} // namespace suite
