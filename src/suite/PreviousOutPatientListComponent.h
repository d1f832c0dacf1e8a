#pragma once

#include "suite/Component.h"

#include <QVariant>

namespace suite {

// The pick-list of earlier out-patients: every registered visit (by its OPD number) and every
// patient of the master file (by the hospital number), for a visit or a walk-in.
class PreviousOutPatientListComponent : public DataComponent {
public:
    using DataComponent::DataComponent;

    // Shows the list filtered by the typed text and returns the number picked: an OPD number, or
    // a hospital number when a master-file patient was picked; "" when nothing was picked.
    QString ShowList(const QVariant& searchText = QVariant());

    // True only when the last ShowList gave a patient of the master file.
    bool MasterOrRegistered = false;
};

} // namespace suite
