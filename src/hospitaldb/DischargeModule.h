#pragma once

#include "hospitaldb/Module.h"

namespace hospitaldb {

// The discharge notices as a department sees them and its clearance of a patient for discharge
// (Billing.tbClearance): the list, the pending-request check, one patient's notice and the
// clearance itself.
Module dischargeModule();

} // namespace hospitaldb
