// The hospital's workstations on a database server: the group role that holds what they may do,
// and a log-in of each workstation's own, a member of it. The owner installs and upgrades the
// hospital; the workstations read and write rows only, and only as the program's windows do.

#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/Module.h"
#include "hospitaldb/Schema.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>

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

enum Right { None = 0, Read = 1 };

struct TableRights {
    const char* table;
    int rights;
    QStringList insert; // the columns the program names in the rows it adds
    QStringList update; // the columns the program changes in its rows
};

// Per table what the program does there, and nothing more (tests/hospitaldb/WorkstationRightsTest
// reads the program's statements and holds this list to them). A table not named here is none
// of the workstations' business: the password guard's tables, and the counters and rows the
// server's own functions write for them (the out-patient numbering, the cash number groups:
// HospitalNumbersModule). The password table is read without
// its password; the schema versions are read when the hospital is opened. No table is deleted
// from: DELETE (as UPDATE of a whole table) would let a workstation lock the table against every
// other (LOCK TABLE), so the work tables' rows go through Pharma_DeleteLines. Rows are added
// with the columns the program names alone: a generated key is the server's to give.
const QList<TableRights>& workstationRights() {
    static const QList<TableRights> list = {
        {"Billing.tbSchemaVersion", Read, {}, {}},
        {"Build_File.tbSchemaVersion", Read, {}, {}},
        {"Inventory.tbSchemaVersion", Read, {}, {}},
        {"PASSWORD.tbSchemaVersion", Read, {}, {}},
        {"Patient_Data.tbSchemaVersion", Read, {}, {}},
        {"Radiology.tbSchemaVersion", Read, {}, {}},
        {"Station.tbSchemaVersion", Read, {}, {}},
        {"Billing.tbAssessmentNum", Read, {}, {"AssessmentNum"}},
        {"Billing.tbCashCommunication",
         Read,
         {"Amount",    "CompletionStatus", "Description", "DoctorID",    "DoctorName", "HospNum",
          "IdNum",     "ItemID",           "LotNumber",   "PatientName", "Quantity",   "RequestNum",
          "RevenueID", "Refnum",           "RoomID",      "RxNumber",    "S2Number",   "StationID",
          "TransDate", "UnitPrice",        "UserID"},
         {"RecordStatus"}},
        {"Billing.tbClearance",
         Read,
         {"ClearDate", "ClearRemarks", "IDNum", "RevenueID", "UserID"},
         {}},
        {"Billing.tbPARSDocument", Read, {}, {}},
        {"Build_File.tbCoCompany", Read, {}, {}},
        {"Build_File.tbcodoctor", Read, {}, {}},
        {"Build_File.tbcodosage", Read, {}, {}},
        {"Build_File.tbCoExecutivePackage", Read, {}, {}},
        {"Build_File.tbCoRoom", Read, {}, {}},
        {"Build_File.tbCoStation", Read, {}, {}},
        {"Inventory.tbForGeneric", Read, {}, {}},
        {"Inventory.tbInvAdjustment", Read, {}, {}},
        {"Inventory.tbinvclassification", Read, {}, {}},
        {"Inventory.tbinvent", Read, {}, {"StockOnHand"}},
        {"Inventory.tbinvGroupType", Read, {}, {}},
        {"Inventory.tbInvLocation", Read, {}, {}},
        {"Inventory.tbInvMaster", Read, {}, {}},
        {"Inventory.tbInvOutsideMedsChargeSlip", Read, {"ChargeslipNumber"}, {"ChargeslipNumber"}},
        {"Inventory.tbinvOutSideMedsStockCard",
         Read,
         {"DosageID", "HostName", "Hospnum", "Idnum", "Itemid", "LocationID", "Quantity", "Refnum",
          "Revenueid", "RoomID", "Shift", "SummaryCode", "Transdate", "UserID"},
         {}},
        {"Inventory.tbInvPrescription", Read, {}, {"IsAssessed", "RecordStatus"}},
        {"Inventory.tbInvPrescriptionOrders", Read, {}, {}},
        {"Inventory.tbInvRivHeader", Read, {}, {}},
        {"Inventory.tbinvrrdetails", Read, {}, {}},
        {"Inventory.tbInvStockCard",
         Read,
         {"AccountNum",    "Amount",      "CashIDnum",       "CreditFlag", "CreditMemoNum",
          "Discount",      "DoctorID",    "DosageID",        "HospNum",    "HostID",
          "IdNum",         "ItemID",      "LineCode",        "LocationID", "PatientType",
          "QtyIssued",     "Quantity",    "RefNum",          "Remarks",    "ReportDate",
          "RequestItemID", "RequestNum",  "RequestSource",   "RevenueID",  "RoomID",
          "Shift",         "SummaryCode", "TransactionKind", "TransDate",  "TransMark",
          "UnitCost",      "UserID",      "VerifyID",        "LotNumber",  "RxNumber",
          "S2Number"},
         {}},
        {"Inventory.tbInvSupplier",
         Read,
         {"Address1", "Address2", "Address3", "ContactPerson", "DOHSupplierCode", "FreeGoods",
          "IsVat", "POMonthsToDeliver", "SSL", "Status", "SupplierID", "SupplierName",
          "SupplierType", "TelNum", "TermsID", "TIN"},
         {"Address1", "Address2", "Address3", "ContactPerson", "DOHSupplierCode", "FreeGoods",
          "IsVat", "PDEANum", "POMonthsToDeliver", "SSL", "Status", "SupplierName", "SupplierType",
          "TelNum", "TermsID", "TIN"}},
        {"Inventory.tbInvTerms",
         Read,
         {"NoDays", "Status", "Terms"},
         {"NoDays", "Status", "Terms"}},
        {"Inventory.tbinvUnitOfMeasure", Read, {}, {}},
        {"Inventory.tbPharmaCardType", Read, {}, {}},
        {"Inventory.tbPharmaCashNumbers",
         Read,
         {"CashNumber", "DrugNumber", "NonDrugNumber", "NumbersID"},
         {"CashNumber", "DrugNumber", "GroupDate", "NonDrugNumber"}},
        {"Inventory.tbPharmaCashPrint",
         Read,
         {"CISlip", "Description", "Discount", "Doctor", "IdNum", "ItemID", "PatientName",
          "Quantity", "Amount", "UnitPrice", "UserID"},
         {}},
        {"Inventory.tbPharmaCashReportDate", Read, {}, {}},
        {"Inventory.tbPharmaCashStockCard",
         Read,
         {"Amount",     "AssessRefNum", "CashIDnum",   "CISlip",   "Discount",   "DoctorID",
          "DosageID",   "HospNum",      "HostID",      "IdNum",    "ItemID",     "LineCode",
          "LocationID", "ORNumber",     "PatientType", "Quantity", "ReportDate", "Shift",
          "TransDate",  "UnitPrice",    "UserID"},
         {}},
        {"Inventory.tbPharmaChargePreview",
         Read,
         {"Amount",    "AmountText", "DoctorID", "DosageID",    "Field17",   "Field18",  "Field19",
          "Field20",   "Field22",    "Field23",  "Field24",     "Field25",   "Field26",  "HospNum",
          "HostID",    "IdNum",      "ItemID",   "LocationID",  "QtyIssued", "Quantity", "RefNum",
          "RevenueID", "RoomID",     "Shift",    "SummaryCode", "TransDate", "UserID"},
         {}},
        {"Inventory.tbPharmaChargePrint",
         Read,
         {"Amount", "Description", "Dosage", "IdNum", "ItemID", "Quantity", "RefNum", "UserID"},
         {}},
        {"Inventory.tbPharmaCMPrint",
         Read,
         {"Amount", "ChargeSlip", "Description", "IdNum", "QtyIssued", "Quantity", "RefNum",
          "UserID"},
         {}},
        {"Inventory.tbPharmaDiscounts", Read, {}, {}},
        {"Inventory.tbPharmaIncomeSummary",
         Read,
         {"CashSales", "ChargeReturns", "HostID", "InPatientCharges", "OPDCharges", "SummaryDate"},
         {"CashSales"}},
        {"Inventory.tbPharmaMaxCharges", Read, {}, {}},
        {"Inventory.tbPharmaOptions",
         Read,
         {"CommunicationTimer", "SeniorCitizenDiscount"},
         {"CommunicationTimer", "SeniorCitizenDiscount"}},
        {"Inventory.tbPharmaSeries",
         Read,
         {"Digits", "NextNumber", "Prefix", "SeriesID"},
         {"NextNumber"}},
        {"Inventory.tbPharmaShift", Read, {}, {}},
        {"Inventory.tbPharmaSwitch", Read, {}, {}},
        {"PASSWORD.tbpasswordmain", Read, {}, {}},
        {"Patient_Data.tbHospitalInfo", Read, {}, {}},
        {"Patient_Data.tbMaster", Read, {}, {"SCBookletNumber", "SeniorCitizenID"}},
        {"Patient_Data.tbOutPatient",
         Read,
         {"AccountNum", "AdmDate", "Age", "HospNum", "IDNum", "PatientType"},
         {"PharmaSeniorDiscounted", "RxMark"}},
        {"Patient_Data.tbPatient", Read, {}, {"PharmaSeniorDiscounted", "RxMark"}},
        {"Patient_Data.tbPatient2", Read, {}, {"PatientsMed"}},
        {"Station.tbDischargeNotice", Read, {}, {}},
        {"Station.tbnursecommunicationfile",
         Read,
         {},
         {"IssuedBy", "IssuedDate", "RecordStatus", "ReferenceNum"}},
        {"Station.tbNurseUnitDose",
         Read,
         {},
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

// The rights a role holds on the hospital's own, given to it by name (not through a group):
// "KIND|object|privilege|column", the privilege followed by "*" where the role may pass it on.
// Kinds: DATABASE, SCHEMA (the seven and public), TABLE and SEQUENCE (of the seven), FUNCTION
// (the hospital's own, in public). An object never granted holds its default rights, which give
// no role but its owner anything (and PUBLIC what the server gives everyone).
const char* const kHeldRights = R"sql(
WITH r AS (SELECT CASE WHEN ? = 'PUBLIC' THEN 0::oid ELSE (SELECT oid FROM pg_roles WHERE rolname = ?) END AS oid),
kept AS (SELECT unnest(ARRAY['inventory', 'patient_data', 'station', 'password', 'billing',
                             'build_file', 'radiology']) AS nspname)
SELECT 'DATABASE|' || quote_ident(d.datname) || '|' || a.privilege_type
       || CASE WHEN a.is_grantable THEN '*' ELSE '' END || '|'
FROM pg_database d, aclexplode(coalesce(d.datacl, acldefault('d'::"char", d.datdba))) a, r
WHERE d.datname = current_database() AND a.grantee = r.oid
UNION ALL
SELECT 'SCHEMA|' || quote_ident(n.nspname) || '|' || a.privilege_type
       || CASE WHEN a.is_grantable THEN '*' ELSE '' END || '|'
FROM pg_namespace n, aclexplode(coalesce(n.nspacl, acldefault('n'::"char", n.nspowner))) a, r
WHERE (n.nspname IN (SELECT nspname FROM kept) OR n.nspname = 'public') AND a.grantee = r.oid
UNION ALL
SELECT CASE WHEN c.relkind = 'S' THEN 'SEQUENCE|' ELSE 'TABLE|' END || quote_ident(n.nspname)
       || '.' || quote_ident(c.relname) || '|' || a.privilege_type
       || CASE WHEN a.is_grantable THEN '*' ELSE '' END || '|'
FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace,
     aclexplode(coalesce(c.relacl, acldefault(CAST(CASE WHEN c.relkind = 'S' THEN 's' ELSE 'r'
                                                   END AS "char"), c.relowner))) a, r
WHERE n.nspname IN (SELECT nspname FROM kept) AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')
      AND a.grantee = r.oid
UNION ALL
SELECT 'TABLE|' || quote_ident(n.nspname) || '.' || quote_ident(c.relname) || '|'
       || a.privilege_type || CASE WHEN a.is_grantable THEN '*' ELSE '' END || '|'
       || quote_ident(t.attname)
FROM pg_attribute t JOIN pg_class c ON c.oid = t.attrelid
     JOIN pg_namespace n ON n.oid = c.relnamespace, aclexplode(t.attacl) a, r
WHERE n.nspname IN (SELECT nspname FROM kept) AND t.attnum > 0 AND NOT t.attisdropped
      AND a.grantee = r.oid
UNION ALL
SELECT 'FUNCTION|public.' || quote_ident(p.proname) || '('
       || pg_get_function_identity_arguments(p.oid) || ')|' || a.privilege_type
       || CASE WHEN a.is_grantable THEN '*' ELSE '' END || '|'
FROM pg_proc p, aclexplode(coalesce(p.proacl, acldefault('f'::"char", p.proowner))) a, r
WHERE p.pronamespace = 'public'::regnamespace AND a.grantee = r.oid
      AND NOT EXISTS (SELECT 1 FROM pg_depend e WHERE e.classid = 'pg_proc'::regclass
                      AND e.objid = p.oid AND e.deptype = 'e')
)sql";

QSet<QString> heldRights(db::Connection& c, const QString& role) {
    const db::Recordset rs = c.open(QString::fromLatin1(kHeldRights), {role, role});
    QSet<QString> held;
    for (int row = 0; row < rs.recordCount(); ++row)
        held.insert(rs.value(row, 0).toString());
    return held;
}

QString rightOf(const QString& kind, const QString& object, const QString& privilege,
                const QString& column = {}) {
    return QStringList{kind, object, privilege, column}.join(QLatin1Char('|'));
}

// The statements that take `rights` from the role, or give them: one per object and privilege,
// the columns of a column right together.
QStringList rightStatements(const QSet<QString>& rights, const QString& who, bool give) {
    QMap<QString, QStringList> columns; // "KIND|object|privilege" -> columns ("" the whole)
    for (const QString& right : rights) {
        const QStringList part = right.split(QLatin1Char('|'));
        QString privilege = part.at(2);
        privilege.remove(QLatin1Char('*'));
        columns[QStringList{part.at(0), part.at(1), privilege}.join(QLatin1Char('|'))]
            << part.at(3);
    }
    QStringList statements;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        const QStringList part = it.key().split(QLatin1Char('|'));
        QStringList named = it.value();
        named.removeAll(QString());
        named.sort();
        // A right on the whole table covers its columns: taken, it takes theirs too.
        const QString what =
            it.value().contains(QString()) || named.isEmpty()
                ? part.at(2)
                : QStringLiteral("%1 (%2)").arg(part.at(2), named.join(QStringLiteral(", ")));
        statements << (give ? QStringLiteral("GRANT %1 ON %2 %3 TO %4")
                            : QStringLiteral("REVOKE %1 ON %2 %3 FROM %4"))
                          .arg(what, part.at(0), part.at(1), who);
    }
    return statements;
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

// What everyone (PUBLIC) may not do on the hospital: make anything in its schemas or in public,
// make temporary objects, run its functions. Taken only where it is held.
void closeToEveryone(db::Connection& c, const QString& database, bool functions) {
    QSet<QString> held = heldRights(c, QStringLiteral("PUBLIC"));
    QSet<QString> closed;
    for (const QString& right : std::as_const(held)) {
        const QStringList part = right.split(QLatin1Char('|'));
        const QString privilege = QString(part.at(2)).remove(QLatin1Char('*'));
        if ((part.at(0) == QLatin1String("SCHEMA") && privilege == QLatin1String("CREATE")) ||
            (part.at(0) == QLatin1String("DATABASE") && part.at(1) == database &&
             privilege == QLatin1String("TEMPORARY")) ||
            (functions && part.at(0) == QLatin1String("FUNCTION")))
            closed << right;
    }
    for (const QString& statement : rightStatements(closed, QStringLiteral("PUBLIC"), false))
        c.executeScript(statement);
}

QString databaseName(db::Connection& c) {
    return c.open(QStringLiteral("SELECT quote_ident(current_database())")).value(0, 0).toString();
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
    closeToEveryone(connection, databaseName(connection), true);
}

// A temporary table, type or function of a workstation's own would be searched before the
// system's in the session that made it, and could stand in for a name the owner's functions use:
// no workstation makes any (the owner may).
void closeDatabase(db::Connection& connection) {
    closeToEveryone(connection, databaseName(connection), false);
}

QStringList workstationWrittenTables() {
    QStringList tables;
    for (const WrittenColumns& t : workstationWrittenColumns())
        tables << t.table;
    return tables;
}

QList<WrittenColumns> workstationWrittenColumns() {
    QList<WrittenColumns> tables;
    for (const TableRights& t : workstationRights())
        if (!t.insert.isEmpty() || !t.update.isEmpty())
            tables.append({QString::fromLatin1(t.table), t.insert, t.update});
    return tables;
}

} // namespace schema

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
    transaction.commit();
    return recorded;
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
