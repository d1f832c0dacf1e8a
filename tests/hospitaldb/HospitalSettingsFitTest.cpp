// A password is written only with the key of the hospital it goes into: pharmacy-db employee
// refuses a settings file that does not fit the hospital (another hospital's, or one damaged
// since), naming it, and writes nothing. And what a damaged settings file is said to do.

#include "ToolRun.h"

#include "hospitaladmin/DataFolder.h"
#include "hospitaladmin/HospitalCheck.h"
#include "hospitaladmin/SecuritySettings.h"
#include "platform/Cipher.h"
#include "platform/HospitalCipher.h"
#include "platform/db/Connection.h"
#include "support/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

namespace {

using tooltest::runTool;
using tooltest::ToolRun;

class SettingsFit : public ::testing::Test {
protected:
    void SetUp() override {
        // Another hospital, made as the README makes one: its own settings file. A password leads
        // with its seed, which one hospital in 255 shares with another by chance; this hospital's
        // passwords may then decipher with the other's key into what the log-on types, and the
        // file is taken for this hospital's own, damaged. Another is made where the seeds meet.
        const int seed = hospital
                             .query(QStringLiteral("SELECT Password FROM PASSWORD.tbpasswordmain "
                                                   "WHERE Password IS NOT NULL AND Password <> ''"))
                             .value(0, 0)
                             .toString()
                             .left(2)
                             .toInt(nullptr, 16);
        for (int made = 0; otherSettings.isEmpty(); ++made) {
            ASSERT_LT(made, 5) << "every other hospital made had this one's seed " << seed;
            const QString other = dir.filePath(QStringLiteral("other%1").arg(made));
            const ToolRun init = runTool(QStringList{QStringLiteral("init"), other} +
                                         tooltest::firstEmployee(dir.path()));
            ASSERT_EQ(init.exitCode, 0) << init.output.toStdString();
            if (hospitaldb::securitySeed(hospitaldb::settingsFile(other)) != seed)
                otherSettings = hospitaldb::settingsFile(other);
        }
        own = hospitaldb::settingsFile(hospital.path());
        onServer = hospital.engine() == db::Engine::PostgreSQL;
        if (onServer) {
            // The hospital's owner runs it (the test server's superuser stands in).
            QUrl url(support::testServer());
            url.setPath(QUrl(hospital.path()).path());
            location = url.toString();
        } else {
            location = hospital.path();
        }
    }

    // pharmacy-db employee ..., on the hospital, with the settings file `settings` (on a data
    // folder: put in the folder's place for the run), the password on its standard input.
    ToolRun employee(const QStringList& args, const QString& settings) {
        QStringList all = {QStringLiteral("employee")};
        all << args.first();
        if (onServer) {
            all << QStringLiteral("--server") << location << QStringLiteral("--settings")
                << settings;
        } else {
            all << location;
            swapSettings(settings);
        }
        all << args.mid(1) << QStringLiteral("--password-file") << QStringLiteral("-");
        const ToolRun run = runTool(all, "NEWPASS26\n");
        if (!onServer)
            swapSettings(settings);
        return run;
    }
    // A data folder's own file and `settings` change places (again to undo).
    void swapSettings(const QString& settings) {
        if (settings == own)
            return;
        const QString aside = dir.filePath(QStringLiteral("aside.ini"));
        ASSERT_TRUE(QFile::rename(own, aside));
        ASSERT_TRUE(QFile::rename(settings, own));
        ASSERT_TRUE(QFile::rename(aside, settings));
    }
    qint64 employeesWithPassword() {
        return hospital
            .query(QStringLiteral("SELECT count(*) FROM PASSWORD.tbpasswordmain WHERE Password "
                                  "IS NOT NULL"))
            .value(0, 0)
            .toLongLong();
    }
    QString passwordOf(const QString& id) {
        return hospital
            .query(QStringLiteral("SELECT Password FROM PASSWORD.tbpasswordmain WHERE "
                                  "EmployeeID = ? ORDER BY DepartmentID"),
                   {id})
            .value(0, 0)
            .toString();
    }

    support::TestDataFolder hospital;
    QTemporaryDir dir;
    QString otherSettings, own, location;
    bool onServer = false;
};

// Another hospital's settings file is refused, named, by employee add and employee password, and
// nothing is written; the hospital's own is taken.
TEST_F(SettingsFit, AnotherHospitalsSettingsFileIsRefusedAndNamed) {
    const qint64 before = employeesWithPassword();
    const QString password1001 = passwordOf(QStringLiteral("1001"));
    ASSERT_GT(before, 0);
    struct Case {
        const char* what;
        QStringList args;
    };
    const Case cases[] = {
        {"add",
         {QStringLiteral("add"), QStringLiteral("--id"), QStringLiteral("3101"),
          QStringLiteral("--name"), QStringLiteral("SANTOS, ANA B.")}},
        {"password", {QStringLiteral("password"), QStringLiteral("--id"), QStringLiteral("1001")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run = employee(c.args, otherSettings);
        EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("does not fit the hospital")))
            << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("does not belong to this hospital")))
            << run.output.toStdString();
        // The file it was given (a data folder's own place, where it stood for the run).
        EXPECT_TRUE(run.output.contains(QDir::toNativeSeparators(onServer ? otherSettings : own)))
            << "names it: " << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("nothing was changed")))
            << run.output.toStdString();
        EXPECT_EQ(employeesWithPassword(), before);
        EXPECT_EQ(passwordOf(QStringLiteral("1001")), password1001);
    }
    const ToolRun run = employee(cases[0].args, own);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(employeesWithPassword(), before + 1);

    hospitaldb::CheckReport report;
    hospitaldb::checkHospitalSettings(own, &hospital.connection(), report);
    EXPECT_TRUE(report.sound()) << "the own file fits every password still";
}

// A password another file wrote (by an earlier version, which took any file) makes the own file
// fit the others but not that one: it is refused for a new employee, naming who does not fit, and
// taken to write that employee's password anew, which mends it.
TEST_F(SettingsFit, APasswordAnotherFileWroteIsMendedWithTheOwnFile) {
    const platform::HospitalCipher wrong = platform::readHospitalCipher(otherSettings);
    hospital.exec(QStringLiteral("UPDATE PASSWORD.tbpasswordmain SET Password = ? WHERE "
                                 "EmployeeID = ?"),
                  {platform::cipherText(QStringLiteral("E"), wrong.key, QStringLiteral("OTHER26"),
                                        *wrong.seed),
                   QStringLiteral("1001")});
    ToolRun run = employee({QStringLiteral("add"), QStringLiteral("--id"), QStringLiteral("3102"),
                            QStringLiteral("--name"), QStringLiteral("REYES, LUZ C.")},
                           own);
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("employee 1001"))) << run.output.toStdString();

    run =
        employee({QStringLiteral("password"), QStringLiteral("--id"), QStringLiteral("1001")}, own);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    hospitaldb::CheckReport report;
    hospitaldb::checkHospitalSettings(own, &hospital.connection(), report);
    EXPECT_TRUE(report.sound());
}

// A settings file whose key was changed by one letter since pharmacy-db wrote it is damaged, and
// the check says what that does: it is not that nobody can log on (a password too short to reach
// the changed letter still matches).
TEST(SettingsDamage, AChangedKeySaysWhomItKeepsOut) {
    if (support::testEngine() != db::Engine::SQLite)
        GTEST_SKIP() << "a settings file is judged alike for both engines";
    QTemporaryDir dir;
    const QString hospital = dir.filePath(QStringLiteral("h"));
    ASSERT_EQ(
        runTool(QStringList{QStringLiteral("init"), hospital} + tooltest::firstEmployee(dir.path()))
            .exitCode,
        0);
    const QString file = hospitaldb::settingsFile(hospital);
    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray own = ini.readAll();
    ini.close();
    const QString key = hospitaldb::cipherKey(hospital);
    QString changed = key;
    changed[12] = QChar(char16_t(u'A' + (key.at(12).unicode() - u'A' + 1) % 26));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(QByteArray(own).replace(key.toLatin1(), changed.toLatin1()));
    ini.close();

    const ToolRun run = runTool({QStringLiteral("check"), hospital});
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("FAULT   ") + file)) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("long enough to reach that letter")))
        << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral("nobody can log on with it")))
        << run.output.toStdString();
}

} // namespace
