#pragma once

#include "hospitaldb/Module.h"

namespace hospitaldb {

// The transcription notes: the admitted patients whose transcribed orders wait for the pharmacy,
// and the lines of one patient's note as the printed note shows them.
Module transcriptionModule();

} // namespace hospitaldb
