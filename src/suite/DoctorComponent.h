#pragma once

#include "suite/Component.h"

namespace suite {

class DoctorComponent : public DataComponent {
public:
    using DataComponent::DataComponent;
};

} // namespace suite
