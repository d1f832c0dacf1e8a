#pragma once

#include "hospitaladmin/demo/DemoModule.h"

// The employee's medicines in the demo hospital: employee accounts (class "S") named after the
// employee, and employees of the master file: one with an out-patient visit, one without (to
// register), and one whose account is not an employee account.
namespace hospitaldb::employees {

void fillDemo(db::Connection& connection, DemoContext& demo);

} // namespace hospitaldb::employees
