// What a workstation checks when it opens a hospital: that the program and the hospital are of
// one version. A folder made by an earlier version is brought up to this one on the spot; a
// server is upgraded by its owner, never by a workstation.

#include "hospitaldb/Schema.h"

#include "platform/AppError.h"
#include "platform/db/Connection.h"

namespace hospitaldb::schema {
namespace {

[[noreturn]] void refuseCheck(const QString& text) {
    throw platform::AppError(platform::AppError::kDatabaseError, text,
                             QStringLiteral("hospitaldb.schema"));
}

// The lowest and the highest version of the hospital's databases.
struct Versions {
    int lowest = 0;
    int highest = 0;
};

// One statement, written out, so that a workstation's log-in needs to read these tables alone
// (the server grants them by name); a database without a version counts as version 0.
Versions versions(db::Connection& connection) {
    const db::Recordset rs = connection.open(QStringLiteral(
        "SELECT min(Version) AS Lowest, max(Version) AS Highest FROM ("
        "SELECT coalesce(max(Version), 0) AS Version FROM Inventory.tbSchemaVersion "
        "UNION ALL SELECT coalesce(max(Version), 0) FROM Patient_Data.tbSchemaVersion "
        "UNION ALL SELECT coalesce(max(Version), 0) FROM Station.tbSchemaVersion "
        "UNION ALL SELECT coalesce(max(Version), 0) FROM PASSWORD.tbSchemaVersion "
        "UNION ALL SELECT coalesce(max(Version), 0) FROM Billing.tbSchemaVersion "
        "UNION ALL SELECT coalesce(max(Version), 0) FROM Build_File.tbSchemaVersion "
        "UNION ALL SELECT coalesce(max(Version), 0) FROM Radiology.tbSchemaVersion) v"));
    return {rs.value(0, 0).toInt(), rs.value(0, 1).toInt()};
}

} // namespace

int hospitalVersion(db::Connection& connection) {
    return versions(connection).lowest;
}

void checkOpened(db::Connection& connection) {
    const auto [lowest, highest] = versions(connection);
    if (highest > kVersion)
        refuseCheck(
            QStringLiteral("The hospital database was made by a later version of the program. "
                           "Please install that version on this workstation."));
    if (lowest >= kVersion)
        return;
    if (connection.engine() == db::Engine::PostgreSQL)
        refuseCheck(
            QStringLiteral("The hospital database on the server was made by an earlier version "
                           "of the program. Please ask its administrator to run "
                           "\"pharmacy-db upgrade\" on it."));
    upgrade(connection);
}

} // namespace hospitaldb::schema
