#include "hospitaldb/Module.h"
#include "hospitaldb/BoardModule.h"
#include "hospitaldb/CashBoardModule.h"
#include "hospitaldb/DialogsModule.h"
#include "hospitaldb/ManualPostingModule.h"
#include "hospitaldb/SharedRulesModule.h"

namespace hospitaldb {

// Every module of the hospital database. A new module adds one line here, after the modules
// whose tables or demo rows it builds on.
const std::vector<Module>& modules() {
    static const std::vector<Module> list = {
        baseModule(),
        sharedRulesModule(),
        dialogsModule(),
        boardModule(),
        manualPostingModule(),
        cashBoardModule(),
    };
    return list;
}

} // namespace hospitaldb
