/*
 * Builds a demo hospital by running each registered filler in turn inside one transaction, all
 * sharing one DemoContext. The context carries the requested sizes, the server time taken once at
 * the start, the settings file's cipher key and seed, and one std::mt19937 seeded from
 * DemoSize::seed. Because every filler draws from that one engine in turn, a filler that changes
 * how many numbers it draws changes the values every later filler gets.
 */
#include "hospitaladmin/demo/DemoHospital.h"

#include "hospitaladmin/DataFolder.h"
#include "hospitaladmin/SecuritySettings.h"
#include "hospitaladmin/demo/BaseDemo.h"
#include "hospitaladmin/demo/DemoModule.h"
#include "hospitaladmin/demo/EmployeeDemo.h"
#include "hospitaladmin/demo/LookupsDemo.h"
#include "hospitaladmin/demo/ManualOutPatientDemo.h"
#include "hospitaladmin/demo/OutsideMedsDemo.h"
#include "hospitaladmin/demo/PostedDemo.h"
#include "hospitaladmin/demo/ReportsDemo.h"
#include "hospitaladmin/demo/UnitDoseDemo.h"
#include "hospitaldb/Schema.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <algorithm>

namespace hospitaldb {

// Keeps the default seed, so a small hospital is as reproducible as the full one; only the five
// counts shrink.
DemoSize DemoSize::small() {
    DemoSize size;
    size.admittedPatients = 16;
    size.outPatients = 6;
    size.drugs = 60;
    size.pendingRequests = 30;
    size.stockCardLines = 200;
    return size;
}

// rng_ is seeded from the DemoSize, not from cipherSeed. size is held by reference, so the
// DemoSize passed in must outlive the context.
DemoContext::DemoContext(const DemoSize& demoSize, QDateTime madeAt, QString key, int seed)
    : size(demoSize), now(std::move(madeAt)), cipherKey(std::move(key)), cipherSeed(seed),
      rng_(demoSize.seed) {}

// Requires low <= high. A new distribution is made on each call, so only the position of rng_
// decides the value.
int DemoContext::between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng_);
}

double DemoContext::real(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(rng_);
}

// A probability of 0 or less never passes, and 1 or more always does, since real() stays below 1.
bool DemoContext::chance(double probability) {
    return real(0.0, 1.0) < probability;
}

QDateTime DemoContext::before(int daysAgo, qint64 secondsBefore, qint64 longest) const {
    const QDate day = now.date().addDays(-daysAgo);
    const qint64 sinceMidnight = QTime(0, 0).secsTo(now.time());
    const qint64 lastSecond = daysAgo == 0 ? sinceMidnight : 24 * 3600 - 1;
    qint64 at = sinceMidnight - secondsBefore;
    // Rows are compressed only when longest exceeds the time since midnight; longest is then
    // positive, so the division is safe. For example, with now at 14:00 (50400 s), daysAgo 0,
    // longest 100000 and secondsBefore 3600, at = 50400 - 3600*50400/100000 = 48586, which is
    // 13:29:46.
    if (longest > sinceMidnight)
        at = daysAgo == 0 ? sinceMidnight - secondsBefore * sinceMidnight / longest
                          : longest - secondsBefore;
    return QDateTime(day, QTime(0, 0)).addSecs(std::clamp<qint64>(at, 0, lastSecond));
}

// A module with demo rows of its own adds one line here, in the order of Modules.cpp.
const std::vector<DemoFiller>& demoFillers() {
    // The lookups filler selects items from Inventory.tbInvMaster, so it finds only the items that
    // fillers listed before it have inserted.
    static const std::vector<DemoFiller> list = {
        {QStringLiteral("base"), &base::fillDemo},
        {QStringLiteral("reports"), &reports::fillDemo},
        {QStringLiteral("lookups"), &lookups::fillDemo},
        {QStringLiteral("outside medicines"), &outsidemeds::fillDemo},
        {QStringLiteral("manual out-patient posting"), &manualop::fillDemo},
        {QStringLiteral("posted medicines lists"), &posted::fillDemo},
        {QStringLiteral("employee's medicines"), &employees::fillDemo},
        {QStringLiteral("ward orders"), &wardorders::fillDemo},
    };
    return list;
}

void fillDemo(db::Connection& connection, const DemoSize& size, const QString& settings,
              const Progress& progress) {
    const QString file = settings.isEmpty() ? settingsFile(connection.dataFolder()) : settings;
    const QString key = securityKey(file);
    const int seed = securitySeed(file);
    // Checked before the transaction opens, so a missing key or seed stops the filling before any
    // row is written.
    if (key.isEmpty() || seed < 0)
        throw platform::AppError(platform::AppError::kDatabaseError,
                                 QStringLiteral("The hospital has no cipher key and seed in %1; "
                                                "create it with pharmacy-db init.")
                                     .arg(file),
                                 QStringLiteral("hospitaldb.fillDemo"));
    DemoContext demo(size, platform::clock::serverNow(), key, seed);
    demo.progress = progress;
    db::Transaction transaction(connection);
    for (const DemoFiller& filler : demoFillers()) {
        demo.tell(QStringLiteral("Filling in the %1 rows").arg(filler.module), 0, 0);
        filler.fill(connection, demo);
    }
    schema::syncGeneratedKeys(connection);
    demo.tell(QStringLiteral("Saving the demo hospital"), 0, 0);
    // Reached only when every filler and the key sync have returned without throwing.
    transaction.commit();
}

} // namespace hospitaldb
