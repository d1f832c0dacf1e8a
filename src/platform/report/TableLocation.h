#pragma once

#include <QString>

namespace platform::report {

// A table location names a table of the hospital's databases: "Database.dbo.Table",
// "Database..Table", "Database.Table" or a bare "Table". Only names (letters, digits, '_') and
// dots are allowed, because the location goes into SQL text in place of the table's name.
bool isValidLocation(const QString& location);

// The location moved to another database: the database part (up to the first '.') is replaced
// and the owner and table part kept ("OtherDb.dbo.tbX" to "Inventory" gives "Inventory.dbo.tbX").
// A location without '.' names no database to replace and is refused with an AppError, as is a
// database name that is not a plain name.
QString repointedLocation(const QString& location, const QString& database);

} // namespace platform::report
