#pragma once

#include "hospitaldb/Module.h"

namespace hospitaldb {

// The stand-ins of the posted-medicines lists: the printed list and the drug profile of one
// patient, and the posted lines of a credit memo or adjustment slip read back for its reprint.
Module postedModule();

} // namespace hospitaldb
