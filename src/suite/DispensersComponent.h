#pragma once

#include "suite/Component.h"

namespace suite {

class DispensersComponent : public DataComponent {
public:
    using DataComponent::DataComponent;
};

} // namespace suite
