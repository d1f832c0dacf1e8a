#pragma once

#include "hospitaladmin/HospitalCheck.h"

namespace hospitaldb {

// What the server's own setup lets a workstation do that the hospital gives no workstation (a
// data folder has no setup of its own): any log-in but the hospital's owner that may take an
// advisory lock itself (with which one workstation fills the server's lock table and stops every
// log-on) or make large objects (disk nothing records), and an owner that may not take the
// transaction locks its write-lock functions take (every save fails). Adds its findings to
// `report`.
void checkServerSetup(db::Connection& connection, CheckReport& report);

} // namespace hospitaldb
