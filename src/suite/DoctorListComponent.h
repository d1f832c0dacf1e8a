#pragma once

#include "suite/Component.h"

namespace suite {

class DoctorListComponent : public DataComponent {
public:
    using DataComponent::DataComponent;
};

} // namespace suite
