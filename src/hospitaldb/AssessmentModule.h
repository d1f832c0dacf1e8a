#pragma once

#include "hospitaldb/Module.h"

namespace hospitaldb {

// The stand-ins of the cash assessment and the replacement of a paid receipt: the assessed lines,
// the transcribed orders they come from, and a paid receipt's items.
Module assessmentModule();

} // namespace hospitaldb
