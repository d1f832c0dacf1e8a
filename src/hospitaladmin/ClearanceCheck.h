#pragma once

#include "hospitaladmin/HospitalCheck.h"

namespace hospitaldb {

// A discharge clearance is made by the clearance window's rules (DischargeClearance): on a
// patient's discharge notice, with nothing pending to the department. A clearance without its
// notice, or one made while a request to its department was pending (requested before it and
// issued after it, or still pending), is a fault, naming on a server the log-in that wrote it.
// Adds its finding to `report`.
void checkClearances(db::Connection& connection, CheckReport& report);

} // namespace hospitaldb
