#pragma once

#include "hospitaldb/Module.h"

namespace hospitaldb {

// The stand-ins of the out-patient request window: the posted lines of a charge slip read back
// for its print lines, and the lines of its label report.
Module outPatientModule();

} // namespace hospitaldb
