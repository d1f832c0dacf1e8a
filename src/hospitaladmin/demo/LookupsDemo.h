#pragma once

#include "hospitaladmin/demo/DemoModule.h"

// The lookup tables' share of the demo hospital: payment terms, units of measure, group and card
// types (each with one inactive row), issue vouchers and adjustments with their reasons, and the
// lot numbers received of a few items.
namespace hospitaldb::lookups {

void fillDemo(db::Connection& connection, DemoContext& demo);

} // namespace hospitaldb::lookups
