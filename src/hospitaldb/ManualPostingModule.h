#pragma once

#include "hospitaldb/Module.h"

namespace hospitaldb {

// The stand-ins of the manual posting windows: the preview slip's lines.
Module manualPostingModule();

} // namespace hospitaldb
