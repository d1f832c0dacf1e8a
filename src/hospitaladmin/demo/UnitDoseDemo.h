#pragma once

#include "hospitaladmin/demo/DemoModule.h"

// The ward orders' share of the demo hospital: the route of every oral and injectable item, and
// one patient's standing orders of both routes, one of each issued today and one discontinued.
namespace hospitaldb::wardorders {

void fillDemo(db::Connection& connection, DemoContext& demo);

} // namespace hospitaldb::wardorders
