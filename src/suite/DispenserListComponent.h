#pragma once

#include "suite/Component.h"

namespace suite {

class DispenserListComponent : public DataComponent {
public:
    using DataComponent::DataComponent;
};

} // namespace suite
