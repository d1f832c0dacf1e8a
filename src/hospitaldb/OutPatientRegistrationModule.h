#pragma once

#include "hospitaldb/Module.h"

namespace hospitaldb {

// The hospital's out-patient numbering: Patient_Data.sp_aopd_GetNewOPDID.
Module outPatientRegistrationModule();

} // namespace hospitaldb
