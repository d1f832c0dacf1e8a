#pragma once

#include "platform/db/Connection.h"
#include "suite/Components.h"
#include "support/PharmacyTest.h"
#include "support/TestDataFolder.h"

#include <memory>

namespace suitetest {

// A data folder of the test's own, with a small known ward beside the demo hospital: station
// "TW" (rooms TW-1, TW-2), doctor 901, account T0001, patients 3100001 (DELA CRUZ), 3100002
// (O'BRIEN, billed, senior, prescription mark, discharge notice) and 3100003 (ZUBIRI, discharged),
// out-patient 91001A, generic 9001 TESTAMOL with items 99001 (barcode, at "20"), 99002
// (inactive), 99003 (central supply room only) and 99004 (no generic, no barcode).
class DataComponentTest : public support::PharmacyTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A component created by its registered name and connected to the folder.
    template <typename T> std::unique_ptr<T> connected(const QString& name) {
        auto component = suite::createComponentAs<T>(name);
        if (!component) {
            ADD_FAILURE() << "cannot create " << name.toStdString();
            return component;
        }
        EXPECT_TRUE(component->InitConnection(folder->connection().connectionString()));
        return component;
    }

    // One request line; returns its request number.
    qint64 addRequest(const QString& patient, const QString& station, const QString& item,
                      const QString& requested, const QString& kind = QStringLiteral("I"),
                      const QString& status = QStringLiteral("P"), bool generic = false);
    // Takes the demo's requests away, so that only the test's own are pending.
    void clearRequests();

    std::unique_ptr<support::TestDataFolder> folder;
};

} // namespace suitetest
