#pragma once

#include "hospitaldb/Module.h"

namespace hospitaldb {

// The small master tables the code lookup lists (payment terms, units of measure, group and card
// types) and the purchasing records it reads purposes and lot numbers from (issue vouchers,
// receiving details, stock adjustments).
Module lookupsModule();

} // namespace hospitaldb
