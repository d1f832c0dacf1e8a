#pragma once

#include "suite/Component.h"

namespace suite {

class CashNumbersComponent : public DataComponent {
public:
    using DataComponent::DataComponent;
};

} // namespace suite
