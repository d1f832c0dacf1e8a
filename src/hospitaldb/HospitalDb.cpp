#include "hospitaldb/HospitalDb.h"

#include "hospitaldb/Module.h"
#include "hospitaldb/Schema.h"
#include "platform/db/Registry.h"

namespace hospitaldb {

void registerStandIns() {
    db::Registry::setOpenedCheck([](db::Connection& c) { schema::checkOpened(c); });
    db::Registry::beginRegistrationPass();
    for (const Module& module : modules())
        if (module.registerStandIns)
            module.registerStandIns();
}

} // namespace hospitaldb
