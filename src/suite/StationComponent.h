#pragma once

#include "platform/db/Recordset.h"
#include "suite/Component.h"

namespace suite {

// The nursing stations.
class StationComponent : public DataComponent {
public:
    using DataComponent::DataComponent;

    // Every station by name: fields "StationID" and "Station".
    db::Recordset List();
};

} // namespace suite
