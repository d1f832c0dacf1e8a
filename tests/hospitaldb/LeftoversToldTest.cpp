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

// A restore refused (no --replace, a damaged backup) and a backup that fails (a file of the
// hospital cut short) each say what they cleared before they say why they stopped.
TEST_F(LeftoversTold, ARefusedOrFailedRunSaysWhatItCleared) {
    const QString damaged = dir.filePath(QStringLiteral("damaged"));
    ASSERT_EQ(runTool({QStringLiteral("backup"), hospital->path(), damaged}).exitCode, 0);
    cutShort(QDir(damaged).filePath(QStringLiteral("Inventory.db")));
    struct Case {
        const char* what;
        QStringList args;
        const char* refused;
    };
    const Case cases[] = {
        {"a restore without --replace", {QStringLiteral("restore"), backup, target}, "--replace"},
        {"a restore of a damaged backup",
         {QStringLiteral("restore"), damaged, target, QStringLiteral("--replace")},
         "not sound"},
        {"a backup of a damaged hospital",
         {QStringLiteral("backup"), damaged, dir.filePath(QStringLiteral("again"))},
         "Nothing was backed up."},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral(".hospital.restore-Ab12C%1").arg(++n);
        const QString left = leaveUnfinishedRestore(dir.path(), name);
        const ToolRun run = runTool(c.args);
        EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.refused)))
            << run.output.toStdString();
        EXPECT_FALSE(QFileInfo::exists(left)) << "cleared";
        EXPECT_TRUE(run.output.contains(QStringLiteral("Removed ") + left))
            << "and said so: " << run.output.toStdString();
    }
}

// On a server: a dump a killed backup left beside the new one is cleared and said, also when
// pg_dump then fails.
TEST(LeftoversToldOnAServer, AFailedDumpSaysWhatItCleared) {
    if (support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "a server's dump";
    QTemporaryDir dir;
    const QString left = dir.filePath(QStringLiteral(".hospital.dump.dump-Kk3Ll4"));
    QFile leftFile(left);
    ASSERT_TRUE(leftFile.open(QIODevice::WriteOnly));
    leftFile.close();
    QUrl missing(support::testServer());
    missing.setPath(QStringLiteral("/no_such_hospital_84"));
    const ToolRun run =
        runTool({QStringLiteral("backup"), QStringLiteral("--server"), missing.toString(),
                 dir.filePath(QStringLiteral("hospital.dump"))});
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("pg_dump could not back up")))
        << run.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(run.output.contains(QStringLiteral("Removed ") + left)) << run.output.toStdString();
}

} // namespace
