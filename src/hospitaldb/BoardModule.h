#pragma once

#include "hospitaldb/Module.h"

namespace hospitaldb {

// The stand-ins behind the request board's alerts (pending-request detection, discharge notices,
// critical stock) and its prescription marks.
Module boardModule();

} // namespace hospitaldb
