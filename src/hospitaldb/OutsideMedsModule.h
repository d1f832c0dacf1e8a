#pragma once

#include "hospitaldb/Module.h"

namespace hospitaldb {

// The outside medicines: their own stock card, on which a patient's own medicines are recorded
// (never charged, never taken off the pharmacy's stock), and the counter of their "OM" numbers.
Module outsideMedsModule();

} // namespace hospitaldb
