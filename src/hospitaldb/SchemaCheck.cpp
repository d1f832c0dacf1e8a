// What a workstation checks when it opens a hospital: that the program and the hospital are of
// one version, and on a server that its log-in was given what this version needs there. A folder
// made by an earlier version is brought up to this one on the spot; a server is upgraded by its
// owner, never by a workstation, and its workstations then granted again.

#include "hospitaldb/Schema.h"
#include "hospitaldb/WorkstationRights.h"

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

// What the session's log-in may not do on a server's hospital of this version that the
// workstations' grant gives them: run the hospital's functions (those of public its owner made,
// but its triggers'), read each table the program reads, add and change the columns it writes
// (WorkstationRights).
// An upgrade makes functions, tables and columns nobody was given yet, so a log-in that logs on
// between the upgrade and the next grant lacks them; each right is asked of the server as it is
// checked, through the group too. A table or column that is not there is none of grant's: the
// statements that use it say so. At most three are named, "EXECUTE on f()".
QStringList missingRights(db::Connection& connection) {
    QStringList read;
    QStringList inserted;
    QStringList updated;
    for (const workstationrights::TableRights& t : workstationrights::workstationRights()) {
        const QString table = QString::fromLatin1(t.table);
        if (t.rights & workstationrights::Read)
            read << table;
        for (const QString& column : t.insert)
            inserted << table + QLatin1Char(':') + column.toLower();
        for (const QString& column : t.update)
            updated << table + QLatin1Char(':') + column.toLower();
    }
    const db::Recordset rs = connection.open(
        QStringLiteral(
            "SELECT Missing FROM ("
            "SELECT 'EXECUTE on ' || CAST(CAST(p.oid AS regprocedure) AS text) AS Missing "
            "FROM pg_catalog.pg_proc p WHERE p.pronamespace = CAST('public' AS regnamespace) "
            "AND p.proowner = (SELECT n.nspowner FROM pg_catalog.pg_namespace n WHERE n.nspname "
            "= 'inventory') AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend e WHERE "
            "e.classid = CAST('pg_proc' AS regclass) AND e.objid = p.oid AND e.deptype = 'e') "
            "AND p.prorettype <> CAST('trigger' AS regtype) "
            "AND NOT has_function_privilege(p.oid, 'EXECUTE') "
            "UNION ALL SELECT 'SELECT on ' || t FROM regexp_split_to_table(?, ' ') t "
            "WHERE NOT has_any_column_privilege(to_regclass(t), 'SELECT') "
            "UNION ALL SELECT c.privilege || ' of ' || c.tb || '.' || c.col FROM ("
            "SELECT 'INSERT' AS privilege, w FROM regexp_split_to_table(?, ' ') w UNION ALL "
            "SELECT 'UPDATE', w FROM regexp_split_to_table(?, ' ') w) x, "
            "LATERAL (SELECT split_part(x.w, ':', 1) AS tb, split_part(x.w, ':', 2) AS col, "
            "x.privilege) c WHERE NOT has_column_privilege(to_regclass(c.tb), (SELECT a.attnum "
            "FROM pg_catalog.pg_attribute a WHERE a.attrelid = to_regclass(c.tb) AND a.attname "
            "= c.col AND NOT a.attisdropped), c.privilege)) m ORDER BY 1 LIMIT 3"),
        {read.join(QLatin1Char(' ')), inserted.join(QLatin1Char(' ')),
         updated.join(QLatin1Char(' '))});
    QStringList missing;
    for (int row = 0; row < rs.recordCount(); ++row)
        missing << rs.value(row, 0).toString();
    return missing;
}

} // namespace

QString earlierHospitalRefusal() {
    return QStringLiteral("The hospital database on the server was made by an earlier version of "
                          "the program. Please ask its administrator to run \"pharmacy-db "
                          "upgrade\" on it.");
}

int hospitalVersion(db::Connection& connection) {
    return versions(connection).lowest;
}

void checkOpened(db::Connection& connection) {
    const auto [lowest, highest] = versions(connection);
    if (highest > kVersion)
        refuseCheck(
            QStringLiteral("The hospital database was made by a later version of the program. "
                           "Please install that version on this workstation."));
    const bool server = connection.engine() == db::Engine::PostgreSQL;
    if (lowest >= kVersion) {
        if (!server)
            return;
        if (const QStringList missing = missingRights(connection); !missing.isEmpty())
            refuseCheck(QStringLiteral("The hospital database on the server was upgraded, but "
                                       "this workstation's log-in has not been given what this "
                                       "version of the program needs there yet (%1). Please ask "
                                       "its administrator to run \"pharmacy-db grant\" on it.")
                            .arg(missing.join(QStringLiteral(", "))));
        return;
    }
    if (server)
        refuseCheck(earlierHospitalRefusal());
    upgrade(connection);
}

} // namespace hospitaldb::schema
