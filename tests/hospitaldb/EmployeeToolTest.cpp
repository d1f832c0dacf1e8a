// A hospital's employees as its owner keeps them with pharmacy-db: the first one, made with a new
// hospital, and those added, given a new password or kept from logging on later, on a data
// folder and on a server. Each is judged by the program's own log-on. A password never comes from
// the command line.

#include "ToolRun.h"

#include "hospitaladmin/DataFolder.h"
#include "hospitaladmin/SecuritySettings.h"
#include "hospitaldb/HospitalDb.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "suite/SessionComponent.h"
#include "support/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <optional>

namespace {

using tooltest::runTool;
using tooltest::ToolRun;
using tooltest::writeFile;

// Whether the program's log-on lets the employee in with what he types (the log-on's boxes type
// capitals), on the hospital PHARMACY_DATA or the settings name.
bool logsOn(const QString& employee, const QString& typed) {
    hospitaldb::registerStandIns();
    suite::SessionComponent session(QStringLiteral("SessionComponent"));
    session.PasswordDeptCode = QStringLiteral("15");
    QString message;
    return session.logOn(employee, typed.toUpper(), message);
}

// The hospital as its owner names it to the tool: a data folder, or on a server the database
// with the settings file that holds the key (`settings`: the hospital's own unless given).
QStringList asOwner(const support::TestDataFolder& folder, const QString& settings = {}) {
    if (support::testEngine() != db::Engine::PostgreSQL)
        return {folder.path()};
    return {QStringLiteral("--server"),
            support::urlAs(
                folder.path(),
                QUrlQuery(QUrl(support::testServer())).queryItemValue(QStringLiteral("user"))),
            QStringLiteral("--settings"),
            settings.isEmpty() ? hospitaldb::settingsFile(folder.path()) : settings};
}

// A new hospital's first employee, a supervisor, from the options and a password file; without
// him, and no terminal to ask on, nothing is made. In a new data folder, or on a database of the
// test server that holds no hospital yet, its settings file (the key) where the log-on reads it.
TEST(PharmacyDbEmployees, InitMakesTheFirstEmployeeWhoLogsOn) {
    QTemporaryDir dir;
    const QString secret = writeFile(dir.path(), QStringLiteral("secret"), "Rosario-26\n");
    // The log-on finds the hospital in the environment, no user's settings naming another.
    const QString settings = platform::settings::filePath();
    platform::settings::setFilePath(dir.filePath(QStringLiteral("user.ini")));
    const auto restore = qScopeGuard([&] { platform::settings::setFilePath(settings); });
    std::optional<support::TestDataFolder> server;
    QString folder = dir.filePath(QStringLiteral("hospital"));
    QStringList hospital{folder};
    if (support::testEngine() == db::Engine::PostgreSQL) {
        server.emplace(support::TestDataFolder::Content::Bare);
        folder = server->path();
        hospital = {QStringLiteral("--server"), folder, QStringLiteral("--settings"),
                    hospitaldb::settingsFile(folder)};
    }
    const auto nothingMade = [&] {
        if (!server)
            return !QFileInfo::exists(folder);
        return !QFileInfo::exists(hospitaldb::settingsFile(folder)) &&
               server->query("SELECT count(*) AS n FROM information_schema.tables "
                             "WHERE table_schema NOT IN ('pg_catalog', 'information_schema')")
                       .field("n")
                       .toInt() == 0;
    };

    struct Refused {
        QStringList args;
        const char* says;
    };
    for (const Refused& r :
         {Refused{{}, "first employee"},
          Refused{{QStringLiteral("--employee"), QStringLiteral("2001")}, "first employee"},
          Refused{{QStringLiteral("--employee"), QStringLiteral("2001"), QStringLiteral("--name"),
                   QStringLiteral("GARCIA, ROSARIO T.")},
                  "--password-file"},
          Refused{{QStringLiteral("--employee"), QStringLiteral("2001"), QStringLiteral("--name"),
                   QStringLiteral("GARCIA, ROSARIO T."), QStringLiteral("--password-file"),
                   writeFile(dir.path(), QStringLiteral("long"), "a-password-far-too-long\n")},
                  "longer than the log-on takes"},
          Refused{{QStringLiteral("--employee"), QStringLiteral("2001"), QStringLiteral("--name"),
                   QStringLiteral("GARCIA, ROSARIO T."), QStringLiteral("--password"),
                   QStringLiteral("Rosario-26")},
                  "unknown option"},
          Refused{{QStringLiteral("--demo"), QStringLiteral("--employee"), QStringLiteral("2001")},
                  "without --demo"}}) {
        const ToolRun run = runTool(QStringList{QStringLiteral("init")} + hospital + r.args);
        EXPECT_EQ(run.exitCode, 2) << r.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(r.says))) << run.output.toStdString();
        EXPECT_TRUE(nothingMade()) << r.args.join(QLatin1Char(' ')).toStdString();
    }

    const ToolRun made =
        runTool(QStringList{QStringLiteral("init")} + hospital +
                QStringList{QStringLiteral("--employee"), QStringLiteral("2001"),
                            QStringLiteral("--name"), QStringLiteral("GARCIA, ROSARIO T."),
                            QStringLiteral("--password-file"), secret});
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
    // The password in any letter case (the employee's name holds "Rosario", the test database's
    // name the digits of whatever process made it).
    EXPECT_FALSE(made.output.contains(QStringLiteral("Rosario-26"), Qt::CaseInsensitive))
        << "no password shown: " << made.output.toStdString();
    qputenv("PHARMACY_DATA", folder.toLocal8Bit());
    EXPECT_TRUE(logsOn(QStringLiteral("2001"), QStringLiteral("rosario-26")));
    EXPECT_FALSE(logsOn(QStringLiteral("2001"), QStringLiteral("ROSARIO-27")));
    auto c = db::Connection::openLocation(folder);
    const db::Recordset row = c->open(
        QStringLiteral("SELECT DepartmentID, Name, Initials, Rights, Right_Code1, Right_Code2 "
                       "FROM PASSWORD.tbpasswordmain"));
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text("DepartmentID"), QStringLiteral("15"));
    EXPECT_EQ(row.text("Name"), QStringLiteral("GARCIA, ROSARIO T."));
    EXPECT_EQ(row.text("Initials"), QStringLiteral("RTG"));
    EXPECT_EQ(row.text("Rights"), QStringLiteral("S"));
    EXPECT_EQ(row.text("Right_Code1"), QStringLiteral("A")); // a supervisor
    EXPECT_EQ(row.text("Right_Code2"), QStringLiteral("S"));
    qunsetenv("PHARMACY_DATA");
}

// The owner's later work, on either engine: an employee added (his password read from the
// standard input) logs on; a new password replaces the old; one kept from logging on no longer
// does, and his row stays for what he posted. What cannot be done changes nothing and says so.
TEST(PharmacyDbEmployees, AddedChangedAndDisabledEmployeesAreWhatTheLogOnFinds) {
    support::TestDataFolder folder;
    QTemporaryDir dir;
    const QStringList hospital = asOwner(folder);
    const auto employee = [&](const char* action, QStringList args, const QByteArray& input = {}) {
        return runTool(QStringList{QStringLiteral("employee"), QString::fromLatin1(action)} +
                           hospital + args,
                       input);
    };
    const QString first = writeFile(dir.path(), QStringLiteral("first"), "Aide-5001\n");
    const QString second = writeFile(dir.path(), QStringLiteral("second"), "Aide-5002\n");

    ToolRun run =
        employee("add",
                 {QStringLiteral("--id"), QStringLiteral("5001"), QStringLiteral("--name"),
                  QStringLiteral("LIM, JOSEPHINE A."), QStringLiteral("--income-summary"),
                  QStringLiteral("--password-file"), QStringLiteral("-")},
                 "Aide-5001\n");
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(logsOn(QStringLiteral("5001"), QStringLiteral("aide-5001")));
    const db::Recordset added = folder.query(
        "SELECT Rights, Right_Code1 FROM PASSWORD.tbpasswordmain WHERE EmployeeID = '5001'");
    EXPECT_EQ(added.text("Rights"), QStringLiteral("S"));
    EXPECT_EQ(added.text("Right_Code1"), QString());

    run = employee("password", {QStringLiteral("--id"), QStringLiteral("5001"),
                                QStringLiteral("--password-file"), second});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_FALSE(logsOn(QStringLiteral("5001"), QStringLiteral("aide-5001")));
    EXPECT_TRUE(logsOn(QStringLiteral("5001"), QStringLiteral("aide-5002")));

    run = employee("disable", {QStringLiteral("--id"), QStringLiteral("5001")});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_FALSE(logsOn(QStringLiteral("5001"), QStringLiteral("aide-5002")));
    EXPECT_EQ(folder
                  .query("SELECT count(*) AS n FROM PASSWORD.tbpasswordmain "
                         "WHERE EmployeeID = '5001'")
                  .field("n")
                  .toInt(),
              1);

    struct Refused {
        const char* action;
        QStringList args;
        int exitCode;
        const char* says;
    };
    for (const Refused& r : {
             Refused{"add",
                     {QStringLiteral("--id"), QStringLiteral("5001"), QStringLiteral("--name"),
                      QStringLiteral("LIM, J."), QStringLiteral("--password-file"), first},
                     1,
                     "already"},
             Refused{"password",
                     {QStringLiteral("--id"), QStringLiteral("5999"),
                      QStringLiteral("--password-file"), first},
                     1,
                     "There is no employee 5999"},
             Refused{"add",
                     {QStringLiteral("--id"), QStringLiteral("5002"), QStringLiteral("--name"),
                      QStringLiteral("ONG, B."), QStringLiteral("--password"),
                      QStringLiteral("Aide-5002")},
                     2,
                     "unknown option"},
             Refused{"add",
                     {QStringLiteral("--id"), QStringLiteral("5002"), QStringLiteral("--name"),
                      QStringLiteral("ONG, B.")},
                     2,
                     "--password-file"},
             Refused{"remove", {}, 2, "add, password or disable"},
         }) {
        run = employee(r.action, r.args);
        EXPECT_EQ(run.exitCode, r.exitCode) << r.action << ": " << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(r.says))) << run.output.toStdString();
    }
    EXPECT_FALSE(logsOn(QStringLiteral("5001"), QStringLiteral("aide-5001")));
    EXPECT_EQ(folder
                  .query("SELECT count(*) AS n FROM PASSWORD.tbpasswordmain "
                         "WHERE EmployeeID = '5002'")
                  .field("n")
                  .toInt(),
              0);

    // A hospital.ini that is damaged enciphers nothing: refused, and nothing changed.
    QFile ini(hospitaldb::settingsFile(folder.path()));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Security]\nCipherKey=\n");
    ini.close();
    run = employee("add", {QStringLiteral("--id"), QStringLiteral("5002"), QStringLiteral("--name"),
                           QStringLiteral("ONG, B."), QStringLiteral("--password-file"), first});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains(QStringLiteral("cannot be used"))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("Nothing was changed")))
        << run.output.toStdString();
}

// A new password for the one employee who has any: his rows are the only ones to judge the
// settings file by, so another hospital's file is refused and nothing is written; the
// hospital's own is taken.
TEST(PharmacyDbEmployees, TheOnlyPasswordsReplacedStillJudgeTheSettingsFile) {
    support::TestDataFolder folder;
    folder.exec("UPDATE PASSWORD.tbpasswordmain SET Password = NULL WHERE EmployeeID <> '1001'");
    const auto passwordsKept = [&] {
        QStringList passwords;
        const db::Recordset rows = folder.query(
            "SELECT Password FROM PASSWORD.tbpasswordmain WHERE Password IS NOT NULL ORDER BY "
            "EmployeeID, DepartmentID");
        for (int r = 0; r < rows.recordCount(); ++r)
            passwords << rows.value(r, 0).toString();
        return passwords;
    };
    const QStringList before = passwordsKept();
    ASSERT_FALSE(before.isEmpty());
    ASSERT_EQ(folder
                  .query("SELECT count(*) FROM PASSWORD.tbpasswordmain WHERE Password IS NOT "
                         "NULL AND EmployeeID <> '1001'")
                  .value(0, 0)
                  .toInt(),
              0);

    // Another hospital's settings file: a key and seed of their own.
    QTemporaryDir dir;
    const QString own = hospitaldb::settingsFile(folder.path());
    const QString other = dir.filePath(QStringLiteral("hospital.ini"));
    const QString key = QStringLiteral("KQXJRMWBTEPZH");
    ASSERT_NE(hospitaldb::cipherKey(folder.path()), key);
    hospitaldb::writeSecurity(other, key, 75);
    const QString secret = writeFile(dir.path(), QStringLiteral("secret"), "Newpass-26\n");
    const auto newPassword = [&](const QString& settings) {
        const bool swapped = support::testEngine() != db::Engine::PostgreSQL && settings != own;
        const auto swap = [&] {
            const QString aside = dir.filePath(QStringLiteral("aside.ini"));
            EXPECT_TRUE(QFile::rename(own, aside) && QFile::rename(settings, own) &&
                        QFile::rename(aside, settings));
        };
        if (swapped)
            swap();
        const ToolRun run =
            runTool(QStringList{QStringLiteral("employee"), QStringLiteral("password")} +
                    asOwner(folder, settings) +
                    QStringList{QStringLiteral("--id"), QStringLiteral("1001"),
                                QStringLiteral("--password-file"), secret});
        if (swapped)
            swap();
        return run;
    };

    ToolRun run = newPassword(other);
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("does not fit the hospital")))
        << run.output.toStdString();
    EXPECT_EQ(passwordsKept(), before);

    run = newPassword(own);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_NE(passwordsKept(), before);
    EXPECT_TRUE(logsOn(QStringLiteral("1001"), QStringLiteral("newpass-26")));
}

} // namespace
