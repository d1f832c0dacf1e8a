#pragma once

// The large hospital the posting benches run on, made once per run.

#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/demo/DemoHospital.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "suite/Component.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace benchsupport {

// Makes the demo hospital in `folder` with a stock card of PHARMACY_BENCH_LINES lines (a million
// when unset); `addData` adds the bench's own rows while the hospital is being filled.
inline void makeHospital(const QString& folder,
                         const std::function<void(db::Connection&)>& addData = {}) {
    hospitaldb::registerStandIns();
    hospitaldb::initDataFolder(folder);
    hospitaldb::DemoSize size;
    bool ok = false;
    const qint64 lines = qEnvironmentVariable("PHARMACY_BENCH_LINES").toLongLong(&ok);
    size.stockCardLines = ok && lines > 0 ? lines : 1'000'000;
    QElapsedTimer timer;
    timer.start();
    auto filling = db::Connection::openFolder(folder);
    hospitaldb::fillDemo(*filling, size);
    if (addData)
        addData(*filling);
    std::fprintf(stderr, "demo hospital with %lld stock-card lines made in %.1f s\n",
                 static_cast<long long>(size.stockCardLines), timer.elapsed() / 1000.0);
}

// Points the program at the hospital: its user settings in the scratch folder, its data folder,
// and the suite's components ready to be created.
inline void useHospital(const QTemporaryDir& scratch, const QString& folder) {
    platform::settings::setFilePath(scratch.filePath(QStringLiteral("user.ini")));
    qputenv("PHARMACY_DATA", folder.toLocal8Bit());
    suite::registerComponents();
}

} // namespace benchsupport
