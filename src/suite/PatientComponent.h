#pragma once

#include "suite/Component.h"

namespace suite {

class PatientComponent : public DataComponent {
public:
    using DataComponent::DataComponent;
    bool InitConnect(const QString& connectionString) { return InitConnection(connectionString); }
};

} // namespace suite
