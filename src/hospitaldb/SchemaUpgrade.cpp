// Bringing a hospital made by an earlier version of the program up to this one.

#include "hospitaldb/Schema.h"
#include "hospitaldb/SchemaFingerprint.h"

#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace hospitaldb::schema {
namespace {

// Every money value to the nearest centavo, halves away from zero. The factor forgives the
// binary form of a value such as 45.045, which is a hair below its half.
void roundMoneyOnFolder(db::Connection& connection, const QString& table, const QString& column) {
    const QString rounded =
        QStringLiteral("((CASE WHEN %1 < 0 THEN -1 ELSE 1 END) * "
                       "CAST(abs(%1) * 100 * 1.0000000000000009 + 0.5 AS INTEGER) / 100.0)")
            .arg(column);
    connection.execute(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NOT NULL AND %2 <> %3")
                           .arg(table, column, rounded));
}

// On a server the column becomes an exact decimal; its values are rounded on the way (a server
// rounds a NUMERIC half away from zero).
void moneyOnServer(db::Connection& connection, const QString& table, const QString& column) {
    const db::Recordset type = connection.open(
        QStringLiteral("SELECT data_type FROM information_schema.columns WHERE table_schema = ? "
                       "AND table_name = ? AND column_name = ?"),
        {table.section(QLatin1Char('.'), 0, 0).toLower(),
         table.section(QLatin1Char('.'), 1).toLower(), column.toLower()});
    if (type.eof() || type.text(QStringLiteral("data_type")) == QLatin1String("numeric"))
        return;
    connection.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE NUMERIC(12,2) USING "
                                      "round(CAST(%2 AS NUMERIC), 2)")
                           .arg(table, column));
}

} // namespace

QString clockZoneOf(db::Connection& connection) {
    if (connection.engine() != db::Engine::PostgreSQL ||
        connection.open(QStringLiteral("SELECT to_regclass('inventory.tbpharmaclock') IS NULL"))
            .value(0, 0)
            .toBool())
        return {};
    return connection
        .open(QStringLiteral("SELECT TimeZone FROM inventory.tbpharmaclock WHERE ClockID = 1"))
        .value(0, 0)
        .toString();
}

bool serverKnowsZone(db::Connection& connection, const QString& zone) {
    return connection
               .open(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_timezone_names WHERE "
                                    "name = ?"),
                     {zone})
               .value(0, 0)
               .toInt() > 0;
}

Upgrade upgrade(db::Connection& connection, const QString& clockZone) {
    const bool server = connection.engine() == db::Engine::PostgreSQL;
    Upgrade done;
    db::Transaction transaction(connection);
    done.from = hospitalVersion(connection);
    const Fingerprint before = fingerprint(connection);
    if (server && clockZoneOf(connection).isEmpty()) {
        // The clock is made with the zone of the session that makes it.
        if (clockZone.isEmpty() || !serverKnowsZone(connection, clockZone))
            throw platform::AppError(
                platform::AppError::kDatabaseError,
                QStringLiteral("The upgrade makes the hospital's clock, which needs the "
                               "hospital's time zone (a name the server knows, such as "
                               "Asia/Manila)%1: nothing was changed.")
                    .arg(clockZone.isEmpty() ? QString()
                                             : QStringLiteral(", not \"%1\"").arg(clockZone)),
                QStringLiteral("hospitaldb.schema"), QStringLiteral("22023"));
        connection.open(QStringLiteral("SELECT set_config('TimeZone', ?, true)"), {clockZone});
        done.clockZone = clockZone;
    }
    if (done.from >= kVersion) {
        // A server's functions and the rules on the workstations' rows (keys, own rows, the
        // record of writes) are brought to this version's whatever the tables' version; what
        // already stands is left alone.
        if (server)
            installServerFunctions(connection);
    } else {
        for (const auto& [table, column] : moneyColumns()) {
            if (version(connection, table.section(QLatin1Char('.'), 0, 0)) >= 2)
                continue;
            if (server)
                moneyOnServer(connection, table, column);
            else
                roundMoneyOnFolder(connection, table, column);
        }
        // Tables the earlier version did not have, and the version of every database.
        apply(connection);
    }
    done.changes = fingerprint(connection).changesSince(before);
    transaction.commit();
    return done;
}

} // namespace hospitaldb::schema
