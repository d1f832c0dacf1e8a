#pragma once

#include "suite/Component.h"

namespace suite {

class IssuedMedicinesComponent : public DataComponent {
public:
    using DataComponent::DataComponent;
};

} // namespace suite
