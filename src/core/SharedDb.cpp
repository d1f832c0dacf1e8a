/*
 * Returns the session component's SQL connection, throwing AppError 3709 with source
 * SessionComponent.SQLConnection when no session component exists.
 */
#include "core/SharedDb.h"

#include "core/mdlMain.h"

namespace mdlMain {

db::Connection& sessionConnection() {
    if (!SessionComponent)
        throw platform::AppError(3709,
                                 QStringLiteral("The connection cannot be used to perform this "
                                                "operation. It is either closed or invalid in this "
                                                "context."),
                                 QStringLiteral("SessionComponent.SQLConnection"));
    return SessionComponent->SQLConnection();
}

} // namespace mdlMain
