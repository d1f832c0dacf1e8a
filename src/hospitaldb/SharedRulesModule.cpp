#include "hospitaldb/SharedRulesModule.h"

#include "platform/Clock.h"
#include "platform/db/Dates.h"

namespace hospitaldb {
namespace shared {
namespace {

void registerStandIns() {
    registerGateProcedures();
    registerPrintProcedures();
    registerRecordProcedures();
    registerCashProcedures();
}

} // namespace

// Takes the date from the server clock, not the workstation's, as ISO text.
QString serverToday() {
    return db::isoDate(platform::clock::serverNow().date());
}

} // namespace shared

Module sharedRulesModule() {
    Module module;
    module.name = QStringLiteral("shared rules");
    module.registerStandIns = &shared::registerStandIns;
    module.serverFunctions = {shared::pdeaServerFunction()};
    return module;
}

} // namespace hospitaldb
