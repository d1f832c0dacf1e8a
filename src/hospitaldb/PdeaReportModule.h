#pragma once

#include "hospitaldb/Module.h"

namespace hospitaldb {

// The regulated-drug report's stock locations: the locations marked for it, each with its id at
// the end of the text the report window lists.
Module pdeaReportModule();

} // namespace hospitaldb
