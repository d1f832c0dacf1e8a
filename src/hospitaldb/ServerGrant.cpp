// The hospital's workstations on a database server: the group role that holds what they may do,
// and a log-in of each workstation's own, a member of it. The owner installs and upgrades the
// hospital; the workstations read and write rows only, and only as the program's windows do.

#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/Module.h"
#include "hospitaldb/Schema.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QRegularExpression>

namespace hospitaldb {
namespace {

[[noreturn]] void refuseGrant(const QString& text) {
    throw platform::AppError(platform::AppError::kDatabaseError, text,
                             QStringLiteral("hospitaldb.grantWorkstations"));
}

// A name as the server quotes it, to be written into a statement that takes no parameters.
QString quoted(db::Connection& c, const QString& name) {
    return c.open(QStringLiteral("SELECT quote_ident(?)"), {name}).value(0, 0).toString();
}

enum Right { Read = 1, Insert = 2 };

struct TableRights {
    const char* table;
    int rights;
    QStringList update; // the columns the program changes in its rows
};

// Per table what the program does there, and nothing more (tests/hospitaldb/WorkstationRightsTest
// reads the program's statements and holds this list to them). A table not named here is none
// of the workstations' business: the password guard's tables. The password table is read without
// its password; the schema versions are read when the hospital is opened. No table is deleted
// from: DELETE (as UPDATE of a whole table) would let a workstation lock the table against every
// other (LOCK TABLE), so the work tables' rows go through Pharma_DeleteLines.
const QList<TableRights>& workstationRights() {
    static const QList<TableRights> list = {
        {"Billing.tbSchemaVersion", Read, {}},
        {"Build_File.tbSchemaVersion", Read, {}},
        {"Inventory.tbSchemaVersion", Read, {}},
        {"PASSWORD.tbSchemaVersion", Read, {}},
        {"Patient_Data.tbSchemaVersion", Read, {}},
        {"Radiology.tbSchemaVersion", Read, {}},
        {"Station.tbSchemaVersion", Read, {}},
        {"Billing.tbAssessmentNum", Read, {"AssessmentNum"}},
        {"Billing.tbCashCommunication", Read | Insert, {"RecordStatus"}},
        {"Billing.tbClearance", Read | Insert, {}},
        {"Billing.tbPARSDocument", Read, {}},
        {"Build_File.tbCoCompany", Read, {}},
        {"Build_File.tbcodoctor", Read, {}},
        {"Build_File.tbcodosage", Read, {}},
        {"Build_File.tbCoExecutivePackage", Read, {}},
        {"Build_File.tbCoRoom", Read, {}},
        {"Build_File.tbCoStation", Read, {}},
        {"Inventory.tbForGeneric", Read, {}},
        {"Inventory.tbInvAdjustment", Read, {}},
        {"Inventory.tbinvclassification", Read, {}},
        {"Inventory.tbinvent", Read, {"StockOnHand"}},
        {"Inventory.tbinvGroupType", Read, {}},
        {"Inventory.tbInvLocation", Read, {}},
        {"Inventory.tbInvMaster", Read, {}},
        {"Inventory.tbInvOutsideMedsChargeSlip", Read | Insert, {"ChargeslipNumber"}},
        {"Inventory.tbinvOutSideMedsStockCard", Read | Insert, {}},
        {"Inventory.tbInvPrescription", Read, {"IsAssessed", "RecordStatus"}},
        {"Inventory.tbInvPrescriptionOrders", Read, {}},
        {"Inventory.tbInvRivHeader", Read, {}},
        {"Inventory.tbinvrrdetails", Read, {}},
        {"Inventory.tbInvStockCard", Read | Insert, {}},
        {"Inventory.tbInvSupplier",
         Read | Insert,
         {"Address1", "Address2", "Address3", "ContactPerson", "DOHSupplierCode", "FreeGoods",
          "IsVat", "PDEANum", "POMonthsToDeliver", "SSL", "Status", "SupplierName", "SupplierType",
          "TelNum", "TermsID", "TIN"}},
        {"Inventory.tbInvTerms", Read | Insert, {"NoDays", "Status", "Terms"}},
        {"Inventory.tbinvUnitOfMeasure", Read, {}},
        {"Inventory.tbPharmaCardType", Read, {}},
        {"Inventory.tbPharmaCashNumberGroup", Insert, {}},
        {"Inventory.tbPharmaCashNumbers",
         Read | Insert,
         {"CashNumber", "DrugNumber", "GroupDate", "NonDrugNumber"}},
        {"Inventory.tbPharmaCashPrint", Read | Insert, {}},
        {"Inventory.tbPharmaCashReportDate", Read, {}},
        {"Inventory.tbPharmaCashStockCard", Read | Insert, {}},
        {"Inventory.tbPharmaChargePreview", Read | Insert, {}},
        {"Inventory.tbPharmaChargePrint", Read | Insert, {}},
        {"Inventory.tbPharmaCMPrint", Read | Insert, {}},
        {"Inventory.tbPharmaDiscounts", Read, {}},
        {"Inventory.tbPharmaIncomeSummary", Read | Insert, {"CashSales"}},
        {"Inventory.tbPharmaMaxCharges", Read, {}},
        {"Inventory.tbPharmaOptions",
         Read | Insert,
         {"CommunicationTimer", "SeniorCitizenDiscount"}},
        {"Inventory.tbPharmaSeries", Read | Insert, {"NextNumber"}},
        {"Inventory.tbPharmaShift", Read, {}},
        {"Inventory.tbPharmaSwitch", Read, {}},
        {"PASSWORD.tbpasswordmain", Read, {}},
        {"Patient_Data.tbHospitalInfo", Read, {}},
        {"Patient_Data.tbMaster", Read, {"SCBookletNumber", "SeniorCitizenID"}},
        {"Patient_Data.tbOPDNumber", Read | Insert, {"LastNumber"}},
        {"Patient_Data.tbOutPatient", Read | Insert, {"PharmaSeniorDiscounted", "RxMark"}},
        {"Patient_Data.tbPatient", Read, {"PharmaSeniorDiscounted", "RxMark"}},
        {"Patient_Data.tbPatient2", Read, {"PatientsMed"}},
        {"Station.tbDischargeNotice", Read, {}},
        {"Station.tbnursecommunicationfile",
         Read,
         {"IssuedBy", "IssuedDate", "RecordStatus", "ReferenceNum"}},
        {"Station.tbNurseUnitDose",
         Read,
         {"DateIssued", "DiscontinuedBy", "DiscontinuedDate", "IssuedBy", "PharmaDiscontinuedBy",
          "PharmaDiscontinuedDate", "RecordStatus"}},
    };
    return list;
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
                              "WHERE m.member = r.oid), '') AS MemberOf "
                              "FROM pg_roles r, pg_database d "
                              "WHERE r.rolname = ? AND d.datname = current_database()"),
               {role});
    if (rs.recordCount() == 0)
        return {};
    return {true, rs.field(QStringLiteral("LogsOn")).toInt() == 1,
            rs.field(QStringLiteral("Forbidden")).toInt() == 1,
            rs.field(QStringLiteral("Powers")).toInt() == 1,
            rs.text(QStringLiteral("MemberOf")).split(QLatin1Char(','), Qt::SkipEmptyParts)};
}

// A role with more than a workstation's powers, or with another role's rights through a
// membership, would give them to every workstation (as the group) or to one (as its log-in).
void refuseWider(const QString& name, const Role& role, const QString& group) {
    if (role.forbidden)
        refuseGrant(
            QStringLiteral("The role %1 is a superuser or owns the hospital; workstations need "
                           "a role of their own.")
                .arg(name));
    if (role.powers)
        refuseGrant(QStringLiteral("The role %1 may make roles or databases, replicate or pass row "
                                   "security; workstations need a role of their own.")
                        .arg(name));
    QStringList others = role.memberOf;
    others.removeAll(group);
    if (!others.isEmpty())
        refuseGrant(
            QStringLiteral("The role %1 is a member of %2 and holds its rights; workstations "
                           "need a role of their own.")
                .arg(name, others.join(QStringLiteral(", "))));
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

// Everything the role was given on the hospital's own, which its rights as a group or a log-in
// then replace: tables, schemas, functions, the database, and default privileges (of the owner,
// who makes the tables).
void revokeEverything(db::Connection& c, const QString& who, const QString& database) {
    for (const QString& name : db::kDatabases) {
        const QString schema = name.toLower();
        c.executeScript(QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA %1 FROM %2; "
                                       "REVOKE ALL ON ALL SEQUENCES IN SCHEMA %1 FROM %2; "
                                       "REVOKE ALL ON SCHEMA %1 FROM %2; "
                                       "ALTER DEFAULT PRIVILEGES IN SCHEMA %1 "
                                       "REVOKE ALL ON TABLES FROM %2")
                            .arg(schema, who));
    }
    for (const QString& function : schema::serverFunctionSignatures(c))
        c.executeScript(QStringLiteral("REVOKE ALL ON FUNCTION %1 FROM %2").arg(function, who));
    c.executeScript(QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public "
                                   "REVOKE ALL ON FUNCTIONS FROM %1; "
                                   "REVOKE ALL ON DATABASE %2 FROM %1")
                        .arg(who, database));
}

void grantGroup(db::Connection& c, const QString& group, const QString& database) {
    c.executeScript(QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC; "
                                   "GRANT CONNECT ON DATABASE %1 TO %2")
                        .arg(database, group));
    for (const QString& name : db::kDatabases)
        c.executeScript(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2; "
                                       "REVOKE CREATE ON SCHEMA %1 FROM PUBLIC")
                            .arg(name.toLower(), group));
    for (const TableRights& t : workstationRights()) {
        const QString table = QString::fromLatin1(t.table);
        QStringList privileges;
        if (t.rights & Insert)
            privileges << QStringLiteral("INSERT");
        if (!t.update.isEmpty())
            privileges << QStringLiteral("UPDATE (%1)").arg(t.update.join(QStringLiteral(", ")));
        if (t.rights & Read) {
            if (table.compare(QLatin1String("PASSWORD.tbpasswordmain"), Qt::CaseInsensitive) == 0) {
                // Every column but the password: the log-on asks the server's functions
                // instead, which run with the owner's rights.
                const db::Recordset columns =
                    c.open(QStringLiteral("SELECT quote_ident(attname) FROM pg_attribute "
                                          "WHERE attrelid = 'password.tbpasswordmain'::regclass "
                                          "AND attnum > 0 AND NOT attisdropped AND attname <> ? "
                                          "ORDER BY attnum"),
                           {QStringLiteral("password")});
                QStringList readable;
                for (int row = 0; row < columns.recordCount(); ++row)
                    readable << columns.value(row, 0).toString();
                privileges
                    << QStringLiteral("SELECT (%1)").arg(readable.join(QStringLiteral(", ")));
            } else {
                privileges << QStringLiteral("SELECT");
            }
        }
        c.executeScript(QStringLiteral("GRANT %1 ON %2 TO %3")
                            .arg(privileges.join(QStringLiteral(", ")), table, group));
    }
    for (const QString& function : schema::serverFunctionSignatures(c))
        c.executeScript(QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO %2").arg(function, group));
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

// A temporary table, type or function of a workstation's own would be searched before the
// system's in the session that made it, and could stand in for a name the owner's functions use:
// no workstation makes any (the owner may).
void closeDatabase(db::Connection& connection) {
    connection.executeScript(
        QStringLiteral("REVOKE TEMPORARY ON DATABASE %1 FROM PUBLIC")
            .arg(connection.open(QStringLiteral("SELECT quote_ident(current_database())"))
                     .value(0, 0)
                     .toString()));
}

} // namespace schema

void grantWorkstations(const QString& url, const QString& group, const QString& workstation,
                       int connections) {
    checkName(group);
    if (!workstation.isEmpty())
        checkName(workstation);
    if (workstation.compare(group, Qt::CaseInsensitive) == 0)
        refuseGrant(QStringLiteral("A workstation's log-in is a role of its own, not the group %1.")
                        .arg(group));
    auto c = hospitalServer(url);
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

    const QString groupName = quoted(*c, group);
    const QString database =
        c->open(QStringLiteral("SELECT quote_ident(current_database())")).value(0, 0).toString();
    // Roles are the server's, not the database's: only what is missing is made.
    const bool splitMembership =
        c->open(QStringLiteral("SELECT current_setting('server_version_num')::int"))
            .value(0, 0)
            .toInt() >= 160000;
    db::Transaction transaction(*c);
    // A hospital made by an earlier version gets this version's tables and functions, which
    // the workstations use.
    createMissingTables(*c);
    schema::installServerFunctions(*c);
    if (!groupRole.exists)
        c->executeScript(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(groupName));
    revokeEverything(*c, groupName, database);
    grantGroup(*c, groupName, database);
    if (!workstation.isEmpty()) {
        const QString who = quoted(*c, workstation);
        if (!workstationRole.exists)
            c->executeScript(QStringLiteral("CREATE ROLE %1 LOGIN").arg(who));
        // One workstation takes no more of the server's sessions than this.
        c->executeScript(QStringLiteral("ALTER ROLE %1 CONNECTION LIMIT %2")
                             .arg(who)
                             .arg(connections < 0 ? -1 : connections));
        // Its rights are the group's alone; where the server can tell them apart it works with
        // them but cannot act as the group.
        revokeEverything(*c, who, database);
        if (!isMember(*c, workstation, group))
            c->executeScript(QStringLiteral("GRANT %1 TO %2%3")
                                 .arg(groupName, who,
                                      splitMembership
                                          ? QStringLiteral(" WITH INHERIT TRUE, SET FALSE")
                                          : QString()));
    }
    transaction.commit();
}

bool removeWorkstation(const QString& url, const QString& group, const QString& workstation) {
    checkName(group);
    checkName(workstation);
    auto c = hospitalServer(url);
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
    const QString database =
        c->open(QStringLiteral("SELECT quote_ident(current_database())")).value(0, 0).toString();
    {
        db::Transaction transaction(*c);
        revokeEverything(*c, who, database);
        if (roleOf(*c, group).exists && isMember(*c, workstation, group))
            c->executeScript(QStringLiteral("REVOKE %1 FROM %2").arg(quoted(*c, group), who));
        transaction.commit();
    }
    // A log-in that still works elsewhere on the server (another hospital's) is kept.
    try {
        db::Transaction transaction(*c);
        c->executeScript(QStringLiteral("DROP ROLE %1").arg(who));
        transaction.commit();
        return true;
    } catch (const platform::AppError&) {
        return false;
    }
}

} // namespace hospitaldb
