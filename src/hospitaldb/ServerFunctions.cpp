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
    // A server knows the workstation's id only from the workstation; its clock is its own unless
    // a test has fixed the clocks.
    db::Registry::addSessionValue(QStringLiteral("Host_ID"), []() -> QVariant { return hostId(); });
    db::Registry::addSessionValue(QStringLiteral("Getdate"), []() -> QVariant {
        return platform::clock::isFixed() ? QVariant(db::isoDateTime(platform::clock::serverNow()))
                                          : QVariant();
    });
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
            QStringLiteral("CREATE OR REPLACE FUNCTION public.getdate() RETURNS text LANGUAGE sql "
                           "STABLE SET search_path = pg_catalog, public, pg_temp AS $$ "
                           "SELECT coalesce(nullif(current_setting('pharmacy.getdate', true), ''), "
                           "to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS')) $$")};
}

} // namespace hospitaldb::base
