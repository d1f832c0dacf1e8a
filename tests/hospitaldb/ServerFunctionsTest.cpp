#include "hospitaldb/HospitalDb.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Registry.h"

#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ServerFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSettings = platform::settings::filePath();
        platform::settings::setFilePath(dir.filePath(QStringLiteral("s.ini")));
        hospitaldb::registerStandIns();
        hospitaldb::initDataFolder(dir.filePath(QStringLiteral("hospital")));
        connection = db::Connection::openFolder(dir.filePath(QStringLiteral("hospital")));
    }
    void TearDown() override {
        connection.reset();
        platform::clock::reset();
        platform::settings::setFilePath(previousSettings);
    }
    QString hostId() {
        return connection->open(QStringLiteral("Select Host_ID() [HostID]")).value(0, 0).toString();
    }

    QTemporaryDir dir;
    QString previousSettings;
    std::shared_ptr<db::Connection> connection;
};

TEST_F(ServerFunctionsTest, HostIdIsTheWorkstationSettingAtMostTenCharacters) {
    platform::settings::SaveSetting(QStringLiteral("Workstation"), QStringLiteral("HostID"),
                                    QStringLiteral("PHARMA-07"));
    EXPECT_EQ(hostId(), QStringLiteral("PHARMA-07"));
    platform::settings::SaveSetting(QStringLiteral("Workstation"), QStringLiteral("HostID"),
                                    QStringLiteral("PHARMACY-WORKSTATION-3"));
    EXPECT_EQ(hostId(), QStringLiteral("PHARMACY-W"));
}

TEST_F(ServerFunctionsTest, WithoutTheSettingTheMachineNameServes) {
    const QString expected =
        QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0).toUpper().left(10);
    EXPECT_EQ(hostId(), expected);
    EXPECT_LE(hostId().size(), 10);
}

TEST_F(ServerFunctionsTest, GetdateFollowsTheServerClock) {
    platform::clock::setFixed(QDateTime(QDate(2025, 3, 14), QTime(8, 59, 30)), 90);
    EXPECT_EQ(
        connection->open(QStringLiteral("Select Getdate() [ServerDate]")).value(0, 0).toString(),
        QStringLiteral("2025-03-14 09:01:00"));
    platform::clock::advance(3600);
    // Usable wherever SQL compares dates.
    EXPECT_EQ(
        connection
            ->open(QStringLiteral("Select date(Getdate()) = ?"), {QStringLiteral("2025-03-14")})
            .value(0, 0)
            .toInt(),
        1);
    EXPECT_EQ(connection->open(QStringLiteral("Select Getdate()")).value(0, 0).toString(),
              QStringLiteral("2025-03-14 10:01:00"));
}

} // namespace

TEST(StandIns, EveryProcedureIsRegisteredByOneModuleOnly) {
    hospitaldb::registerStandIns();
    EXPECT_TRUE(db::Registry::namesRegisteredTwiceInPass().isEmpty())
        << db::Registry::namesRegisteredTwiceInPass().join(", ").toStdString();
}
