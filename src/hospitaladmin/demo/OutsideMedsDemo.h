#pragma once

#include "hospitaladmin/demo/DemoModule.h"

// The outside-medicine module's share of the demo hospital: barcodes and stock for the patients'
// own medicines of the formulary, and a few recorded "OM" numbers, one with an item the ward has
// administered.
namespace hospitaldb::outsidemeds {

void fillDemo(db::Connection& connection, DemoContext& demo);

} // namespace hospitaldb::outsidemeds
