#pragma once

#include "suite/Component.h"

namespace suite {

class DosageListComponent : public DataComponent {
public:
    using DataComponent::DataComponent;
};

} // namespace suite
