/*
 * A DataComponent with nothing of its own; only its type and registered name set it apart.
 */
#pragma once

#include "suite/Component.h"

namespace suite {

class CashInvoiceComponent : public DataComponent {
public:
    using DataComponent::DataComponent;
};

} // namespace suite
