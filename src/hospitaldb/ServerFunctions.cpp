#include "hospitaldb/BaseModule.h"

#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/db/Dates.h"
#include "platform/db/Registry.h"

#include <QSysInfo>

namespace hospitaldb::base {

namespace {
constexpr int kHostIdLength = 10;
}

QString hostId() {
    QString id =
        platform::settings::GetSetting(QStringLiteral("Workstation"), QStringLiteral("HostID"))
            .trimmed();
    if (id.isEmpty())
        id = QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0).toUpper();
    return id.left(kHostIdLength);
}

void registerServerFunctions() {
    db::Registry::addFunction(
        QStringLiteral("Host_ID"), 0,
        [](db::Connection&, const QVariantList&) -> QVariant { return hostId(); });
    db::Registry::addFunction(QStringLiteral("Getdate"), 0,
                              [](db::Connection&, const QVariantList&) -> QVariant {
                                  return db::isoDateTime(platform::clock::serverNow());
                              });
    // A server knows the workstation's id only from the workstation. Its clock is its own: no
    // workstation tells it the time.
    db::Registry::addSessionValue(QStringLiteral("Host_ID"), []() -> QVariant { return hostId(); });
}

QString readCommittedOnly() {
    return QStringLiteral(
        "    IF current_setting('transaction_isolation') <> 'read committed' THEN\n"
        "        RAISE EXCEPTION USING ERRCODE = 'invalid_transaction_state', MESSAGE = 'This "
        "is done only in a transaction that sees what other workstations saved while it waited "
        "(isolation READ COMMITTED).';\n"
        "    END IF;\n");
}

QString namedInSql(const QString& expression) {
    return QStringLiteral("coalesce(nullif(btrim(CAST(%1 AS text)), ''), '(none)')")
        .arg(expression);
}

QString named(const QString& value) {
    const QString given = value.trimmed();
    return given.isEmpty() ? QStringLiteral("(none)") : given;
}

// Which workstation a log-in is (pharmacy-db grant records it): on a server Host_ID() answers the
// recorded host whatever the workstation says. A log-in grant never named (the tests' one
// log-in, which stands for many workstations) names its own. The record follows the role itself
// (its oid, RoleID), so that a log-in the owner renames keeps its host and its rows; a row
// without a role (an earlier version's, or one a restore into another server left, whose roles
// have other oids) names its log-in by name until grant fills it in.
QStringList serverFunctions() {
    // The recorded row of the session's role.
    const QString recorded = QStringLiteral(
        "FROM inventory.tbworkstationhosts h JOIN pg_catalog.pg_roles r ON r.oid = h.RoleID OR "
        "(h.RoleID IS NULL AND r.rolname = h.LogIn) WHERE r.rolname = session_user");
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS inventory.tbworkstationhosts ("
                           "LogIn TEXT COLLATE \"C\" PRIMARY KEY, "
                           "HostID TEXT COLLATE \"C\" NOT NULL UNIQUE, "
                           "Since BIGINT NOT NULL DEFAULT 0, RoleID OID UNIQUE)"),
            QStringLiteral("ALTER TABLE inventory.tbworkstationhosts "
                           "ADD COLUMN IF NOT EXISTS RoleID OID UNIQUE"),
            QStringLiteral("CREATE OR REPLACE FUNCTION public.host_id() RETURNS text LANGUAGE sql "
                           "STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp "
                           "AS $$ SELECT coalesce((SELECT h.HostID %1), "
                           "nullif(current_setting('pharmacy.host_id', true), '')) $$")
                .arg(recorded),
            // The name the rows of the session's log-in are kept under: the recorded name of its
            // role (a role renamed keeps its rows until grant follows the new name), else its
            // own; a role that is not the one recorded under its name (that one was renamed, or
            // dropped and made again) keeps rows of its own, under a name no role has.
            QStringLiteral(
                "CREATE OR REPLACE FUNCTION public.pharma_login() RETURNS text LANGUAGE sql "
                "STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp "
                "AS $$ SELECT coalesce((SELECT h.LogIn %1), CASE WHEN EXISTS (SELECT 1 FROM "
                "inventory.tbworkstationhosts h WHERE h.LogIn = session_user) THEN session_user "
                "|| '#' ELSE session_user END) $$")
                .arg(recorded),
            // The hospital's clock: the server's, in the hospital's own time zone, which the owner
            // sets (the zone of the machine the install or upgrade that made the row ran on, unless
            // the owner changes it); or a moment the owner fixed it at (the tests do so). Nothing
            // a session sets (its TimeZone, a setting of its own) moves it.
            QStringLiteral("CREATE TABLE IF NOT EXISTS inventory.tbpharmaclock ("
                           "ClockID INTEGER PRIMARY KEY CHECK (ClockID = 1), "
                           "TimeZone TEXT COLLATE \"C\" NOT NULL CHECK (pg_catalog.timezone("
                           "TimeZone, TIMESTAMP WITH TIME ZONE '2000-01-01 00:00:00+00') IS NOT "
                           "NULL), FixedAt TIMESTAMP(0) WITHOUT TIME ZONE)"),
            // Made once; a clock that stands is only read (an install or a grant writes nothing).
            QStringLiteral("DO $d$ BEGIN IF NOT EXISTS (SELECT 1 FROM inventory.tbpharmaclock) "
                           "THEN INSERT INTO inventory.tbpharmaclock (ClockID, TimeZone) VALUES "
                           "(1, current_setting('TimeZone')); END IF; END $d$"),
            // The clock as the statement that asks reads it, the moment it asks: neither the
            // start of its transaction (now()) nor of a message of several statements
            // (statement_timestamp()), which a workstation may hold open as long as it likes.
            QStringLiteral(
                "CREATE OR REPLACE FUNCTION public.getdate() RETURNS text LANGUAGE plpgsql "
                "VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $f$\n"
                "DECLARE\n"
                "    moment text;\n"
                "BEGIN\n"
                "    SELECT to_char(coalesce(k.FixedAt, clock_timestamp() AT TIME ZONE "
                "k.TimeZone), 'YYYY-MM-DD HH24:MI:SS') INTO moment FROM inventory.tbpharmaclock k "
                "WHERE k.ClockID = 1;\n"
                "    IF moment IS NULL THEN\n"
                "        RAISE EXCEPTION USING ERRCODE = 'no_data_found', MESSAGE = 'The "
                "hospital''s clock is not set up: inventory.tbpharmaclock has no row (pharmacy-db "
                "upgrade --server makes it).';\n"
                "    END IF;\n"
                "    RETURN moment;\n"
                "END $f$")};
}

} // namespace hospitaldb::base
