#pragma once

#include "suite/Component.h"

namespace suite {

class ChargeSlipListComponent : public DataComponent {
public:
    using DataComponent::DataComponent;
};

} // namespace suite
