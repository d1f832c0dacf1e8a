// A hospital on a database server, made by pharmacy-db: empty, with the demo, or copied from a
// data folder. Needs the test server (PHARMACY_TEST_SERVER).

#include "hospitaladmin/DataFolder.h"
#include "hospitaladmin/ServerInstall.h"
#include "hospitaladmin/demo/DemoHospital.h"
#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/Schema.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "support/TestDataFolder.h"
#include "support/Waits.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ServerInstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here stops the test body from running, so `server` stays null only in runs that
        // never use it.
        if (support::testEngine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "needs the test server (PHARMACY_TEST_SERVER)";
        hospitaldb::registerStandIns();
        // A bare folder holds no hospital yet: the tests later find no inventory tables in it
        // until init or copy fills it.
        server = std::make_unique<support::TestDataFolder>(support::TestDataFolder::Content::Bare);
    }

    struct Run {
        int exitCode;
        QString output;
    };
    // Runs the pharmacy-db tool and waits for it to end; the first argument, or an empty string if
    // none, names the command in the wait's message.
    Run tool(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(PHARMACY_DB_TOOL), args);
        support::waitForEnd(p, QStringLiteral("pharmacy-db %1 to end").arg(args.value(0)));
        // A crash or kill gives -1, which never matches an expected 0 or 1; stdout comes first,
        // then stderr, so a test can search either.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError())};
    }
    // The table name is pasted into the SQL unquoted, so it must be a name the tests choose
    // themselves.
    int count(db::Connection& c, const QString& table) {
        return c.open(QStringLiteral("SELECT count(*) FROM %1").arg(table)).value(0, 0).toInt();
    }
    // Whether the server's planner has statistics of the stock card's columns (ANALYZE ran).
    bool stockCardAnalyzed(db::Connection& c) {
        // pg_stats holds schema and table names folded to lower case, hence "inventory" and
        // "tbinvstockcard" for the mixed-case Inventory.tbInvStockCard.
        return c.open("SELECT count(*) FROM pg_stats WHERE schemaname = ? AND tablename = ?",
                      {"inventory", "tbinvstockcard"})
                   .value(0, 0)
                   .toInt() > 0;
    }

    // Removed with the fixture, taking the settings files the tests write into it.
    QTemporaryDir scratch;
    std::unique_ptr<support::TestDataFolder> server;
};

TEST_F(ServerInstallTest, InitMakesTheHospitalAndAKeyOnlyItsOwnerReads) {
    const QString settings = scratch.filePath(QStringLiteral("keys/hospital.ini"));
    // The sizes are checked below: 30 stock card rows and 20 drugs; the patient count is not read
    // back.
    const Run run = tool({"init", "--server", server->path(), "--settings", settings, "--demo",
                          "--patients", "5", "--drugs", "20", "--stockcard", "30"});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    // The tool must tell where it wrote the key.
    EXPECT_TRUE(run.output.contains(settings)) << run.output.toStdString();

    const QFileInfo file(settings);
    // Only the group and other bits are kept; an empty result means only the file's owner may read
    // or write the key.
    EXPECT_EQ(file.permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    // The folder made for it as well.
    EXPECT_EQ(QFileInfo(file.absolutePath()).permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther),
              QFile::Permissions());
    const QSettings ini(settings, QSettings::IniFormat);
    // The key is judged by its length alone, 13 characters; its value is not examined.
    EXPECT_EQ(ini.value("Security/CipherKey").toString().size(), 13);

    auto c = server->connect();
    EXPECT_EQ(count(*c, "Inventory.tbInvStockCard"), 30);
    EXPECT_TRUE(stockCardAnalyzed(*c));
    EXPECT_EQ(count(*c, "Inventory.tbInvMaster"), 20);
    // Every database named in db::kDatabases must report the current schema version.
    for (const QString& name : db::kDatabases)
        EXPECT_EQ(hospitaldb::schema::version(*c, name), hospitaldb::schema::kVersion);
    // The server functions are there.
    EXPECT_FALSE(c->open("SELECT Getdate() AS Now").value(0, 0).toString().isEmpty());

    // A second init finds the hospital and refuses, keeping the key.
    const QString key = ini.value("Security/CipherKey").toString();
    // A fresh settings path, so the refusal comes from the server already holding a hospital, not
    // from an existing settings file.
    const Run again = tool({"init", "--server", server->path(), "--settings",
                            scratch.filePath("other.ini"), "--demo"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.output.contains("already holds a hospital")) << again.output.toStdString();
    // Refused before anything is written: no second settings file appears, and the first key is
    // unchanged.
    EXPECT_FALSE(QFile::exists(scratch.filePath("other.ini")));
    EXPECT_EQ(QSettings(settings, QSettings::IniFormat).value("Security/CipherKey").toString(),
              key);
}

TEST_F(ServerInstallTest, AnExistingSettingsFileIsNeverOverwritten) {
    const QString settings = scratch.filePath(QStringLiteral("hospital.ini"));
    QFile f(settings);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A settings file that is already there, with a key the test can recognise afterwards.
    f.write("[Security]\nCipherKey=KEEPTHISKEYAB\nCipherSeed=7\n");
    f.close();
    // Called in process rather than through the tool; it must throw because the settings file
    // exists.
    EXPECT_THROW(hospitaldb::initServer(server->path(), settings), platform::AppError);
    EXPECT_EQ(QSettings(settings, QSettings::IniFormat).value("Security/CipherKey").toString(),
              QStringLiteral("KEEPTHISKEYAB"));
    auto c = server->connect();
    // The refusal comes before the server is touched: no table was created in the inventory
    // schema.
    EXPECT_EQ(
        c->open("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'inventory'")
            .value(0, 0)
            .toInt(),
        0);
}

// Every row of every table arrives, the generated keys go on after the copied ones, and the
// folder's key comes along, so its passwords still read.
TEST_F(ServerInstallTest, CopyBringsAFolderOverWhole) {
    const QString folder = scratch.filePath(QStringLiteral("folder"));
    hospitaldb::initDataFolder(folder);
    {
        // The folder's connection goes out of scope at the end of this block, before the tool
        // reads the folder.
        auto f = db::Connection::openFolder(folder);
        hospitaldb::DemoSize size = hospitaldb::DemoSize::small();
        hospitaldb::fillDemo(*f, size);
    }
    const QString settings = scratch.filePath(QStringLiteral("server.ini"));
    // The key and seed must come from the folder, not be made new, or the copied passwords would
    // no longer read.
    const Run run = tool({"copy", folder, "--server", server->path(), "--settings", settings});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(QSettings(settings, QSettings::IniFormat).value("Security/CipherKey").toString(),
              hospitaldb::cipherKey(folder));
    EXPECT_EQ(QSettings(settings, QSettings::IniFormat).value("Security/CipherSeed").toInt(),
              hospitaldb::cipherSeed(folder));

    auto from = db::Connection::openFolder(folder);
    auto to = server->connect();
    // Each table of the schema is compared, so a table the copy skipped or cut short shows up by
    // name.
    for (const QString& table : hospitaldb::schema::tables())
        EXPECT_EQ(count(*to, table), count(*from, table)) << table.toStdString();
    EXPECT_TRUE(stockCardAnalyzed(*to));
    const QVariantList probe = {QStringLiteral("PASSWORD"), QStringLiteral("1001")};
    const QString sql =
        QStringLiteral("SELECT Password FROM PASSWORD.tbpasswordmain WHERE EmployeeID = ?");
    // Only the employee ID 1001 is bound; the stored password must arrive unchanged, and with the
    // folder's key and seed it reads as before.
    EXPECT_EQ(to->open(sql, {probe.at(1)}).value(0, 0), from->open(sql, {probe.at(1)}).value(0, 0));

    const qint64 last =
        to->open("SELECT max(StockCardID) FROM Inventory.tbInvStockCard").value(0, 0).toLongLong();
    to->execute("INSERT INTO Inventory.tbInvStockCard (RefNum) VALUES ('NEW')");
    // The generated key continues after the copied ones: if the largest copied StockCardID is 30,
    // the new row gets 31.
    EXPECT_EQ(to->open("SELECT StockCardID FROM Inventory.tbInvStockCard WHERE RefNum = 'NEW'")
                  .value(0, 0)
                  .toLongLong(),
              last + 1);

    // A server that holds a hospital takes no copy.
    const Run again = tool(
        {"copy", folder, "--server", server->path(), "--settings", scratch.filePath("again.ini")});
    // The server now holds the copied hospital, so a second copy fails with exit code 1.
    EXPECT_EQ(again.exitCode, 1) << again.output.toStdString();
}

// Not a fixture test, so it runs without the test server; every case but the last two is refused
// before any connection.
TEST(PharmacyDbServerUsage, WrongCombinationsAreRefused) {
    struct Case {
        QStringList args;
        const char* says;
    };
    // The socket directory does not exist, so any attempt to connect fails at once.
    const QString url = QStringLiteral("postgresql:///nowhere?host=/nonexistent");
    const Case cases[] = {
        {{"init", "/tmp/x", "--server", url}, "not both"},
        {{"init", "--server"}, "needs a value"},
        {{"copy", "/tmp/x"}, "copy needs"},
        {{"copy", "--server", url}, "copy needs"},
        {{"init", "/tmp/x", "--settings", "/tmp/s.ini"}, "goes with --server"},
        {{"init", "--server", "/tmp/folder"}, "postgresql://"},
        {{"copy", "/tmp/x", "--server", url, "--demo"}, "unknown option"},
        {{"grant", "--server", url}, "grant needs"},
        {{"grant", "--role", "pharmacy_ws"}, "grant needs"},
        {{"grant", "/tmp/x", "--server", url, "--role", "pharmacy_ws"}, "no data folder"},
        {{"grant", "--server", url, "--role", "pharmacy_ws", "--host", "PC1"}, "--host goes with"},
        {{"init", "--server", url, "--role", "pharmacy_ws"}, "unknown option"},
        {{"init", "--server-env", "PHARMACY_NO_SUCH_VARIABLE"}, "holds no URL"},
        {{"init", "--server-file", "/nonexistent/url"}, "cannot read /nonexistent/url"},
    };
    for (const Case& c : cases) {
        QProcess p;
        p.start(QStringLiteral(PHARMACY_DB_TOOL), c.args);
        ASSERT_TRUE(support::waitForEnd(
            p, QStringLiteral("pharmacy-db to refuse %1").arg(c.args.join(QLatin1Char(' ')))));
        const QString out = QString::fromLocal8Bit(p.readAllStandardError());
        // Usage errors exit with 2, unlike the connection failures below, which exit with 1; only
        // stderr is searched.
        EXPECT_EQ(p.exitCode(), 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(out.contains(QString::fromLatin1(c.says))) << out.toStdString();
    }
    // A server that is not there is a plain failure with the driver's reason.
    QProcess p;
    // A well-formed command against a server that is not there: it passes the usage checks and
    // then fails to connect.
    p.start(QStringLiteral(PHARMACY_DB_TOOL),
            {"init", "--server", url, "--settings", "/nonexistent/s.ini", "--demo"});
    ASSERT_TRUE(support::waitForEnd(p, QStringLiteral("pharmacy-db to find no server")));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(p.readAllStandardError()).contains("Cannot connect"));
    // A URL the driver cannot read is told without the password the driver quotes.
    p.start(QStringLiteral(PHARMACY_DB_TOOL),
            {"init", "--server", "postgresql://app:s3cret@[bad/hospital", "--settings",
             "/nonexistent/s.ini", "--demo"});
    // The unclosed bracket makes the driver reject the URL; its message must reach the user with
    // the password s3cret left out.
    ASSERT_TRUE(support::waitForEnd(p, QStringLiteral("pharmacy-db to refuse the URL")));
    EXPECT_EQ(p.exitCode(), 1);
    const QString told = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_TRUE(told.contains("Cannot connect")) << told.toStdString();
    EXPECT_FALSE(told.contains("s3cret")) << told.toStdString();
}

} // namespace
