// What the workstations may do on a hospital on a database server, table by table (the rights
// the owner's grant gives their group, and the tables whose writes the server records), and
// what nobody else may do there: the rights a role holds on the hospital, read and taken.

#include "hospitaldb/WorkstationRights.h"

#include "hospitaldb/Schema.h"
#include "platform/db/Connection.h"

#include <QMap>

namespace hospitaldb {
namespace workstationrights {
namespace {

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

} // namespace

// Per table what the program does there, and nothing more (tests/hospitaldb/WorkstationRightsTest
// reads the program's statements and holds this list to them). A table not named here is none
// of the workstations' business: the password guard's tables, and the rows the server's own
// functions write for them (the numbers taken, the out-patient numbering, the assessment numbers,
// the cash number groups: HospitalNumbersModule; the discharge clearances: DischargeClearance).
// The counters the windows show (the number series, the cash and outside medicines' numbers) are
// read only: the server's function that gives the next number moves them. The password table is
// read without its password; the schema versions are read when the hospital is opened. No table
// is deleted from: DELETE (as UPDATE of a whole table) would let a workstation lock the table
// against every other (LOCK TABLE), so the work tables' rows go through Pharma_DeleteLines. Rows
// are added with the columns the program names alone: a generated key is the server's to give.
const QList<TableRights>& workstationRights() {
    static const QList<TableRights> list = {
        {"Billing.tbSchemaVersion", Read, {}, {}},
        {"Build_File.tbSchemaVersion", Read, {}, {}},
        {"Inventory.tbSchemaVersion", Read, {}, {}},
        {"PASSWORD.tbSchemaVersion", Read, {}, {}},
        {"Patient_Data.tbSchemaVersion", Read, {}, {}},
        {"Radiology.tbSchemaVersion", Read, {}, {}},
        {"Station.tbSchemaVersion", Read, {}, {}},
        {"Billing.tbCashCommunication",
         Read,
         {"Amount",    "CompletionStatus", "Description", "DoctorID",    "DoctorName", "HospNum",
          "IdNum",     "ItemID",           "LotNumber",   "PatientName", "Quantity",   "RequestNum",
          "RevenueID", "Refnum",           "RoomID",      "RxNumber",    "S2Number",   "StationID",
          "TransDate", "UnitPrice",        "UserID"},
         {"RecordStatus"}},
        {"Billing.tbClearance", Read, {}, {}},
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
        {"Inventory.tbInvOutsideMedsChargeSlip", Read, {}, {}},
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
        {"Inventory.tbPharmaCashNumbers", Read, {}, {}},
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
        {"Inventory.tbPharmaSeries", Read, {}, {}},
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

QSet<QString> heldRights(db::Connection& c, const QString& role) {
    const db::Recordset rs = c.open(QString::fromLatin1(kHeldRights), {role, role});
    QSet<QString> held;
    for (int row = 0; row < rs.recordCount(); ++row)
        held.insert(rs.value(row, 0).toString());
    return held;
}

QString rightOf(const QString& kind, const QString& object, const QString& privilege,
                const QString& column) {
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

QString databaseName(db::Connection& c) {
    return c.open(QStringLiteral("SELECT quote_ident(current_database())")).value(0, 0).toString();
}

} // namespace workstationrights

namespace {

using namespace workstationrights;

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

} // namespace hospitaldb
