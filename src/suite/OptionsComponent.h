#pragma once

#include "suite/Component.h"

#include <QVariant>

namespace suite {

class OptionsComponent : public DataComponent {
public:
    using DataComponent::DataComponent;
    // Loads the options; then CommunicationTimer (minutes) and SeniorCitizenDiscount (percent).
    bool GetOptions();
    QVariant CommunicationTimer;
    QVariant SeniorCitizenDiscount;
};

} // namespace suite
