#include "ToolRun.h"

#include "hospitaldb/HospitalDb.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

using tooltest::runTool;
using tooltest::ToolRun;

TEST(PharmacyDbTool, InitMakesADemoHospitalOfTheSizeAsked) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("demo"));
    const ToolRun run = runTool(
        {QStringLiteral("init"), folder, QStringLiteral("--demo"), QStringLiteral("--patients"),
         QStringLiteral("9"), QStringLiteral("--outpatients"), QStringLiteral("4"),
         QStringLiteral("--drugs"), QStringLiteral("25"), QStringLiteral("--requests"),
         QStringLiteral("12"), QStringLiteral("--stockcard"), QStringLiteral("70")});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    auto c = db::Connection::openFolder(folder);
    const auto count = [&](const char* sql) {
        return c->open(QString::fromLatin1(sql)).value(0, 0).toInt();
    };
    EXPECT_EQ(count("SELECT count(*) FROM Patient_Data.tbPatient WHERE DischargeDate IS NULL"), 9);
    // With the README's out-patient and its three request lines, the three visits of its manual
    // out-patient posting and its employee's visit.
    EXPECT_EQ(count("SELECT count(*) FROM Patient_Data.tbOutPatient"), 9);
    EXPECT_EQ(count("SELECT count(*) FROM Inventory.tbInvMaster"), 25);
    EXPECT_EQ(
        count("SELECT count(*) FROM Station.tbnursecommunicationfile WHERE RecordStatus = 'P'"),
        15);
    EXPECT_EQ(count("SELECT count(*) FROM Inventory.tbInvStockCard"), 70);
    EXPECT_FALSE(run.output.contains(QStringLiteral("PHARMA\n"))); // no password printed
    // Not on a terminal: the progress in plain lines.
    EXPECT_TRUE(run.output.contains(QStringLiteral("\nWriting the stock card: 100% (70 of 70)\n")))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("\nSaving the demo hospital...\n")));
    EXPECT_FALSE(run.output.contains(QLatin1Char('\r')));
}

TEST(PharmacyDbTool, InitWithoutDemoMakesAnEmptyHospital) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("empty"));
    ASSERT_EQ(
        runTool(QStringList{QStringLiteral("init"), folder} + tooltest::firstEmployee(dir.path()))
            .exitCode,
        0);
    auto c = db::Connection::openFolder(folder);
    EXPECT_EQ(
        c->open(QStringLiteral("SELECT count(*) FROM Inventory.tbInvMaster")).value(0, 0).toInt(),
        0);
    EXPECT_EQ(hospitaldb::cipherKey(folder).size(), 13);
}

TEST(PharmacyDbTool, BadInputIsRefusedWithAMessageAndNothingMade) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("hospital"));
    struct Case {
        QStringList args;
        const char* says;
    };
    const Case cases[] = {
        {{}, "Usage"},
        {{QStringLiteral("create"), folder}, "unknown command"},
        {{QStringLiteral("init")}, "needs the data folder"},
        {{QStringLiteral("init"), folder, QStringLiteral("--fast")}, "unknown option"},
        {{QStringLiteral("init"), folder, QStringLiteral("--patients"), QStringLiteral("many")},
         "whole number"},
        {{QStringLiteral("init"), folder, QStringLiteral("--stockcard")}, "whole number"},
        {{QStringLiteral("init"), folder, QStringLiteral("--requests"), QStringLiteral("-5")},
         "whole number"},
        {{QStringLiteral("init"), folder, QStringLiteral("--drugs"), QStringLiteral("0")},
         "at least one drug"},
        {{QStringLiteral("init"), folder, QStringLiteral("--group")}, "needs the name of a group"},
        {QStringList{QStringLiteral("init"), folder, QStringLiteral("--group"),
                     QStringLiteral("no-such-pharmacy-group")} +
             tooltest::firstEmployee(dir.path()),
         "There is no group"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(c.args);
        EXPECT_NE(run.exitCode, 0) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.says))) << run.output.toStdString();
        EXPECT_FALSE(QDir(folder).exists()) << c.args.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(PharmacyDbTool, AFolderThatHoldsAHospitalIsRefused) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("hospital"));
    ASSERT_EQ(
        runTool(QStringList{QStringLiteral("init"), folder} + tooltest::firstEmployee(dir.path()))
            .exitCode,
        0);
    const QString key = hospitaldb::cipherKey(folder);
    const ToolRun again = runTool({QStringLiteral("init"), folder, QStringLiteral("--demo")});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.output.contains(QStringLiteral("already holds a hospital database")))
        << again.output.toStdString();
    EXPECT_EQ(hospitaldb::cipherKey(folder), key);
}

} // namespace
