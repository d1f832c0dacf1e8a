#pragma once

#include "hospitaladmin/demo/DemoModule.h"

// The manual out-patient posting's share of the demo hospital: the README's patients, with fixed
// numbers: two of the master file only (one on a personal account, one on the employees'
// account), and visits of today, of yesterday with late charges and of three days ago without.
namespace hospitaldb::manualop {

void fillDemo(db::Connection& connection, DemoContext& demo);

} // namespace hospitaldb::manualop
