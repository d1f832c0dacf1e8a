#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// What a hospital's databases are made of, read back from the engine's own catalog rather than
// from the description that made them: so that an upgrade can say what it changed, and the tests
// can hold what init and upgrade make to what is recorded for the hospital's version.
namespace hospitaldb::schema {

// One object of the hospital and its whole definition, as the engine keeps it.
//
// On a server: each schema of the hospital (its owner and rights); each table (its columns by
// name with their types, collations, defaults, identity and NOT NULL; its constraints, indexes,
// triggers, row-level security and policies; its owner and rights, the columns' too); each
// function of public and the hospital's schemas that no extension brought (its whole definition:
// arguments, body, language, security and settings; owner and rights); each sequence's rights;
// the database's own rights and the default rights of its schemas. In a data folder: each table,
// index, trigger and view of the seven files as the engine keeps its statement.
//
// Role names are written as their part: OWNER (the hospital's owner, who owns its schemas),
// PUBLIC, the names `roles` gives, and ROLE for any other; the database's name is left out.
struct SchemaObject {
    QString kind;       // "table", "function", "schema", "sequence", "database", "index", ...
    QString name;       // "inventory.tbinvmaster", "public.getdate()", "Inventory.tbInvMaster"
    QString definition; // everything above, as one text
};

struct Fingerprint {
    QList<SchemaObject> objects; // in order of kind, then name

    // One line a object, "kind name hash", the hash (16 hex digits) of its definition.
    QStringList lines() const;
    // What changed from `before` to this one, as it may be shown: "made table inventory.x",
    // "changed function public.f(integer)", "removed index inventory.ix" (empty: nothing).
    QStringList changesSince(const Fingerprint& before) const;
};

// The hospital the connection opens (its owner's view on a server). `roles` names other roles
// by their part ({"pharmacy_ws": "WORKSTATIONS"}).
Fingerprint fingerprint(db::Connection& connection, const QHash<QString, QString>& roles = {});

} // namespace hospitaldb::schema
