// What the program's own install leaves on a database of the test server that nothing else has
// touched: no role but the owner may make temporary tables there, whichever way the hospital was
// made and after the workstations' grant. (The other test hospitals are copies of a template,
// which the test support closes itself: a test on them would check the support.)

#include "hospitaladmin/DataFolder.h"
#include "hospitaladmin/ServerGrant.h"
#include "hospitaladmin/ServerInstall.h"
#include "hospitaldb/HospitalDb.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "support/TestDataFolder.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using support::TestDataFolder;

// Who besides the database's owner may create temporary objects in it ("PUBLIC" for everyone),
// read from the database's own access list (the server's default one where it has none).
std::string temporaryRights(db::Connection& owner) {
    return owner
        .open("SELECT coalesce(string_agg(CASE a.grantee WHEN 0 THEN 'PUBLIC' "
              "ELSE a.grantee::regrole::text END, ', ' ORDER BY 1), '') AS Holders "
              "FROM pg_database d, aclexplode(coalesce(d.datacl, acldefault('d', d.datdba))) a "
              "WHERE d.datname = current_database() AND a.privilege_type = 'TEMPORARY' "
              "AND a.grantee <> d.datdba")
        .value(0, 0)
        .toString()
        .toStdString();
}

class InstallRights : public ::testing::Test {
protected:
    void SetUp() override {
        if (support::testEngine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "the rights of a server database: needs the test server "
                            "(PHARMACY_TEST_SERVER)";
        hospitaldb::registerStandIns();
        // An empty database as the server makes it: everyone may make temporary tables there.
        hospital = std::make_unique<TestDataFolder>(TestDataFolder::Content::Bare);
        ASSERT_EQ(temporaryRights(hospital->connection()), "PUBLIC");
    }

    QTemporaryDir scratch;
    std::unique_ptr<TestDataFolder> hospital;
};

TEST_F(InstallRights, AnEmptyHospitalLeavesNoOneATemporaryRight) {
    hospitaldb::initServer(hospital->path(), scratch.filePath("hospital.ini"));
    EXPECT_EQ(temporaryRights(hospital->connection()), "");
}

// A data folder's hospital copied to the server; then the workstations' group granted its rights
// gets none either.
TEST_F(InstallRights, ACopiedHospitalLeavesNoOneATemporaryRightNorDoesTheGrant) {
    const QString folder = scratch.filePath("folder");
    hospitaldb::initDataFolder(folder);
    hospitaldb::copyToServer(folder, hospital->path(), scratch.filePath("hospital.ini"));
    EXPECT_EQ(temporaryRights(hospital->connection()), "");

    const QString group =
        QStringLiteral("pharmacy_tempgroup_%1").arg(QCoreApplication::applicationPid());
    const auto dropped = qScopeGuard([&] {
        try {
            hospital->connection().executeScript(
                QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(group));
        } catch (const platform::AppError& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
    });
    hospitaldb::grantWorkstations(hospital->path(), group);
    EXPECT_EQ(temporaryRights(hospital->connection()), "");
}

} // namespace
