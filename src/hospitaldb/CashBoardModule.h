#pragma once

#include "hospitaldb/Module.h"

namespace hospitaldb {

// The stand-ins behind the request board's cash-assessment commands: the lines of an assessment
// for a reprint of its slip.
Module cashBoardModule();

} // namespace hospitaldb
