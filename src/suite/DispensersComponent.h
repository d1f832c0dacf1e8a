#pragma once

#include "suite/Component.h"

#include <QVariant>

namespace suite {

// The pharmacy's dispensers (its employees): the current one stays loaded until the next
// successful Search.
class DispensersComponent : public DataComponent {
public:
    using DataComponent::DataComponent;

    // True when the code is a pharmacy employee's; then Code and DispenserName describe them.
    bool Search(const QVariant& code);

    QString Code;
    QString DispenserName; // "LASTNAME, FIRSTNAME M."
};

} // namespace suite
