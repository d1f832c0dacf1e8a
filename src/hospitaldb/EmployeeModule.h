#pragma once

#include "hospitaldb/Module.h"

namespace hospitaldb {

// The stand-ins of the employee's medicines: the search of employees with a charge account and
// the registration of an employee as a new out-patient visit.
Module employeeModule();

} // namespace hospitaldb
