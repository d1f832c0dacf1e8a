#pragma once

#include "suite/Component.h"

#include <QVariant>

namespace suite {

// The dosage pick-list.
class DosageListComponent : public DataComponent {
public:
    using DataComponent::DataComponent;

    // Shows the list and returns the dosage code picked, "" when none.
    QString ShowList(const QVariant& searchText = QVariant());
};

} // namespace suite
