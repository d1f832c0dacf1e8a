#pragma once

#include "suite/Component.h"

#include <QVariant>

namespace suite {

// The pick-list of the active charge accounts.
class CompanyListComponent : public DataComponent {
public:
    using DataComponent::DataComponent;

    // Shows the list filtered by the typed text (with `accountClass` "S" the employee accounts
    // only) and returns the account code picked, "" when none.
    QString ShowList(const QVariant& searchText = QVariant(),
                     const QVariant& accountClass = QVariant());
};

} // namespace suite
