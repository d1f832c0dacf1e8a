#include "ToolRun.h"

#include "hospitaladmin/DataFolder.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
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

// A value refused (a password, a number, a count) is told alone, where the terminal shows it; a
// command line that is wrong is told with the usage.
TEST(PharmacyDbTool, AValueRefusedIsToldWithoutTheUsage) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("hospital"));
    const QString longPassword =
        tooltest::writeFile(dir.path(), QStringLiteral("long"), "Sixteen-chars-16\n");
    struct Case {
        QStringList args;
        const char* says; // the whole of what it writes, or nullptr: the usage follows
    };
    const Case cases[] = {
        {{QStringLiteral("init"), folder, QStringLiteral("--employee"), QStringLiteral("2001"),
          QStringLiteral("--name"), QStringLiteral("GARCIA, ROSARIO T."),
          QStringLiteral("--password-file"), longPassword},
         "pharmacy-db: The password is longer than the log-on takes (15 characters).\n"},
        {{QStringLiteral("employee"), QStringLiteral("add"), folder, QStringLiteral("--id"),
          QStringLiteral("2001-2002-2003-2004"), QStringLiteral("--name"), QStringLiteral("A, B")},
         "pharmacy-db: The employee number 2001-2002-2003-2004 is longer than the log-on takes (15 "
         "characters).\n"},
        {{QStringLiteral("init"), folder, QStringLiteral("--patients"), QStringLiteral("many")},
         "pharmacy-db: --patients needs a whole number from 0 to 1000000.\n"},
        {{QStringLiteral("init"), folder, QStringLiteral("--patients")}, nullptr},
        {{QStringLiteral("init"), folder, QStringLiteral("--fast")}, nullptr},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(c.args);
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(run.exitCode, 2) << run.output.toStdString();
        if (c.says)
            EXPECT_EQ(run.output, QString::fromUtf8(c.says));
        else
            EXPECT_TRUE(run.output.contains(QStringLiteral("\n\nUsage: pharmacy-db init DIR")))
                << run.output.toStdString();
        EXPECT_FALSE(QDir(folder).exists());
    }
}

// An option is taken as users type it, "--option=value" as "--option value"; an option that takes
// no value is refused so. Whatever is refused or fails, a password never shows: not of an address
// given with "=", not a piece of one that holds an "@", and the tool's own words stay whole.
TEST(PharmacyDbTool, OptionsWithAnEqualsSignAreTakenAndNoPasswordShows) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("hospital"));
    const QString closed = QStringLiteral("postgresql://u:S3cretPw@127.0.0.1:1/hospital");
    const QString atInQuery =
        QStringLiteral("postgresql://127.0.0.1:1/hospital?password=Xy@12#Zw,9q");
    const QString password =
        tooltest::writeFile(dir.path(), QStringLiteral("password"), "Aide-5001\n");
    struct Case {
        QStringList args;
        int exitCode;
        QStringList says;
    };
    const Case cases[] = {
        {{QStringLiteral("check"), QStringLiteral("--server=") + closed},
         1,
         {QStringLiteral("Checking the hospital in postgresql://u:****@127.0.0.1:1/hospital\n"),
          QStringLiteral("Cannot connect to the hospital's database server")}},
        {{QStringLiteral("check"), QStringLiteral("--server"), atInQuery},
         1,
         {QStringLiteral("Checking the hospital in "
                         "postgresql://127.0.0.1:1/hospital?password=****\n"),
          QStringLiteral("Cannot connect to the hospital's database server")}},
        {{QStringLiteral("check"),
          QStringLiteral(
              "postgresql://db.example:5432/hospital?sslmode=require&password=Xy@12#Zw,9q")},
         2,
         {QStringLiteral("pharmacy-db: postgresql://db.example:5432/hospital?sslmode=require&"
                         "password=**** is a server's address, not a data folder")}},
        {{QStringLiteral("employee"), QStringLiteral("add"), QStringLiteral("--server=") + closed,
          QStringLiteral("--id=5001"), QStringLiteral("--name=LIM, J."),
          QStringLiteral("--password-file=") + password},
         1,
         {QStringLiteral("Cannot connect to the hospital's database server")}},
        {{QStringLiteral("backup"), QStringLiteral("--server=") + closed,
          dir.filePath(QStringLiteral("dump"))},
         1,
         {QStringLiteral("postgresql://u:****@127.0.0.1:1/hospital")}},
        // Addresses the driver reads otherwise than written: refused, never handed to it nor to
        // pg_dump (which would look up a piece of the password as a host's name).
        {{QStringLiteral("check"), QStringLiteral("--server"),
          QStringLiteral("POSTGRESQL://owner:S3cretPw@db.example/hospital")},
         1,
         {QStringLiteral("POSTGRESQL://owner:****@db.example/hospital cannot be used: it must "
                         "begin with postgresql://, in small letters")}},
        {{QStringLiteral("check"), QStringLiteral("--server"),
          QStringLiteral("Postgres://u:S3cretPw@127.0.0.1:1/hospital")},
         1,
         {QStringLiteral("must begin with postgresql://, in small letters")}},
        {{QStringLiteral("check"), QStringLiteral("--server"),
          QStringLiteral("postgresql://db.example:5432?sslmode=require&password=Xy@12#Zw,9q")},
         1,
         {QStringLiteral("postgresql://db.example:**** cannot be used: the driver reads its ?")}},
        {{QStringLiteral("check"), QStringLiteral("--server"),
          QStringLiteral("postgresql://127.0.0.1?user=u&password=s3cr@tpass")},
         1,
         {QStringLiteral("postgresql://127.0.0.1?user=u&password=**** cannot be used")}},
        {{QStringLiteral("backup"), QStringLiteral("--server"),
          QStringLiteral("postgresql://db.example:5432?sslmode=require&password=Xy@12#Zw,9q"),
          dir.filePath(QStringLiteral("dump"))},
         1,
         {QStringLiteral("cannot be used: the driver reads its ?")}},
        // A mark that shows nothing inside an address: known as one all the same, shown with the
        // mark's code, refused, and its password masked.
        {{QStringLiteral("check"),
          QStringLiteral("postgresql:\u200B//owner:S3cretPw@db.example/hospital")},
         2,
         {QStringLiteral("pharmacy-db: postgresql:<U+200B>//owner:****@db.example/hospital is a "
                         "server's address, not a data folder")}},
        {{QStringLiteral("check"), QStringLiteral("--server"),
          QStringLiteral(
              "postgresql://owner@db.example/hospital?sslmode=require&\u200Bpassword=S3cretPw")},
         1,
         {QStringLiteral("Checking the hospital in postgresql://owner@db.example/"
                         "hospital?sslmode=require&<U+200B>password=****\n"),
          QStringLiteral("cannot be used: it holds a character that shows nothing (U+200B)")}},
        {{QStringLiteral("init"), folder, QStringLiteral("--fast=") + closed},
         2,
         {QStringLiteral("unknown option \"--fast\".")}},
        {{QStringLiteral("init"), folder, QStringLiteral("--demo=") + closed},
         2,
         {QStringLiteral("--demo takes no value.")}},
        {{QStringLiteral("check"), QStringLiteral("--server=")},
         2,
         {QStringLiteral("--server needs a value.")}},
        {QStringList{QStringLiteral("init"), folder,
                     QStringLiteral("--group=no-such-pharmacy-group")} +
             tooltest::firstEmployee(dir.path()),
         1,
         {QStringLiteral("There is no group")}},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(c.args);
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output.toStdString();
        for (const QString& said : c.says)
            EXPECT_TRUE(run.output.contains(said)) << run.output.toStdString();
        for (const char* secret :
             {"S3cretPw", "Xy@", "12#Zw", ",9q", "s3cr", "tpass", "Cannot connect to the ****"})
            EXPECT_FALSE(run.output.contains(QLatin1String(secret))) << run.output.toStdString();
        // The driver's tab before its second line reads as blanks, not as its escape.
        EXPECT_FALSE(run.output.contains(QLatin1String("\\x09"))) << run.output.toStdString();
        EXPECT_FALSE(QDir(folder).exists());
    }
}

// What the tool quotes of its command line is written with its control characters escaped: an
// escape sequence typed as a command or in a folder's name reaches the terminal as text.
TEST(PharmacyDbTool, ControlCharactersOfTheCommandLineAreWrittenEscaped) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("ward\x1b]0;owned\x07\x1b[2J"));
    struct Case {
        QStringList args;
        QString says;
    };
    const Case cases[] = {
        {{QStringLiteral("chec\x1b[2Jk")}, QStringLiteral("unknown command \"chec\\x1b[2Jk\".")},
        {{QStringLiteral("check"), folder},
         QStringLiteral("ward\\x1b]0;owned\\x07\\x1b[2J does not hold a hospital")},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(c.args);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.output.contains(c.says)) << run.output.toStdString();
        for (const char control : {'\x1b', '\x07'})
            EXPECT_FALSE(run.output.contains(QLatin1Char(control))) << run.output.toStdString();
    }
}

} // namespace
