#pragma once

#include "hospitaladmin/demo/DemoModule.h"

// The posted lists' share of the demo hospital: corrections under "AS" numbers beside the base's
// returns, and the README's admission and one out-patient visit with issued, returned and
// adjusted lines.
namespace hospitaldb::posted {

void fillDemo(db::Connection& connection, DemoContext& demo);

} // namespace hospitaldb::posted
