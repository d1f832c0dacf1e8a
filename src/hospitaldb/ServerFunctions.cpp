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
// log-in, which stands for many workstations) names its own.
QStringList serverFunctions() {
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS inventory.tbworkstationhosts ("
                           "LogIn TEXT COLLATE \"C\" PRIMARY KEY, "
                           "HostID TEXT COLLATE \"C\" NOT NULL UNIQUE, "
                           "Since BIGINT NOT NULL DEFAULT 0)"),
            QStringLiteral("CREATE OR REPLACE FUNCTION public.host_id() RETURNS text LANGUAGE sql "
                           "STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp "
                           "AS $$ SELECT coalesce((SELECT h.HostID FROM "
                           "inventory.tbworkstationhosts h WHERE h.LogIn = session_user), "
                           "nullif(current_setting('pharmacy.host_id', true), '')) $$"),
            QStringLiteral("CREATE OR REPLACE FUNCTION public.getdate() RETURNS text LANGUAGE sql "
                           "STABLE SET search_path = pg_catalog, public, pg_temp AS $$ "
                           "SELECT coalesce(nullif(current_setting('pharmacy.getdate', true), ''), "
                           "to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS')) $$")};
}

} // namespace hospitaldb::base
