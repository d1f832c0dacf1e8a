#pragma once

namespace hospitaldb {

// Registers the hospital database's stand-in stored procedures and server functions (idempotent).
// Must run before the first connection is opened.
void registerStandIns();

} // namespace hospitaldb
