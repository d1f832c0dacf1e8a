#pragma once

#include "suite/Component.h"

#include <QVariant>

namespace suite {

// The pick-list of a patient's charge slips that still hold something to credit.
class ChargeSlipListComponent : public DataComponent {
public:
    using DataComponent::DataComponent;

    // Shows the patient's charge slips, latest first, and returns the slip picked, "" when none.
    QString ShowList(const QVariant& patientId, const QVariant& patientName = QVariant());
};

} // namespace suite
