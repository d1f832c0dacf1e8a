#pragma once

#include "hospitaldb/Module.h"

namespace hospitaldb {

// The numbers every workstation takes from the hospital's shared counters: the server takes the
// number and records who took it in one step, with the owner's rights, and no workstation writes
// a counter itself. Pharma_TakeNumber(series, shown) and Pharma_GiveBackNumber(series, number)
// (NumberTaking.h) serve every series; Pharma_TakeOPDNumber() gives an out-patient number
// (Patient_Data.sp_aopd_GetNewOPDID); Pharma_RecordCashGroup(slip, report date) records the
// number group of a sale on the cash slip it took, beginning the report date's groups.
Module hospitalNumbersModule();

} // namespace hospitaldb
