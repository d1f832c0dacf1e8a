#pragma once

#include "hospitaldb/Module.h"

namespace hospitaldb {

// The numbers every workstation takes from the hospital's shared counters where a row written
// under a number another took first would stop the next: the server takes the number and writes
// what goes with it in one step, with the owner's rights, and no workstation writes the counter
// or the row itself. Pharma_TakeOPDNumber() steps the out-patient numbering on and gives the new
// number (Patient_Data.sp_aopd_GetNewOPDID); Pharma_RecordCashGroup(slip, report date) records
// the number group of the sale on the cash slip the cash numbers give now.
Module hospitalNumbersModule();

} // namespace hospitaldb
