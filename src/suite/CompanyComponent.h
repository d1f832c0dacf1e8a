#pragma once

#include "suite/Component.h"

namespace suite {

class CompanyComponent : public DataComponent {
public:
    using DataComponent::DataComponent;
};

} // namespace suite
