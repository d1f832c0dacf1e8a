#pragma once

#include "suite/Component.h"

namespace suite {

class AdmissionListComponent : public DataComponent {
public:
    using DataComponent::DataComponent;
};

} // namespace suite
