#pragma once

#include "hospitaldb/Module.h"

namespace hospitaldb {

// The cash sales: the numbers the suite's cash components keep for every workstation (the
// cash-invoice counter, the drug and non-drug groups, the cash report date) and the list of a
// patient's paid transcribed orders.
Module cashSalesModule();

} // namespace hospitaldb
