/*
 * Builds the base module from its name, its schema scripts, its server functions and a hook that
 * registers the server functions and the stock procedures.
 */
#include "hospitaldb/BaseModule.h"

namespace hospitaldb {

Module baseModule() {
    Module module;
    module.name = QStringLiteral("base");
    module.schema = base::schema();
    module.registerStandIns = [] {
        base::registerServerFunctions();
        base::registerStockProcedures();
    };
    module.serverFunctions = base::serverFunctions();
    return module;
}

} // namespace hospitaldb
