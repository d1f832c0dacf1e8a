// The hospital's workstations on a database server: the role they log on as, and what it may do.
// The owner installs and upgrades the hospital; the workstations read and write rows only.

#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/Schema.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QRegularExpression>

namespace hospitaldb {
namespace {

[[noreturn]] void refuse(const QString& text) {
    throw platform::AppError(platform::AppError::kDatabaseError, text,
                             QStringLiteral("hospitaldb.grantWorkstation"));
}

// A name as the server quotes it, to be written into a statement that takes no parameters.
QString quoted(db::Connection& c, const QString& name) {
    return c.open(QStringLiteral("SELECT quote_ident(?)"), {name}).value(0, 0).toString();
}

} // namespace

namespace schema {

QStringList serverFunctionSignatures(db::Connection& connection) {
    const db::Recordset rs = connection.open(QStringLiteral(
        "SELECT 'public.' || quote_ident(p.proname) || '(' || "
        "pg_get_function_identity_arguments(p.oid) || ')' AS Signature "
        "FROM pg_proc p WHERE p.pronamespace = 'public'::regnamespace "
        "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass "
        "AND d.objid = p.oid AND d.deptype = 'e') ORDER BY 1"));
    QStringList list;
    for (int row = 0; row < rs.recordCount(); ++row)
        list << rs.value(row, 0).toString();
    return list;
}

// A function any role may run is one any role may misuse: the password check above all.
void closeServerFunctions(db::Connection& connection) {
    for (const QString& function : serverFunctionSignatures(connection))
        connection.executeScript(
            QStringLiteral("REVOKE ALL ON FUNCTION %1 FROM PUBLIC").arg(function));
}

} // namespace schema

void grantWorkstation(const QString& url, const QString& role) {
    static const QRegularExpression roleName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!roleName.match(role).hasMatch())
        refuse(QStringLiteral("\"%1\" is not a role name (letters, digits and _, at most 63).")
                   .arg(role));
    if (!db::Connection::isServerLocation(url))
        refuse(QStringLiteral("%1 is not a server's URL (postgresql://host/database).").arg(url));
    auto c = db::Connection::openServer(url);
    if (c->open(QStringLiteral("SELECT count(*) FROM information_schema.tables "
                               "WHERE table_schema = ? AND table_name = ?"),
                {QStringLiteral("password"), QStringLiteral("tbpasswordmain")})
            .value(0, 0)
            .toInt() == 0)
        refuse(QStringLiteral("The database %1 holds no hospital; make it first with "
                              "pharmacy-db init --server.")
                   .arg(db::Connection::displayLocation(url)));

    const db::Recordset existing =
        c->open(QStringLiteral("SELECT CASE WHEN r.rolsuper THEN 1 ELSE 0 END AS Super, "
                               "CASE WHEN r.rolname = current_user THEN 1 ELSE 0 END AS Me, "
                               "CASE WHEN d.datdba = r.oid THEN 1 ELSE 0 END AS Owner "
                               "FROM pg_roles r, pg_database d "
                               "WHERE r.rolname = ? AND d.datname = current_database()"),
                {role});
    if (existing.recordCount() > 0 && (existing.field(QStringLiteral("Super")).toInt() ||
                                       existing.field(QStringLiteral("Me")).toInt() ||
                                       existing.field(QStringLiteral("Owner")).toInt()))
        refuse(QStringLiteral("The role %1 is a superuser or owns the hospital; workstations need "
                              "a role of their own.")
                   .arg(role));

    const QString who = quoted(*c, role);
    const QString database =
        c->open(QStringLiteral("SELECT quote_ident(current_database())")).value(0, 0).toString();
    db::Transaction transaction(*c);
    // A hospital made by an earlier version gets this version's functions, which the
    // workstations call.
    schema::installServerFunctions(*c);
    if (existing.recordCount() == 0)
        c->executeScript(QStringLiteral("CREATE ROLE %1 LOGIN").arg(who));
    c->executeScript(QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC; "
                                    "GRANT CONNECT ON DATABASE %1 TO %2")
                         .arg(database, who));
    for (const QString& name : db::kDatabases) {
        const QString schema = name.toLower();
        c->executeScript(
            QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2; "
                           "REVOKE CREATE ON SCHEMA %1 FROM PUBLIC, %2; "
                           "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2; "
                           "ALTER DEFAULT PRIVILEGES IN SCHEMA %1 "
                           "GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO %2")
                .arg(schema, who));
    }
    // Every column of the password table but the password: the log-on asks the server's
    // function instead, which runs with the owner's rights.
    const db::Recordset columns = c->open(
        QStringLiteral("SELECT quote_ident(attname) FROM pg_attribute "
                       "WHERE attrelid = 'password.tbpasswordmain'::regclass AND attnum > 0 "
                       "AND NOT attisdropped AND attname <> ? ORDER BY attnum"),
        {QStringLiteral("password")});
    QStringList readable;
    for (int row = 0; row < columns.recordCount(); ++row)
        readable << columns.value(row, 0).toString();
    c->executeScript(QStringLiteral("REVOKE ALL ON password.tbpasswordmain FROM %1; "
                                    "GRANT SELECT (%2) ON password.tbpasswordmain TO %1")
                         .arg(who, readable.join(QStringLiteral(", "))));
    for (const QString& function : schema::serverFunctionSignatures(*c))
        c->executeScript(QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO %2").arg(function, who));
    c->executeScript(
        QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT EXECUTE ON FUNCTIONS TO %1")
            .arg(who));
    transaction.commit();
}

} // namespace hospitaldb
