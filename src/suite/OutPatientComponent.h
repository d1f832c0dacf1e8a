#pragma once

#include "suite/Component.h"

namespace suite {

class OutPatientComponent : public DataComponent {
public:
    using DataComponent::DataComponent;
};

} // namespace suite
