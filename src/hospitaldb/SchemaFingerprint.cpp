// What a hospital's databases are made of, as the engine's catalog says.

#include "hospitaldb/SchemaFingerprint.h"

#include "platform/db/Connection.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <algorithm>
#include <tuple>

namespace hospitaldb::schema {
namespace {

// The schemas of the hospital on a server: its seven databases, and public (its functions).
QString hospitalSchemas() {
    // Each name is single-quoted for an SQL IN list, with 'public' first; the database names are
    // lowercased to match the catalog's folded names, so a database "Inventory" gives
    // "'public','inventory',…".
    QStringList names{QStringLiteral("'public'")};
    for (const QString& name : db::kDatabases)
        names << QLatin1Char('\'') + name.toLower() + QLatin1Char('\'');
    return names.join(QLatin1Char(','));
}

// The part each role plays (the view `parts`: oid, part), PUBLIC as oid 0.
const char* const kRoleParts =
    "WITH given AS (SELECT split_part(x, '=', 1) AS rolname, split_part(x, '=', 2) AS part "
    "FROM regexp_split_to_table(?, ' ') x WHERE x <> ''), "
    "parts AS (SELECT r.oid, CASE WHEN r.oid = (SELECT n.nspowner FROM pg_catalog.pg_namespace n "
    "WHERE n.nspname = 'inventory') THEN 'OWNER' ELSE coalesce((SELECT g.part FROM given g "
    "WHERE g.rolname = r.rolname), 'ROLE') END AS part FROM pg_catalog.pg_roles r "
    "UNION ALL SELECT 0, 'PUBLIC') ";

// The rights an ACL gives, by part; one never set gives what the server gives by default to an
// object of that kind ('r', 's', 'f', 'n', 'd', 'T') and owner.
QString rights(const QString& acl, const char* kind, const QString& owner) {
    // Each right reads part:privilege, with '*' when grantable, such as "OWNER:SELECT*". DISTINCT
    // merges entries that map to one part (two unnamed roles both reading become one
    // "ROLE:SELECT"). The sort makes the text independent of the ACL's own order, and an ACL with
    // no rights gives ''. Grantee 0 (PUBLIC) meets the 0 row of `parts`.
    const QString right = QStringLiteral(
        "p.part || ':' || a.privilege_type || CASE WHEN a.is_grantable THEN '*' ELSE '' END");
    return QStringLiteral("coalesce((SELECT string_agg(DISTINCT %4, ',' ORDER BY %4) FROM "
                          "pg_catalog.aclexplode(coalesce(%1, pg_catalog.acldefault('%2', %3))) "
                          "a JOIN parts p ON p.oid = a.grantee), '')")
        .arg(acl, QLatin1String(kind), owner, right);
}

// The subquery reads the `parts` view, so it only works inside a query that kRoleParts begins.
QString partOf(const QString& role) {
    return QStringLiteral("(SELECT p.part FROM parts p WHERE p.oid = %1)").arg(role);
}

// One query: the `parts` view, then seven selects joined by UNION ALL. The outer select takes the
// columns Kind, Name and Definition from the aliases in the first select, and the only bound
// parameter is the `?` of kRoleParts.
QString serverObjects() {
    const QString schemas = hospitalSchemas();
    const QString inSchemas = QStringLiteral("n.nspname IN (%1)").arg(schemas);
    // %1 is the catalog of the object and %2 its oid; a dependency of type 'e' marks an object an
    // extension brought, and such objects are left out.
    const QString ofExtension =
        QStringLiteral("EXISTS (SELECT 1 FROM pg_catalog.pg_depend e WHERE e.classid = %1 AND "
                       "e.objid = %2 AND e.deptype = 'e')");
    // One column as text, for example "qty integer not null default 0". Collation, identity and
    // generation are added only when set, and the column's rights only when it has its own ACL.
    const QString column =
        QStringLiteral("a.attname || ' ' || pg_catalog.format_type(a.atttypid, a.atttypmod) || "
                       "CASE WHEN a.attcollation <> 0 THEN ' collate ' || (SELECT k.collname FROM "
                       "pg_catalog.pg_collation k WHERE k.oid = a.attcollation) ELSE '' END || "
                       "CASE WHEN a.attnotnull THEN ' not null' ELSE '' END || "
                       "coalesce(' default ' || pg_catalog.pg_get_expr(d.adbin, d.adrelid), '') || "
                       "CASE WHEN a.attidentity <> '' THEN ' identity ' || CAST(a.attidentity AS "
                       "text) ELSE '' END || "
                       "CASE WHEN a.attgenerated <> '' THEN ' generated ' || CAST(a.attgenerated "
                       "AS text) ELSE '' END || "
                       "CASE WHEN a.attacl IS NULL THEN '' ELSE ' rights ' || %1 END")
            .arg(rights(QStringLiteral("a.attacl"), "c", QStringLiteral("0")));
    // Ordinary, partitioned and foreign tables, views and materialized views. Columns are ordered
    // by name, so reordering columns alone leaves the definition unchanged. Constraints and
    // policies are ordered by name, indexes by their text, and triggers by name without the
    // internal ones. Each section is '' when empty, so a table with no triggers still has a
    // "triggers " line.
    const QString table =
        QStringLiteral(
            "SELECT 'table' AS Kind, n.nspname || '.' || c.relname AS Name, "
            "'kind ' || CAST(c.relkind AS text) || ' owner ' || %1 || ' rights ' || %2 || "
            "CASE WHEN c.relrowsecurity THEN ' row security' ELSE '' END || "
            "CASE WHEN c.relforcerowsecurity THEN ' forced' ELSE '' END || E'\\ncolumns ' || "
            "coalesce((SELECT string_agg(%3, E'\\n  ' ORDER BY a.attname) FROM "
            "pg_catalog.pg_attribute a LEFT JOIN pg_catalog.pg_attrdef d ON d.adrelid = a.attrelid "
            "AND d.adnum = a.attnum WHERE a.attrelid = c.oid AND a.attnum > 0 AND NOT "
            "a.attisdropped), '') || E'\\nconstraints ' || "
            "coalesce((SELECT string_agg(k.conname || ' ' || "
            "pg_catalog.pg_get_constraintdef(k.oid), "
            "E'\\n  ' ORDER BY k.conname) FROM pg_catalog.pg_constraint k WHERE k.conrelid = "
            "c.oid), '') || E'\\nindexes ' || "
            "coalesce((SELECT string_agg(pg_catalog.pg_get_indexdef(i.indexrelid), E'\\n  ' ORDER "
            "BY pg_catalog.pg_get_indexdef(i.indexrelid)) FROM pg_catalog.pg_index i WHERE "
            "i.indrelid = c.oid), '') || E'\\ntriggers ' || "
            "coalesce((SELECT string_agg(pg_catalog.pg_get_triggerdef(t.oid) || ' ' || "
            "CAST(t.tgenabled AS text), "
            "E'\\n  ' ORDER BY t.tgname) FROM pg_catalog.pg_trigger t WHERE t.tgrelid = c.oid AND "
            "NOT t.tgisinternal), '') || E'\\npolicies ' || "
            "coalesce((SELECT string_agg(o.polname || ' ' || CAST(o.polcmd AS text) || ' ' || "
            "CASE WHEN o.polpermissive THEN 'permissive' ELSE 'restrictive' END || ' to ' || "
            "(SELECT string_agg(p.part, ',' ORDER BY p.part) FROM parts p WHERE p.oid = "
            "ANY(o.polroles)) || ' using ' || coalesce(pg_catalog.pg_get_expr(o.polqual, "
            "o.polrelid), '') || ' check ' || coalesce(pg_catalog.pg_get_expr(o.polwithcheck, "
            "o.polrelid), ''), E'\\n  ' ORDER BY o.polname) FROM pg_catalog.pg_policy o WHERE "
            "o.polrelid = c.oid), '') || "
            "CASE WHEN c.relkind IN ('v', 'm') THEN E'\\nview ' || "
            "pg_catalog.pg_get_viewdef(c.oid) "
            "ELSE '' END AS Definition "
            "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
            "WHERE %4 AND c.relkind IN ('r', 'p', 'v', 'm', 'f') AND NOT %5")
            .arg(partOf(QStringLiteral("c.relowner")),
                 rights(QStringLiteral("c.relacl"), "r", QStringLiteral("c.relowner")), column,
                 inSchemas,
                 ofExtension.arg(QStringLiteral("'pg_class'::regclass"), QStringLiteral("c.oid")));
    // The numbers are written as they stand, so a bigint sequence from 1 by 1 reads "bigint from 1
    // by 1 1 to 9223372036854775807".
    const QString sequence =
        QStringLiteral(
            "SELECT 'sequence', n.nspname || '.' || c.relname, 'owner ' || %1 || ' rights ' || %2 "
            "|| "
            "' ' || (SELECT pg_catalog.format_type(s.seqtypid, NULL) || ' from ' || s.seqstart || "
            "' by ' || s.seqincrement || ' ' || s.seqmin || ' to ' || s.seqmax || CASE WHEN "
            "s.seqcycle THEN ' cycle' ELSE '' END FROM pg_catalog.pg_sequence s WHERE s.seqrelid = "
            "c.oid) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = "
            "c.relnamespace WHERE %3 AND c.relkind = 'S'")
            .arg(partOf(QStringLiteral("c.relowner")),
                 rights(QStringLiteral("c.relacl"), "s", QStringLiteral("c.relowner")), inSchemas);
    // Only functions and procedures; aggregates and window functions are left out. The identity
    // arguments are part of the name, so each overload is its own object, such as
    // "public.f(integer)".
    const QString function =
        QStringLiteral(
            "SELECT 'function', n.nspname || '.' || f.proname || '(' || "
            "pg_catalog.pg_get_function_identity_arguments(f.oid) || ')', "
            "pg_catalog.pg_get_functiondef(f.oid) || E'\\nowner ' || %1 || ' rights ' || %2 "
            "FROM pg_catalog.pg_proc f JOIN pg_catalog.pg_namespace n ON n.oid = f.pronamespace "
            "WHERE %3 AND f.prokind IN ('f', 'p') AND NOT %4")
            .arg(partOf(QStringLiteral("f.proowner")),
                 rights(QStringLiteral("f.proacl"), "f", QStringLiteral("f.proowner")), inSchemas,
                 ofExtension.arg(QStringLiteral("'pg_proc'::regclass"), QStringLiteral("f.oid")));
    // One row for each schema in the list that exists on the server.
    const QString schema =
        QStringLiteral("SELECT 'schema', n.nspname, 'owner ' || %1 || ' rights ' || %2 FROM "
                       "pg_catalog.pg_namespace n WHERE %3")
            .arg(partOf(QStringLiteral("n.nspowner")),
                 rights(QStringLiteral("n.nspacl"), "n", QStringLiteral("n.nspowner")), inSchemas);
    // Domains and enums only. Enum labels are joined in their sort order, so reordering labels
    // changes the definition.
    const QString type =
        QStringLiteral(
            "SELECT 'type', n.nspname || '.' || t.typname, CAST(t.typtype AS text) || ' ' || "
            "pg_catalog.format_type(t.typbasetype, t.typtypmod) || coalesce(' ' || (SELECT "
            "string_agg(e.enumlabel, ',' ORDER BY e.enumsortorder) FROM pg_catalog.pg_enum e WHERE "
            "e.enumtypid = t.oid), '') || ' owner ' || %1 FROM pg_catalog.pg_type t JOIN "
            "pg_catalog.pg_namespace n ON n.oid = t.typnamespace WHERE %2 AND t.typtype IN ('d', "
            "'e') AND NOT %3")
            .arg(partOf(QStringLiteral("t.typowner")), inSchemas,
                 ofExtension.arg(QStringLiteral("'pg_type'::regclass"), QStringLiteral("t.oid")));
    // The name is fixed text, so two databases that differ only in name give the same row.
    const QString database =
        QStringLiteral("SELECT 'database', 'the hospital''s database', 'owner ' || %1 || ' rights "
                       "' || %2 FROM "
                       "pg_catalog.pg_database d WHERE d.datname = pg_catalog.current_database()")
            .arg(partOf(QStringLiteral("d.datdba")),
                 rights(QStringLiteral("d.datacl"), "d", QStringLiteral("d.datdba")));
    // The name combines the role's part, the schema (or 'the database' when the entry covers every
    // schema) and the object type letter.
    const QString defaults =
        QStringLiteral(
            "SELECT 'default rights', %1 || ' in ' || coalesce((SELECT n.nspname FROM "
            "pg_catalog.pg_namespace n WHERE n.oid = r.defaclnamespace), 'the database') || ' of ' "
            "|| CAST(r.defaclobjtype AS text), %2 FROM pg_catalog.pg_default_acl r")
            .arg(partOf(QStringLiteral("r.defaclrole")),
                 rights(QStringLiteral("r.defaclacl"), "r", QStringLiteral("r.defaclrole")));
    // The outer select around the union is needed because `parts` must come before every branch.
    return QLatin1String(kRoleParts) + QStringLiteral("SELECT Kind, Name, Definition FROM (") +
           QStringList{table, sequence, function, schema, type, database, defaults}.join(
               QStringLiteral(" UNION ALL ")) +
           QStringLiteral(") o");
}

QList<SchemaObject> serverFingerprint(db::Connection& connection,
                                      const QHash<QString, QString>& roles) {
    // Each role becomes "name=part", and the list is joined by spaces into the one parameter that
    // kRoleParts splits. For example, {"pharmacy_ws": "WORKSTATIONS"} gives
    // "pharmacy_ws=WORKSTATIONS".
    QStringList given;
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        given << it.key() + QLatin1Char('=') + it.value();
    const db::Recordset rows = connection.open(serverObjects(), {given.join(QLatin1Char(' '))});
    // A role named in a definition's text (a policy that lets the owner read every row), by its
    // part too.
    QHash<QString, QString> named = roles;
    // The owner of the inventory schema is added as OWNER and replaces any part `roles` gave that
    // name.
    named.insert(connection
                     .open(QStringLiteral("SELECT pg_catalog.pg_get_userbyid(n.nspowner) FROM "
                                          "pg_catalog.pg_namespace n WHERE n.nspname = "
                                          "'inventory'"))
                     .value(0, 0)
                     .toString(),
                 QStringLiteral("OWNER"));
    QList<SchemaObject> objects;
    // This matches a newline followed by spaces or tabs only when another newline comes next, so
    // "a\n  \n\nb" becomes "a\nb". Being static, it is compiled once.
    static const QRegularExpression blankLines(QStringLiteral("\\n[ \\t]*(?=\\n)"));
    for (int r = 0; r < rows.recordCount(); ++r) {
        // A blank line means nothing in a definition (a function's body).
        QString definition = rows.value(r, 2).toString().remove(blankLines);
        // Only quoted names are replaced, as in 'pharmacy_ws' to 'WORKSTATIONS', so the same name
        // inside an identifier is left alone.
        for (auto it = named.cbegin(); it != named.cend(); ++it)
            definition.replace(QLatin1Char('\'') + it.key() + QLatin1Char('\''),
                               QLatin1Char('\'') + it.value() + QLatin1Char('\''));
        objects.append({rows.value(r, 0).toString(), rows.value(r, 1).toString(), definition});
    }
    return objects;
}

// Each database is read as a schema of the one connection (name.sqlite_master). The ESCAPE makes
// the underscore literal, so only the engine's own sqlite_ objects are left out. A missing
// statement, such as an automatic index, becomes ''. Names keep the database's own spelling, such
// as "Inventory.tbInvMaster".
QList<SchemaObject> folderFingerprint(db::Connection& connection) {
    QList<SchemaObject> objects;
    for (const QString& database : db::kDatabases) {
        const db::Recordset rows = connection.open(
            QStringLiteral("SELECT type, name, coalesce(sql, '') FROM %1.sqlite_master WHERE "
                           "name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")
                .arg(database));
        // simplified() collapses runs of whitespace, so a statement differing only in spacing
        // hashes the same.
        for (int r = 0; r < rows.recordCount(); ++r)
            objects.append({rows.value(r, 0).toString(),
                            database + QLatin1Char('.') + rows.value(r, 1).toString(),
                            rows.value(r, 2).toString().simplified()});
    }
    return objects;
}

} // namespace

// Spaces in kinds become '-' ("default rights" becomes "default-rights") and spaces in names
// become '_', so each line splits into exactly three fields. The hash is the first 16 hex digits
// of the SHA-256 of the UTF-8 definition.
QStringList Fingerprint::lines() const {
    QStringList lines;
    for (const SchemaObject& object : objects)
        lines << QStringLiteral("%1 %2 %3")
                     .arg(QString(object.kind).replace(QLatin1Char(' '), QLatin1Char('-')),
                          QString(object.name).replace(QLatin1Char(' '), QLatin1Char('_')),
                          QString::fromLatin1(QCryptographicHash::hash(object.definition.toUtf8(),
                                                                       QCryptographicHash::Sha256)
                                                  .toHex()
                                                  .left(16)));
    return lines;
}

// Objects are compared by "kind name" and by their whole definitions, not by hashes. "made" and
// "changed" follow this fingerprint's order, then "removed" follows the order of `before`. If one
// key appears twice in `before`, the later definition is the one compared.
QStringList Fingerprint::changesSince(const Fingerprint& before) const {
    const auto keyOf = [](const SchemaObject& o) { return o.kind + QLatin1Char(' ') + o.name; };
    QHash<QString, QString> was;
    for (const SchemaObject& object : before.objects)
        was.insert(keyOf(object), object.definition);
    QHash<QString, QString> is;
    for (const SchemaObject& object : objects)
        is.insert(keyOf(object), object.definition);
    QStringList changes;
    for (const SchemaObject& object : objects) {
        const auto old = was.constFind(keyOf(object));
        if (old == was.constEnd())
            changes << QStringLiteral("made ") + keyOf(object);
        else if (*old != object.definition)
            changes << QStringLiteral("changed ") + keyOf(object);
    }
    for (const SchemaObject& object : before.objects)
        if (!is.contains(keyOf(object)))
            changes << QStringLiteral("removed ") + keyOf(object);
    return changes;
}

// Only a PostgreSQL connection uses `roles`; any other engine reads its data folder and ignores
// them.
Fingerprint fingerprint(db::Connection& connection, const QHash<QString, QString>& roles) {
    Fingerprint made;
    made.objects = connection.engine() == db::Engine::PostgreSQL
                       ? serverFingerprint(connection, roles)
                       : folderFingerprint(connection);
    // The sort compares kind, then name, by code unit, so "Inventory" comes before "inventory". It
    // makes lines() the same whatever order the catalog returned. Equal keys have no fixed order.
    std::sort(made.objects.begin(), made.objects.end(),
              [](const SchemaObject& a, const SchemaObject& b) {
                  return std::tie(a.kind, a.name) < std::tie(b.kind, b.name);
              });
    return made;
}

} // namespace hospitaldb::schema
