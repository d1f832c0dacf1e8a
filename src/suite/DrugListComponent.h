#pragma once

#include "suite/Component.h"

namespace suite {

class DrugListComponent : public DataComponent {
public:
    using DataComponent::DataComponent;
    bool CheckStockWarning = true;
    bool DrugsORCSR = false;
};

} // namespace suite
