#pragma once

#include "suite/Component.h"

namespace suite {

class PreviousOutPatientListComponent : public DataComponent {
public:
    using DataComponent::DataComponent;
};

} // namespace suite
