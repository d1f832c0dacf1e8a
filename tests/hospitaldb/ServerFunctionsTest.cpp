/*
 * Checks that the SQL functions the program relies on (Host_ID, Getdate, Fn_Inv_PDEASQL) answer on
 * a connection as the program expects, whichever engine the test data folder uses. Each test gets
 * a fresh connection to a folder made with its schema, and may change the workstation settings or
 * fix the clock before querying through it. Overrides apply to one connection alone, so a second
 * connection from the same folder still sees the real function. A final pair of tests holds the
 * server's SQL functions and the program's registry to the same set of names.
 */
#include "hospitaldb/HospitalDb.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Registry.h"

#include "support/TestDataFolder.h"

#include <QSysInfo>
#include <gtest/gtest.h>

namespace {

// On the embedded engine the functions run in the program; a server has them as SQL functions
// that read what the workstation tells it.
class ServerFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override { connection = hospital.connect(); }
    // The clock is reset after every test, so a fixed or advanced clock from one test never
    // carries into the next.
    void TearDown() override {
        connection.reset();
        platform::clock::reset();
    }
    QString hostId() {
        return connection->open(QStringLiteral("Select Host_ID() AS HostID"))
            .value(0, 0)
            .toString();
    }

    support::TestDataFolder hospital{support::TestDataFolder::Content::Schema};
    std::shared_ptr<db::Connection> connection;
};

TEST_F(ServerFunctionsTest, HostIdIsTheWorkstationSettingAtMostTenCharacters) {
    platform::settings::SaveSetting(QStringLiteral("Workstation"), QStringLiteral("HostID"),
                                    QStringLiteral("PHARMA-07"));
    EXPECT_EQ(hostId(), QStringLiteral("PHARMA-07"));
    // A setting longer than ten characters is cut, not refused: "PHARMACY-WORKSTATION-3" comes
    // back as its first ten, "PHARMACY-W".
    platform::settings::SaveSetting(QStringLiteral("Workstation"), QStringLiteral("HostID"),
                                    QStringLiteral("PHARMACY-WORKSTATION-3"));
    EXPECT_EQ(hostId(), QStringLiteral("PHARMACY-W"));
}

TEST_F(ServerFunctionsTest, WithoutTheSettingTheMachineNameServes) {
    // Only the first dot-separated label of the host name counts, upper-cased and cut to ten
    // characters: "ward3.local" would give "WARD3".
    const QString expected =
        QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0).toUpper().left(10);
    EXPECT_EQ(hostId(), expected);
    EXPECT_LE(hostId().size(), 10);
}

TEST_F(ServerFunctionsTest, GetdateFollowsTheServerClock) {
    // The fixed time 08:59:30 plus the 90 seconds given with it reads 09:01:00, as the first query
    // expects.
    platform::clock::setFixed(QDateTime(QDate(2025, 3, 14), QTime(8, 59, 30)), 90);
    EXPECT_EQ(
        connection->open(QStringLiteral("Select Getdate() AS ServerDate")).value(0, 0).toString(),
        QStringLiteral("2025-03-14 09:01:00"));
    // An hour on, 09:01:00 becomes 10:01:00; the date part still compares equal to 2025-03-14 as
    // text.
    platform::clock::advance(3600);
    // Usable wherever SQL compares dates.
    EXPECT_EQ(connection
                  ->open(QStringLiteral("Select count(*) AS n WHERE substr(Getdate(), 1, 10) = ?"),
                         {QStringLiteral("2025-03-14")})
                  .value(0, 0)
                  .toInt(),
              1);
    EXPECT_EQ(connection->open(QStringLiteral("Select Getdate() AS Now")).value(0, 0).toString(),
              QStringLiteral("2025-03-14 10:01:00"));
    // Without a fixed clock it is the server's own time.
    platform::clock::reset();
    const QDateTime now = QDateTime::fromString(
        connection->open(QStringLiteral("Select Getdate() AS Now")).value(0, 0).toString(),
        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A two-minute margin allows for the server's clock and the workstation's differing a little.
    EXPECT_LT(std::abs(now.secsTo(QDateTime::currentDateTime())), 120);
}

TEST_F(ServerFunctionsTest, AnOverrideAnswersOnOneConnectionOnly) {
    connection->overrideFunction(QStringLiteral("Host_ID"), QStringLiteral("CASHPC-1"));
    EXPECT_EQ(hostId(), QStringLiteral("CASHPC-1"));
    // An empty QVariant makes this connection's Host_ID answer NULL, not fall back to the setting.
    connection->overrideFunction(QStringLiteral("Host_ID"), QVariant());
    EXPECT_TRUE(
        connection->open(QStringLiteral("Select Host_ID() AS HostID")).value(0, 0).isNull());
    auto other = hospital.connect();
    EXPECT_FALSE(other->open(QStringLiteral("Select Host_ID() AS HostID")).value(0, 0).isNull());
}

// The regulated-items query the function returns runs as it stands, quotes in codes included.
TEST_F(ServerFunctionsTest, RegulatedItemsQueryQuotesTheLocations) {
    const QString sql = connection
                            ->open(QStringLiteral("SELECT Fn_Inv_PDEASQL(?) AS PDEA"),
                                   {QStringLiteral("('20','1''7')")})
                            .value(0, 0)
                            .toString();
    EXPECT_TRUE(sql.contains(QStringLiteral("IN ('20','1''7')"))) << sql.toStdString();
    // The returned text has to be valid SQL as it stands, with the doubled quote inside '1''7'
    // kept.
    EXPECT_EQ(connection->open(sql).recordCount(), 0);
}

} // namespace

// Every function the embedded engine gets from the program, a server has as SQL, with as many
// arguments.
TEST_F(ServerFunctionsTest, AServerHasEveryRegisteredFunction) {
    if (connection->engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "the embedded engine runs the registered functions themselves";
    const auto functions = db::Registry::functions();
    ASSERT_FALSE(functions.isEmpty());
    // pg_proc keeps unquoted names in lower case, so each name is lowered; exactly one match with
    // the same argument count is required.
    for (const auto& f : functions)
        EXPECT_EQ(connection
                      ->open(QStringLiteral("SELECT count(*) FROM pg_proc WHERE proname = ? AND "
                                            "pronargs = ?"),
                             {f.name.toLower(), f.argCount})
                      .value(0, 0)
                      .toInt(),
                  1)
            << f.name.toStdString();
}

TEST(StandIns, EveryProcedureIsRegisteredByOneModuleOnly) {
    hospitaldb::registerStandIns();
    EXPECT_TRUE(db::Registry::namesRegisteredTwiceInPass().isEmpty())
        << db::Registry::namesRegisteredTwiceInPass().join(", ").toStdString();
}
