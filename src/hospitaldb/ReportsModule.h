#pragma once

#include "hospitaldb/Module.h"

namespace hospitaldb {

// The data sources of the reports the viewer shows (procedures named after their report), the
// suppliers and the patients' drug-profile categories.
Module reportsModule();

} // namespace hospitaldb
