#pragma once

#include "suite/Component.h"

#include <QVariant>

namespace suite {

// The pick-list of registered out-patient visits.
class OutPatientListComponent : public DataComponent {
public:
    using DataComponent::DataComponent;

    // Shows the visits, latest first, filtered by the typed text; returns the OPD number picked,
    // "" when none.
    QString ShowList(const QVariant& searchText = QVariant());
};

} // namespace suite
