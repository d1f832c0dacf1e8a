#pragma once

#include "suite/Component.h"

namespace suite {

class StationComponent : public DataComponent {
public:
    using DataComponent::DataComponent;
};

} // namespace suite
