#pragma once

#include "hospitaldb/Module.h"

namespace hospitaldb {

// The stand-ins behind the core's small windows: the shift hours, the re-log-on's password row
// and the billing reference look-up of the verification window.
Module dialogsModule();

} // namespace hospitaldb
