#pragma once

#include "suite/Component.h"

#include <QVariant>

namespace suite {

// The pick-list of the active doctors.
class DoctorListComponent : public DataComponent {
public:
    using DataComponent::DataComponent;

    // Shows the list filtered by the typed text and returns the doctor code picked, "" when none.
    QString ShowList(const QVariant& searchText = QVariant());
};

} // namespace suite
