// The hospital's workstations on a database server: the group role that holds what they may do,
// and a log-in of each workstation's own, a member of it. The owner installs and upgrades the
// hospital; the workstations read and write rows only, and only as the program's windows do.

#include "hospitaladmin/ServerGrant.h"

#include "hospitaladmin/StopSignals.h"
#include "hospitaldb/Module.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/WorkstationRights.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QRegularExpression>
#include <QSet>

namespace hospitaldb {
namespace {

using namespace workstationrights;

[[noreturn]] void refuseGrant(const QString& text) {
    throw platform::AppError(platform::AppError::kDatabaseError, text,
                             QStringLiteral("hospitaldb.grantWorkstations"));
}

// A name as the server quotes it, to be written into a statement that takes no parameters.
QString quoted(db::Connection& c, const QString& name) {
    return c.open(QStringLiteral("SELECT quote_ident(?)"), {name}).value(0, 0).toString();
}

// A name the server takes for a role of its own or for everyone, or a word it reads in the
// place of a role, is nobody's workstation nor their group.
void checkName(const QString& role) {
    static const QRegularExpression roleName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!roleName.match(role).hasMatch())
        refuseGrant(QStringLiteral("\"%1\" is not a role name (letters, digits and _, at most 63).")
                        .arg(role));
    static const QRegularExpression reserved(
        QStringLiteral("^(pg_.*|public|none|current_user|current_role|session_user|all)$"),
        QRegularExpression::CaseInsensitiveOption);
    if (reserved.match(role).hasMatch())
        refuseGrant(QStringLiteral("%1 is a name the server keeps for itself or for everyone; "
                                   "workstations need a role of their own.")
                        .arg(role));
}

std::shared_ptr<db::Connection> hospitalServer(const QString& url) {
    if (!db::Connection::isServerLocation(url))
        refuseGrant(QStringLiteral("%1 is not a server's URL (postgresql://host/database).")
                        .arg(db::Connection::displayLocation(url)));
    auto c = db::Connection::openServer(url);
    if (c->open(QStringLiteral("SELECT count(*) FROM information_schema.tables "
                               "WHERE table_schema = ? AND table_name = ?"),
                {QStringLiteral("password"), QStringLiteral("tbpasswordmain")})
            .value(0, 0)
            .toInt() == 0)
        refuseGrant(QStringLiteral("The database %1 holds no hospital; make it first with "
                                   "pharmacy-db init --server.")
                        .arg(db::Connection::displayLocation(url)));
    return c;
}

// What the server knows of a role; nothing when it does not exist.
struct Role {
    bool exists = false;
    bool logsOn = false;
    bool forbidden = false; // a superuser, the database's owner or the role that runs this
    bool powers = false;    // may do more than work on rows: make roles or databases, replicate,
                            // pass row security
    QStringList memberOf;   // the roles it is a member of
    QStringList owns;       // what it owns anywhere on the server (a few, described)
};

Role roleOf(db::Connection& c, const QString& role) {
    const db::Recordset rs =
        c.open(QStringLiteral("SELECT CASE WHEN r.rolcanlogin THEN 1 ELSE 0 END AS LogsOn, "
                              "CASE WHEN r.rolsuper OR r.rolname = current_user "
                              "OR d.datdba = r.oid THEN 1 ELSE 0 END AS Forbidden, "
                              "CASE WHEN r.rolcreaterole OR r.rolcreatedb OR r.rolreplication "
                              "OR r.rolbypassrls THEN 1 ELSE 0 END AS Powers, "
                              "coalesce((SELECT string_agg(g.rolname, ',' ORDER BY g.rolname) "
                              "FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
                              "WHERE m.member = r.oid), '') AS MemberOf, "
                              // Objects of this database or the server's own are described;
                              // another database's are only counted.
                              "coalesce((SELECT string_agg(o.Owned, '|' ORDER BY o.Owned) FROM "
                              "(SELECT DISTINCT CASE WHEN s.dbid IN (0, d.oid) "
                              "THEN pg_describe_object(s.classid, s.objid, s.objsubid) "
                              "ELSE 'objects of another database' END AS Owned "
                              "FROM pg_shdepend s WHERE s.refclassid = 'pg_authid'::regclass "
                              "AND s.refobjid = r.oid AND s.deptype = 'o') o), '') AS Owns "
                              "FROM pg_roles r, pg_database d "
                              "WHERE r.rolname = ? AND d.datname = current_database()"),
               {role});
    if (rs.recordCount() == 0)
        return {};
    return {true,
            rs.field(QStringLiteral("LogsOn")).toInt() == 1,
            rs.field(QStringLiteral("Forbidden")).toInt() == 1,
            rs.field(QStringLiteral("Powers")).toInt() == 1,
            rs.text(QStringLiteral("MemberOf")).split(QLatin1Char(','), Qt::SkipEmptyParts),
            rs.text(QStringLiteral("Owns")).split(QLatin1Char('|'), Qt::SkipEmptyParts)};
}

// Why a role may do more than a workstation, or holds rights it would give every workstation (as
// the group) or one (as its log-in), through a membership or what it owns: empty when it may not.
QString widerThanAWorkstation(const Role& role, const QString& group) {
    if (role.forbidden)
        return QStringLiteral("is a superuser or owns the hospital");
    if (role.powers)
        return QStringLiteral("may make roles or databases, replicate or pass row security");
    // What a role owns (a schema it may create in, a table it may do anything with) goes with it
    // to whoever holds its rights.
    if (!role.owns.isEmpty())
        return QStringLiteral("owns %1").arg(
            role.owns.mid(0, 3).join(QStringLiteral(", ")) +
            (role.owns.size() > 3 ? QStringLiteral(", ...") : QString()));
    QStringList others = role.memberOf;
    others.removeAll(group);
    if (others.isEmpty())
        return {};
    return QStringLiteral("is a member of %1 and holds its rights%2")
        .arg(others.join(QStringLiteral(", ")),
             others.contains(QLatin1String("pg_signal_backend"))
                 ? QStringLiteral(" (pg_signal_backend ends any session on the server)")
                 : QString());
}

void refuseWider(const QString& name, const Role& role, const QString& group) {
    if (const QString why = widerThanAWorkstation(role, group); !why.isEmpty())
        refuseGrant(
            QStringLiteral("The role %1 %2; workstations need a role of their own%3.")
                .arg(name, why,
                     role.owns.isEmpty() ? QString() : QStringLiteral(", which owns nothing")));
}

bool splitsMembership(db::Connection& c) {
    return c.open(QStringLiteral("SELECT current_setting('server_version_num')::int"))
               .value(0, 0)
               .toInt() >= 160000;
}

// The group's workstations: the roles that hold its rights as members. On PostgreSQL 16 and later
// the role that made the group is a member too, to manage it alone (neither inheriting nor
// acting as it): that is no workstation, and neither is the role this runs as.
QStringList membersOf(db::Connection& c, const QString& group) {
    const db::Recordset rs = c.open(
        QStringLiteral("SELECT w.rolname FROM pg_auth_members m "
                       "JOIN pg_roles g ON g.oid = m.roleid "
                       "JOIN pg_roles w ON w.oid = m.member "
                       "WHERE g.rolname = ? AND w.rolname <> current_user%1 ORDER BY 1")
            .arg(splitsMembership(c) ? QStringLiteral(" AND (m.inherit_option OR m.set_option)")
                                     : QString()),
        {group});
    QStringList members;
    for (int row = 0; row < rs.recordCount(); ++row)
        members << rs.value(row, 0).toString();
    return members;
}

// Every workstation of the group, however grant is run (with one workstation's name or none):
// a log-in that was given more since it was made (a superuser's GRANT pg_signal_backend, which
// lets it end any session) is refused until that is taken from it or the workstation removed.
void refuseWiderMembers(db::Connection& c, const QString& group) {
    for (const QString& member : membersOf(c, group))
        if (const QString why = widerThanAWorkstation(roleOf(c, member), group); !why.isEmpty())
            refuseGrant(QStringLiteral("The workstation's log-in %1 %2, which no workstation may: "
                                       "take that from it, or remove the workstation "
                                       "(--remove-workstation %1).")
                            .arg(member, why));
}

QVariantList lowerNames(const QStringList& names) {
    QVariantList lower;
    for (const QString& name : names)
        lower << name.toLower();
    return lower;
}

bool isMember(db::Connection& c, const QString& member, const QString& group) {
    return c.open(QStringLiteral("SELECT count(*) FROM pg_auth_members m "
                                 "JOIN pg_roles g ON g.oid = m.roleid "
                                 "JOIN pg_roles w ON w.oid = m.member "
                                 "WHERE g.rolname = ? AND w.rolname = ?"),
                  {group, member})
               .value(0, 0)
               .toInt() > 0;
}

// A hospital made by an earlier version gets the tables this version added (a module's script
// runs when a table it makes is missing); tables it has keep their indexes as they are.
void createMissingTables(db::Connection& c) {
    static const QRegularExpression createTable(
        QStringLiteral("CREATE\\s+TABLE\\s+IF\\s+NOT\\s+EXISTS\\s+(\\w+)\\.(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const Module& module : modules())
        for (const QString& script : module.schema) {
            bool missing = false;
            auto tables = createTable.globalMatch(script);
            while (tables.hasNext() && !missing) {
                const auto t = tables.next();
                missing = c.open(QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                                "WHERE table_schema = ? AND table_name = ?"),
                                 {t.captured(1).toLower(), t.captured(2).toLower()})
                              .value(0, 0)
                              .toInt() == 0;
            }
            if (missing)
                c.executeScript(schema::translate(script, c.engine()));
        }
}

// Brings what the role holds on the hospital's own to `wanted`, touching only what differs: a
// right already held is neither taken nor given again, so that a grant run a second time
// changes nothing (and no catalog row is written).
void holdExactly(db::Connection& c, const QString& role, const QString& who,
                 const QSet<QString>& wanted) {
    for (const QString& statement : rightStatements(heldRights(c, role) - wanted, who, false))
        c.executeScript(statement);
    // A table's right taken also took its columns': what is missing is read again.
    for (const QString& statement : rightStatements(wanted - heldRights(c, role), who, true))
        c.executeScript(statement);
    // Rights on what the owner makes later (default privileges) are no workstation's.
    const db::Recordset defaults = c.open(
        QStringLiteral("SELECT DISTINCT CASE d.defaclobjtype WHEN 'r' THEN 'TABLES' "
                       "WHEN 'S' THEN 'SEQUENCES' WHEN 'f' THEN 'FUNCTIONS' WHEN 'T' THEN 'TYPES' "
                       "ELSE 'SCHEMAS' END, CASE WHEN d.defaclnamespace = 0 THEN '' ELSE "
                       "' IN SCHEMA ' || quote_ident(n.nspname) END "
                       "FROM pg_default_acl d LEFT JOIN pg_namespace n ON n.oid = "
                       "d.defaclnamespace, aclexplode(d.defaclacl) a "
                       "WHERE d.defaclrole = (SELECT oid FROM pg_roles WHERE rolname = "
                       "current_user) AND a.grantee = (SELECT oid FROM pg_roles WHERE rolname = ?) "
                       "ORDER BY 1, 2"),
        {role});
    for (int row = 0; row < defaults.recordCount(); ++row)
        c.executeScript(
            QStringLiteral("ALTER DEFAULT PRIVILEGES%1 REVOKE ALL ON %2 FROM %3")
                .arg(defaults.value(row, 1).toString(), defaults.value(row, 0).toString(), who));
}

// What the group holds: the database's connection, the seven schemas' use, per table what the
// program does there, and running the hospital's functions.
QSet<QString> groupRights(db::Connection& c, const QString& database) {
    QSet<QString> wanted{rightOf(QStringLiteral("DATABASE"), database, QStringLiteral("CONNECT"))};
    for (const QString& name : db::kDatabases)
        wanted << rightOf(QStringLiteral("SCHEMA"), name.toLower(), QStringLiteral("USAGE"));
    for (const TableRights& t : workstationRights()) {
        const QString table = QString::fromLatin1(t.table).toLower();
        for (const QString& column : t.insert)
            wanted << rightOf(QStringLiteral("TABLE"), table, QStringLiteral("INSERT"),
                              column.toLower());
        for (const QString& column : t.update)
            wanted << rightOf(QStringLiteral("TABLE"), table, QStringLiteral("UPDATE"),
                              column.toLower());
        if (!(t.rights & Read))
            continue;
        if (table != QLatin1String("password.tbpasswordmain")) {
            wanted << rightOf(QStringLiteral("TABLE"), table, QStringLiteral("SELECT"));
            continue;
        }
        // Every column but the password: the log-on asks the server's functions instead, which
        // run with the owner's rights.
        const db::Recordset columns =
            c.open(QStringLiteral("SELECT quote_ident(attname) FROM pg_attribute "
                                  "WHERE attrelid = 'password.tbpasswordmain'::regclass "
                                  "AND attnum > 0 AND NOT attisdropped AND attname <> ? "
                                  "ORDER BY attnum"),
                   {QStringLiteral("password")});
        for (int row = 0; row < columns.recordCount(); ++row)
            wanted << rightOf(QStringLiteral("TABLE"), table, QStringLiteral("SELECT"),
                              columns.value(row, 0).toString());
    }
    for (const QString& function : schema::serverFunctionSignatures(c))
        wanted << rightOf(QStringLiteral("FUNCTION"), function, QStringLiteral("EXECUTE"));
    return wanted;
}

// Which host a log-in is, as the server answers Host_ID() for it: the one given, else the one
// recorded, else (a log-in grant names for the first time) its name in capitals, cut to a host
// id's ten characters. No two log-ins are one host.
QString recordHost(db::Connection& c, const QString& workstation, const QString& given) {
    // The row of the log-in's role, or one an earlier version (or a role since dropped) left
    // under its name: install has moved every renamed role's row to its present name.
    const db::Recordset recorded =
        c.open(QStringLiteral("SELECT h.HostID, CASE WHEN h.RoleID = r.oid THEN 1 ELSE 0 END FROM "
                              "inventory.tbworkstationhosts h, pg_roles r WHERE r.rolname = ? AND "
                              "(h.RoleID = r.oid OR h.LogIn = r.rolname) ORDER BY 2 DESC LIMIT 1"),
               {workstation});
    const QString host = !given.isEmpty() ? given
                         : recorded.eof() ? workstation.toUpper().left(10)
                                          : recorded.value(0, 0).toString();
    if (!recorded.eof() && recorded.value(0, 0).toString() == host &&
        recorded.value(0, 1).toInt() == 1)
        return host;
    const db::Recordset other =
        c.open(QStringLiteral("SELECT LogIn FROM inventory.tbworkstationhosts WHERE HostID = ? AND "
                              "LogIn <> ?"),
               {host, workstation});
    if (!other.eof())
        refuseGrant(QStringLiteral("The host %1 is the log-in %2's; give %3 a host of its own "
                                   "(--host).")
                        .arg(host, other.value(0, 0).toString(), workstation));
    // Since: the record's last row, after which the log-in's lines name this host.
    c.execute(QStringLiteral("INSERT INTO inventory.tbworkstationhosts (LogIn, HostID, Since, "
                             "RoleID) SELECT ?, ?, coalesce(max(WriteID), 0), (SELECT oid FROM "
                             "pg_roles WHERE rolname = ?) FROM inventory.tblinewriters "
                             "ON CONFLICT (LogIn) DO UPDATE SET HostID = excluded.HostID, "
                             "Since = CASE WHEN tbworkstationhosts.HostID = excluded.HostID THEN "
                             "tbworkstationhosts.Since ELSE excluded.Since END, "
                             "RoleID = excluded.RoleID"),
              {workstation, host, workstation});
    return host;
}

} // namespace

QString grantWorkstations(const QString& url, const QString& group, const QString& workstation,
                          int connections, const QString& host) {
    checkName(group);
    if (!workstation.isEmpty())
        checkName(workstation);
    if (workstation.compare(group, Qt::CaseInsensitive) == 0)
        refuseGrant(QStringLiteral("A workstation's log-in is a role of its own, not the group %1.")
                        .arg(group));
    static const QRegularExpression hostForm(QStringLiteral("^[A-Za-z0-9._-]{1,10}$"));
    if (!host.isEmpty() && (workstation.isEmpty() || !hostForm.match(host).hasMatch()))
        refuseGrant(workstation.isEmpty()
                        ? QStringLiteral("A host goes with a workstation's log-in (--workstation).")
                        : QStringLiteral("\"%1\" is not a host id (letters, digits, ., - and _, at "
                                         "most 10).")
                              .arg(host));
    auto c = hospitalServer(url);
    const StopSignals::Statements stop(*c);
    const Role groupRole = roleOf(*c, group);
    if (!groupRole.forbidden && groupRole.logsOn)
        refuseGrant(
            QStringLiteral("The role %1 logs on: the workstations' group must be a role no one "
                           "logs on as. Name a new group, give each workstation a log-in of "
                           "its own (--workstation), then remove %1 (--remove-workstation).")
                .arg(group));
    refuseWider(group, groupRole, QString());
    const Role workstationRole = workstation.isEmpty() ? Role{} : roleOf(*c, workstation);
    refuseWider(workstation, workstationRole, group);
    if (workstationRole.exists && !workstationRole.logsOn)
        refuseGrant(QStringLiteral("The role %1 does not log on, so it is no workstation's log-in.")
                        .arg(workstation));
    if (groupRole.exists)
        refuseWiderMembers(*c, group);

    const QString groupName = quoted(*c, group);
    const QString database = databaseName(*c);
    // Roles are the server's, not the database's: only what is missing is made.
    const bool splitMembership = splitsMembership(*c);
    QString recorded;
    db::Transaction transaction(*c);
    // A hospital made by an earlier version gets this version's tables and functions, which
    // the workstations use. What already stands is left as it is: a grant run again changes
    // nothing and takes no lock that a workstation's reading waits for.
    createMissingTables(*c);
    schema::installServerFunctions(*c);
    if (!groupRole.exists)
        c->executeScript(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(groupName));
    holdExactly(*c, group, groupName, groupRights(*c, database));
    if (!workstation.isEmpty()) {
        const QString who = quoted(*c, workstation);
        if (!workstationRole.exists)
            c->executeScript(QStringLiteral("CREATE ROLE %1 LOGIN").arg(who));
        // One workstation takes no more of the server's sessions than this.
        const int limit = connections < 0 ? -1 : connections;
        if (c->open(QStringLiteral("SELECT rolconnlimit FROM pg_roles WHERE rolname = ?"),
                    {workstation})
                .value(0, 0)
                .toInt() != limit)
            c->executeScript(
                QStringLiteral("ALTER ROLE %1 CONNECTION LIMIT %2").arg(who).arg(limit));
        // Its rights are the group's alone; where the server can tell them apart it works with
        // them but cannot act as the group.
        holdExactly(*c, workstation, who, {});
        if (!isMember(*c, workstation, group))
            c->executeScript(QStringLiteral("GRANT %1 TO %2%3")
                                 .arg(groupName, who,
                                      splitMembership
                                          ? QStringLiteral(" WITH INHERIT TRUE, SET FALSE")
                                          : QString()));
        recorded = recordHost(*c, workstation, host);
    }
    StopSignals::stopHere();
    transaction.commit();
    return recorded;
}

bool removeWorkstation(const QString& url, const QString& group, const QString& workstation,
                       QString* left) {
    checkName(group);
    checkName(workstation);
    auto c = hospitalServer(url);
    const StopSignals::Statements stop(*c);
    const Role role = roleOf(*c, workstation);
    if (!role.exists)
        refuseGrant(QStringLiteral("There is no role %1 on the server.").arg(workstation));
    if (role.forbidden || role.powers || workstation.compare(group, Qt::CaseInsensitive) == 0)
        refuseGrant(QStringLiteral("The role %1 is no workstation's log-in.").arg(workstation));
    // A member of the group, or the group of an earlier version that workstations logged on as
    // (it holds rights on the hospital's tables itself); never anyone else's role.
    if (!isMember(*c, workstation, group) &&
        !(role.logsOn &&
          c->open(QStringLiteral("SELECT count(*) FROM information_schema.role_table_grants "
                                 "WHERE grantee = ? AND table_schema IN (?, ?, ?, ?, ?, ?, ?)"),
                  QVariantList{workstation} + lowerNames(db::kDatabases))
                  .value(0, 0)
                  .toInt() > 0))
        refuseGrant(QStringLiteral("The role %1 is not a member of the group %2, so it is no "
                                   "workstation's log-in on this hospital.")
                        .arg(workstation, group));
    const QString who = quoted(*c, workstation);
    {
        db::Transaction transaction(*c);
        holdExactly(*c, workstation, who, {});
        if (roleOf(*c, group).exists && isMember(*c, workstation, group))
            c->executeScript(QStringLiteral("REVOKE %1 FROM %2").arg(quoted(*c, group), who));
        if (c->open(QStringLiteral("SELECT to_regclass('inventory.tbworkstationhosts') IS NOT "
                                   "NULL"))
                .value(0, 0)
                .toBool())
            c->execute(
                c->open(QStringLiteral("SELECT count(*) FROM pg_attribute WHERE attrelid = "
                                       "'inventory.tbworkstationhosts'::regclass AND attname = "
                                       "'roleid'"))
                            .value(0, 0)
                            .toInt() > 0
                    // Its role's row; one under its name belongs to it only when no role (or a
                    // role since dropped) is recorded there: a role renamed away keeps its own.
                    ? QStringLiteral("DELETE FROM inventory.tbworkstationhosts h WHERE h.RoleID = "
                                     "(SELECT oid FROM pg_roles WHERE rolname = ?) OR (h.LogIn = ? "
                                     "AND NOT EXISTS (SELECT 1 FROM pg_roles r WHERE r.oid = "
                                     "h.RoleID))")
                    : QStringLiteral("DELETE FROM inventory.tbworkstationhosts WHERE LogIn = ? OR "
                                     "LogIn = ?"),
                {workstation, workstation});
        StopSignals::stopHere();
        transaction.commit();
    }
    // A log-in that still works elsewhere on the server (another hospital's) is kept.
    try {
        db::Transaction transaction(*c);
        c->executeScript(QStringLiteral("DROP ROLE %1").arg(who));
        StopSignals::stopHere();
        transaction.commit();
        return true;
    } catch (const platform::AppError& e) {
        // The server keeps a role that still holds rights elsewhere (another hospital's); one
        // whose drop was held up, stopped or failed otherwise stands for want of the drop alone,
        // which is said, never taken for a role the server keeps.
        if (e.sqlState() == QLatin1String("2BP01") && !StopSignals::stopped())
            return false;
        if (left)
            *left = QStringLiteral("the log-in %1 no longer works on the hospital, but its role "
                                   "was not dropped; run the removal again to drop it")
                        .arg(workstation);
        throw;
    }
}

} // namespace hospitaldb
