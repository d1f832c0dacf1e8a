#pragma once

#include <QString>
#include <QVariantList>

namespace db {
class Connection;
}

// What the owner's install puts on a server's tables for the workstations (triggers, policies and
// the functions they run), each made only when it does not already stand as this version makes
// it: its comment carries the mark of the statement that made it, so that an install run again
// writes no catalog row and locks no table.
namespace hospitaldb::serverrules {

// The mark an object this version made carries: what made it.
QString madeBy(const QString& statement);
// Whether the count the query gives is above 0.
bool exists(db::Connection& c, const QString& sql, const QVariantList& params = {});
bool hasColumn(db::Connection& c, const QString& table, const QString& column);
// The rule `name` on `table` (kind "TRIGGER" or "POLICY"), made by `create` unless it stands.
void putInPlace(db::Connection& c, const char* kind, const QString& name, const QString& table,
                const QString& create);
// The trigger function public.`function`() made by `create` unless it stands; nobody but the
// owner may call it.
void putTriggerFunctionInPlace(db::Connection& c, const QString& function, const QString& create);
// The name of a table's own trigger function: `prefix` and the table ("schema_table").
QString tableFunctionName(const QString& prefix, const QString& table);

} // namespace hospitaldb::serverrules
