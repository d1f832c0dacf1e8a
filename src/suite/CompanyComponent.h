#pragma once

#include "suite/Component.h"

#include <QVariant>

namespace suite {

// Charge accounts: the current account stays loaded until the next successful Search.
class CompanyComponent : public DataComponent {
public:
    using DataComponent::DataComponent;

    // Loads the account; with `accountClass` "S" only an employee account is found. False (and
    // the last account kept) when there is none.
    bool Search(const QVariant& accountCode, const QVariant& accountClass = QVariant());

    QString CompanyCode;
    QString CompanyName;
    QString DateEmployed; // "mm/dd/yyyy"; empty when the account has none
};

} // namespace suite
