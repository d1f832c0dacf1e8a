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
}

} // namespace hospitaldb::base
