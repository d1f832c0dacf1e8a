#pragma once

#include "hospitaladmin/demo/DemoModule.h"

// The reports module's share of the demo hospital: the suppliers, each item's supplier.
namespace hospitaldb::reports {

void fillDemo(db::Connection& connection, DemoContext& demo);

} // namespace hospitaldb::reports
