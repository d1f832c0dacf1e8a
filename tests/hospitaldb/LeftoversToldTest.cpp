// What a stopped run of backup or restore left is cleared by the next run and said, whatever that
// run does next: refused, failed or done.

#include "ToolRun.h"

#include "hospitaladmin/Staging.h"
#include "platform/db/Connection.h"
#include "support/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <optional>

namespace {

using tooltest::runTool;
using tooltest::ToolRun;

// A hidden copy a stopped restore left beside the hospital (its mark in it), as a killed
// `restore --replace` leaves it.
QString leaveUnfinishedRestore(const QString& folder, const QString& name) {
    const QString left = QDir(folder).filePath(name);
    EXPECT_TRUE(QDir().mkpath(left));
    for (const QString& file :
         {QString::fromLatin1(hospitaldb::kUnfinishedRestore), QStringLiteral("Station.db")}) {
        QFile f(QDir(left).filePath(file));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    }
    return left;
}

// The hidden copy a backup killed outright leaves beside its new folder: part of a database
// file, held by no run.
QString leaveUnfinishedBackup(const QString& folder, const QString& name) {
    const QString left = QDir(folder).filePath(name);
    EXPECT_TRUE(QDir().mkpath(left));
    QFile part(QDir(left).filePath(QStringLiteral("Inventory.db")));
    EXPECT_TRUE(part.open(QIODevice::WriteOnly));
    part.write(QByteArray(4096, 'x'));
    return left;
}

void cutShort(const QString& file) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(f.size() / 2 + 100));
}

class LeftoversTold : public ::testing::Test {
protected:
    void SetUp() override {
        if (support::testEngine() != db::Engine::SQLite)
            GTEST_SKIP() << "a data folder's backup";
        hospital.emplace();
        ASSERT_EQ(runTool({QStringLiteral("backup"), hospital->path(), backup}).exitCode, 0);
        ASSERT_EQ(runTool({QStringLiteral("restore"), backup, target}).exitCode, 0);
    }

    std::optional<support::TestDataFolder> hospital;
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("backup"));
    const QString target = dir.filePath(QStringLiteral("hospital"));
};

// Every refusal of a backup or a restore, and a failure, says what the run cleared before it says
// why it stopped: each finds the copy a killed run of its kind left beside its folders.
TEST_F(LeftoversTold, ARefusedOrFailedRunSaysWhatItCleared) {
    const QString damaged = dir.filePath(QStringLiteral("damaged"));
    ASSERT_EQ(runTool({QStringLiteral("backup"), hospital->path(), damaged}).exitCode, 0);
    cutShort(QDir(damaged).filePath(QStringLiteral("Inventory.db")));
    const QString notEmpty = dir.filePath(QStringLiteral("not-empty"));
    ASSERT_TRUE(QDir().mkpath(notEmpty));
    tooltest::writeFile(notEmpty, QStringLiteral("notes.txt"), "kept");
    const QString noHospital = dir.filePath(QStringLiteral("no-hospital"));
    ASSERT_TRUE(QDir().mkpath(noHospital));
    const QString missing = dir.filePath(QStringLiteral("missing"));
    enum class Left { Backup, Restore };
    struct Case {
        const char* what;
        Left left;
        QStringList args;
        const char* refused;
    };
    const Case cases[] = {
        {"a restore without --replace",
         Left::Restore,
         {QStringLiteral("restore"), backup, target},
         "--replace"},
        {"a restore of a damaged backup",
         Left::Restore,
         {QStringLiteral("restore"), damaged, target, QStringLiteral("--replace")},
         "not sound"},
        {"a restore from a backup folder that is not there",
         Left::Restore,
         {QStringLiteral("restore"), missing, target, QStringLiteral("--replace")},
         "There is no backup folder"},
        {"a restore from a folder without a hospital",
         Left::Restore,
         {QStringLiteral("restore"), noHospital, target, QStringLiteral("--replace")},
         "is not a backup of a hospital"},
        {"a restore onto itself",
         Left::Restore,
         {QStringLiteral("restore"), backup, backup, QStringLiteral("--replace")},
         "onto itself"},
        {"a backup of a damaged hospital",
         Left::Backup,
         {QStringLiteral("backup"), damaged, dir.filePath(QStringLiteral("again"))},
         "Nothing was backed up."},
        {"a backup into a folder that is not empty",
         Left::Backup,
         {QStringLiteral("backup"), backup, notEmpty},
         "is not empty"},
        {"a backup of a folder without a hospital",
         Left::Backup,
         {QStringLiteral("backup"), noHospital, dir.filePath(QStringLiteral("again"))},
         "does not hold a hospital"},
        {"a backup into the data folder itself",
         Left::Backup,
         {QStringLiteral("backup"), backup, QDir(backup).filePath(QStringLiteral("inside"))},
         "cannot go into the data folder"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        const QString left =
            c.left == Left::Restore
                ? leaveUnfinishedRestore(dir.path(),
                                         QStringLiteral(".hospital.restore-Ab12C%1").arg(n))
                : leaveUnfinishedBackup(dir.path(), QStringLiteral(".again.backup-Cd34E%1").arg(n));
        const ToolRun run = runTool(c.args);
        EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.refused)))
            << run.output.toStdString();
        EXPECT_FALSE(QFileInfo::exists(left)) << "cleared";
        EXPECT_TRUE(run.output.contains(QStringLiteral("Removed ") + left))
            << "and said so: " << run.output.toStdString();
    }
}

// On a server: a dump a killed backup left beside the new one is cleared and said, also when the
// backup is refused (its file exists) or pg_dump fails (no such database).
TEST(LeftoversToldOnAServer, ARefusedOrFailedDumpSaysWhatItCleared) {
    if (support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "a server's dump";
    QTemporaryDir dir;
    const QString existing =
        tooltest::writeFile(dir.path(), QStringLiteral("existing.dump"), "an earlier dump");
    QUrl missing(support::testServer());
    missing.setPath(QStringLiteral("/no_such_hospital_84"));
    struct Case {
        const char* what;
        QString server;
        QString file;
        const char* refused;
    };
    const Case cases[] = {
        {"a dump onto a file that exists", support::testServer(), existing, "exists already"},
        {"a dump of a database that is not there", missing.toString(),
         dir.filePath(QStringLiteral("hospital.dump")), "pg_dump could not back up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // pg_dump killed outright leaves the hidden file it wrote into, held by no run.
        const QString left = tooltest::writeFile(
            dir.path(), QStringLiteral(".%1.dump-Kk3Ll4").arg(QFileInfo(c.file).fileName()),
            "PGDMP");
        const ToolRun run =
            runTool({QStringLiteral("backup"), QStringLiteral("--server"), c.server, c.file});
        EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.refused)))
            << run.output.toStdString();
        EXPECT_FALSE(QFileInfo::exists(left));
        EXPECT_TRUE(run.output.contains(QStringLiteral("Removed ") + left))
            << run.output.toStdString();
    }
    EXPECT_EQ(QFile(existing).size(), qint64(sizeof "an earlier dump" - 1)) << "left as it was";
}

} // namespace
