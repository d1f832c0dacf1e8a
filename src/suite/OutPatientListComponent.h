#pragma once

#include "suite/Component.h"

namespace suite {

class OutPatientListComponent : public DataComponent {
public:
    using DataComponent::DataComponent;
};

} // namespace suite
