#pragma once

#include "suite/Component.h"

#include <QVariant>

namespace suite {

// The pick-list of the pharmacy's dispensers.
class DispenserListComponent : public DataComponent {
public:
    using DataComponent::DataComponent;

    // Shows the list filtered by the typed text and returns the code picked, "" when none.
    QString ShowList(const QVariant& searchText = QVariant());
};

} // namespace suite
