#pragma once

#include "suite/Component.h"

namespace suite {

class CompanyListComponent : public DataComponent {
public:
    using DataComponent::DataComponent;
};

} // namespace suite
