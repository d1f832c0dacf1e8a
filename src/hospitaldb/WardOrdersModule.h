#pragma once

#include "hospitaldb/Module.h"

namespace hospitaldb {

// The ward orders' stand-ins: discontinuing a patient's unit-dose order of an item, on the
// station's side and on the pharmacy's, each recording who and when, and reading back who
// discontinued it.
Module wardOrdersModule();

} // namespace hospitaldb
