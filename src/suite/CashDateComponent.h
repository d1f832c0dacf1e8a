#pragma once

#include "suite/Component.h"

namespace suite {

class CashDateComponent : public DataComponent {
public:
    using DataComponent::DataComponent;
};

} // namespace suite
