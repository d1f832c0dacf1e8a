#pragma once

#include "suite/Component.h"

#include <QVariant>

namespace suite {

// Dosages: the current dosage stays loaded until the next successful GetInfo.
class DosageComponent : public DataComponent {
public:
    using DataComponent::DataComponent;

    // True when the dosage code exists; then DosageID and Frequency describe it.
    bool GetInfo(const QVariant& dosageCode);

    QString DosageID;  // the code as the dosage table spells it
    QString Frequency; // the doses a day the dosage implies
};

} // namespace suite
