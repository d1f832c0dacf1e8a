/*
 * Reads every nursing station from the build file, ordered by name, with stations of the same name
 * ordered by ID.
 */
#include "suite/StationComponent.h"

#include "platform/db/Connection.h"

namespace suite {

db::Recordset StationComponent::List() {
    return connection().open(QStringLiteral("SELECT StationID, Station FROM "
                                            "Build_File.tbCoStation ORDER BY Station, StationID"));
}

} // namespace suite
