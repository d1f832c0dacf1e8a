#include "hospitaldb/HospitalDb.h"

#include "hospitaldb/Module.h"
#include "platform/db/Registry.h"

namespace hospitaldb {

void registerStandIns() {
    db::Registry::beginRegistrationPass();
    for (const Module& module : modules())
        if (module.registerStandIns)
            module.registerStandIns();
}

} // namespace hospitaldb
