#pragma once

#include "suite/Component.h"

namespace suite {

class DosageComponent : public DataComponent {
public:
    using DataComponent::DataComponent;
};

} // namespace suite
