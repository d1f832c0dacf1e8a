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
    // Stores both options (minutes, percent); True when they were stored.
    bool UpdateOptions(int communicationTimer, int seniorCitizenDiscount);
};

} // namespace suite
