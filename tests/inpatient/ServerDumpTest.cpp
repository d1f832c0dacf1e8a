// A hospital on a server backed up and restored as the README says: pharmacy-db backup --server
// (the server's pg_dump, into a file its owner alone reads), restore --server into a new database
// the superuser made for the owner, grant, and the superuser's rename while every workstation is
// closed. The workstation's session then posts on the restored hospital through the same address.

#include "frmEntryTest.h"

#include "hospitaladmin/DataFolder.h"
#include "platform/db/Connection.h"
#include "support/Waits.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>
#include <QUrlQuery>

using namespace entrytest;

namespace {

struct DumpToolRun {
    int exitCode = -1;
    QString output;
};

DumpToolRun pharmacyDb(const QStringList& args) {
    QProcess tool;
    tool.start(QStringLiteral(PHARMACY_DB_TOOL), args);
    tool.closeWriteChannel();
    support::waitForEnd(tool, QStringLiteral("pharmacy-db %1 to end").arg(args.value(0)));
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromLocal8Bit(tool.readAllStandardOutput() + tool.readAllStandardError())};
}

class ServerDumpTest : public EntryTest {
protected:
    void SetUp() override {
        if (support::testEngine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "a server's dump; a data folder's backup is FolderBackupTest's";
        EntryTest::SetUp();
    }
    // The test hospital's database, and the address of a database as the owner (the server's
    // superuser in the tests) logs on to it.
    QString database() const { return QUrl(folder.path()).path().mid(1); }
    QString asOwner(const QString& name) const {
        QUrl url(support::testServer());
        url.setPath(QLatin1Char('/') + name);
        return url.toString();
    }
};

TEST_F(ServerDumpTest, ARestoredDumpTakesTheHospitalsPlaceAndIsPostedOn) {
    open();
    search(kPatient);
    keyLine(1, kAmoxicillin.code, "TID", "4");
    click("cmdPrintSave");
    ASSERT_EQ(slipLines(kFirstSlip).recordCount(), 1);

    // The owner's backup: the dump is his alone, and nothing else is left beside it.
    const QString dump = scratch.filePath(QStringLiteral("backups/hospital.dump"));
    QDir().mkpath(QFileInfo(dump).absolutePath());
    DumpToolRun run = pharmacyDb(
        {QStringLiteral("backup"), QStringLiteral("--server"), asOwner(database()), dump});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QFile::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                      QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                      QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(dump) & others, QFile::Permissions()) << "the owner's alone";
    EXPECT_TRUE(QFile::permissions(dump) & QFileDevice::ReadOwner);
    EXPECT_EQ(QDir(QFileInfo(dump).absolutePath())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("hospital.dump")});
    run = pharmacyDb(
        {QStringLiteral("backup"), QStringLiteral("--server"), asOwner(database()), dump});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains(QStringLiteral("exists already"))) << run.output.toStdString();

    // The superuser makes the new database for the owner; the owner restores into it and grants.
    const QString restored = database() + QStringLiteral("_restored");
    const QString replaced = database() + QStringLiteral("_replaced");
    auto superuser = db::Connection::openServer(support::testServer());
    const QString owner =
        QUrlQuery(QUrl(support::testServer())).queryItemValue(QStringLiteral("user"));
    superuser->executeScript(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(restored, owner));
    run =
        pharmacyDb({QStringLiteral("restore"), dump, QStringLiteral("--server"), asOwner(restored),
                    QStringLiteral("--settings"), hospitaldb::settingsFile(folder.path())});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("it checks sound"))) << run.output.toStdString();
    // A database that holds a hospital is not restored into.
    run = pharmacyDb(
        {QStringLiteral("restore"), dump, QStringLiteral("--server"), asOwner(restored)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains(QStringLiteral("holds a hospital already")))
        << run.output.toStdString();
    run = pharmacyDb({QStringLiteral("grant"), QStringLiteral("--server"), asOwner(restored),
                      QStringLiteral("--role"), QStringLiteral("pharmacy_workstations")});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();

    // With every workstation closed (their sessions ended), the superuser puts it in place.
    superuser->open(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                   "WHERE datname = ?"),
                    {database()});
    superuser->executeScript(
        QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(database(), replaced));
    superuser->executeScript(
        QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(restored, database()));

    // The same workstation posts on it through the same address: the earlier posting is there,
    // and the next takes the next number.
    search(kPatient);
    keyLine(1, kCefuroxime.code, "OD", "1");
    click("cmdPrintSave");
    EXPECT_EQ(slipLines(kFirstSlip).recordCount(), 1);
    EXPECT_EQ(slipLines(QStringLiteral("00100778")).recordCount(), 1);
    EXPECT_DOUBLE_EQ(stockOnHand(kAmoxicillin), 100 - 4);
    EXPECT_DOUBLE_EQ(stockOnHand(kCefuroxime), 100 - 1);
    EXPECT_EQ(nextSlipNumber(), 100779);
    EXPECT_EQ(slips->prints().size(), 2);
    superuser->executeScript(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(replaced));
}

} // namespace
