// Backing up a data folder while workstations post, restoring the backups, and the command line
// of both.

#include "ToolRun.h"

#include "hospitaladmin/DataFolder.h"
#include "hospitaladmin/FolderBackup.h"
#include "hospitaladmin/HospitalCheck.h"
#include "hospitaladmin/Staging.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "support/ChildWorkstation.h"
#include "support/TestDataFolder.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <cstdio>
#include <grp.h>
#include <optional>
#include <unistd.h>

namespace {

using tooltest::runTool;
using tooltest::ToolRun;

bool onEmbeddedEngine() {
    return support::testEngine() == db::Engine::SQLite;
}

// What a workstation child printed: the numbers of its postings, in the order it committed them.
QStringList postedNumbers(const QByteArray& output) {
    QStringList numbers;
    for (const QString& line : QString::fromUtf8(output).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("NUMBER ")))
            numbers << line.mid(7).trimmed();
    return numbers;
}

// How much of a posting a hospital holds: its lines, and the requests issued under its slip, read
// with plain SQL.
struct HeldPosting {
    int lines = 0;
    int issued = 0;
};
HeldPosting heldPosting(db::Connection& c, const QString& slip) {
    return {c.open(QStringLiteral("SELECT count(*) FROM Inventory.tbInvStockCard WHERE RefNum = ?"),
                   {slip})
                .value(0, 0)
                .toInt(),
            c.open(QStringLiteral("SELECT count(*) FROM Station.tbnursecommunicationfile WHERE "
                                  "RecordStatus = 'I' AND ReferenceNum = ?"),
                   {slip})
                .value(0, 0)
                .toInt()};
}

// Two workstations, each a process of its own, post station requests (each posting writes the
// stock card in Inventory.db and issues its requests in Station.db) without a pause, while the
// folder is backed up three times. Every backup restores, checks sound, and holds, of each
// workstation, a run of its postings from its first one on, every one whole, at least those it
// had reported committed when the backup began, and none after one it lacks (no gap).
TEST(FolderBackupTest, BackupsTakenWhileWorkstationsPostHoldWholePostingsUpToTheirMoment) {
    if (!onEmbeddedEngine())
        GTEST_SKIP() << "a data folder's backup; a server's is its own dump";
    support::TestDataFolder folder;
    QTemporaryDir scratch;
    const QStringList hosts = {QStringLiteral("BACKUP-A"), QStringLiteral("BACKUP-B")};
    std::vector<std::unique_ptr<QProcess>> children;
    for (const QString& host : hosts) {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PHARMACY_BACKUP_FOLDER"), folder.path());
        env.insert(QStringLiteral("PHARMACY_BACKUP_HOST"), host);
        child->setProcessEnvironment(env);
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=FolderBackupChild.PostsUntilStopped")});
        children.push_back(std::move(child));
    }
    std::vector<QByteArray> output(children.size());
    // Reads each workstation's output until it has reported `posted` postings (READY for 0).
    const auto readUntil = [&](int posted) {
        for (size_t i = 0; i < children.size(); ++i)
            while (posted == 0 ? !output[i].contains("READY")
                               : postedNumbers(output[i]).size() < posted) {
                if (!children[i]->waitForReadyRead(30000))
                    return false;
                output[i] += children[i]->readAllStandardOutput();
            }
        return true;
    };
    ASSERT_TRUE(readUntil(0)) << "a workstation did not start";
    for (const auto& child : children) {
        child->write("GO\n");
        ASSERT_TRUE(child->waitForBytesWritten(-1));
    }

    struct Backup {
        QString path;
        std::vector<qsizetype> reported; // per workstation, postings reported before it began
    };
    std::vector<Backup> backups;
    for (int b = 1; b <= 3; ++b) {
        ASSERT_TRUE(readUntil(4 * b)) << "the workstations stopped posting";
        Backup backup{scratch.filePath(QStringLiteral("backup-%1").arg(b)), {}};
        for (const QByteArray& o : output)
            backup.reported.push_back(postedNumbers(o).size());
        hospitaldb::backupDataFolder(folder.path(), backup.path);
        backups.push_back(backup);
    }
    for (size_t i = 0; i < children.size(); ++i) {
        children[i]->write("STOP\n");
        ASSERT_TRUE(children[i]->waitForBytesWritten(-1));
        ASSERT_TRUE(support::waitForEnd(*children[i], QStringLiteral("a workstation to stop"),
                                        support::kEndDeadline));
        output[i] += children[i]->readAllStandardOutput();
        EXPECT_EQ(children[i]->exitCode(), 0) << output[i].toStdString();
    }

    for (const Backup& backup : backups) {
        SCOPED_TRACE(backup.path.toStdString());
        auto c = db::Connection::openFolder(backup.path);
        for (size_t i = 0; i < children.size(); ++i) {
            // The workstation's first postings, each whole, then none.
            qsizetype held = 0;
            for (const QString& slip : postedNumbers(output[i])) {
                const HeldPosting posting = heldPosting(*c, slip);
                if (posting.lines == 0 && posting.issued == 0)
                    continue;
                EXPECT_EQ(posting.lines, 2) << slip.toStdString();
                EXPECT_EQ(posting.issued, 2) << slip.toStdString();
                EXPECT_EQ(postedNumbers(output[i]).indexOf(slip), held++)
                    << slip.toStdString() << " held after a posting the backup lacks";
            }
            EXPECT_GE(held, backup.reported[i]);
        }
        // The series stands past every slip the backup holds.
        EXPECT_GT(c->open(QStringLiteral("SELECT NextNumber FROM Inventory.tbPharmaSeries WHERE "
                                         "SeriesID = 'DispensingChargeSlip'"))
                      .value(0, 0)
                      .toLongLong(),
                  c->open(QStringLiteral("SELECT max(CAST(RefNum AS INTEGER)) FROM "
                                         "Inventory.tbInvStockCard WHERE HostID IN (?, ?)"),
                          {hosts[0], hosts[1]})
                      .value(0, 0)
                      .toLongLong());
        c.reset();

        // It restores, and checks sound where it was restored.
        const QString restored = backup.path + QStringLiteral("-restored");
        try {
            EXPECT_EQ(hospitaldb::restoreDataFolder(backup.path, restored, false), QString());
        } catch (const platform::AppError& e) {
            ADD_FAILURE() << e.description().toStdString();
            continue;
        }
        c = db::Connection::openFolder(restored);
        const hospitaldb::CheckReport report = hospitaldb::checkHospital(*c);
        for (const hospitaldb::CheckFinding& finding : report.findings)
            EXPECT_EQ(finding.kind, hospitaldb::CheckFinding::Kind::Sound)
                << finding.text.toStdString();
    }
}

// The files in a folder (or only those of a hospital, its journals and write lock aside), and the
// access of each.
QMap<QString, unsigned> filesIn(const QString& folder, bool hospitalOnly) {
    QMap<QString, unsigned> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (!hospitalOnly ||
            (name.endsWith(QLatin1String(".db")) && name != QLatin1String("Main.db")) ||
            name == QLatin1String("hospital.ini"))
            files.insert(name, unsigned(QFile::permissions(dir.filePath(name))));
    return files;
}

QString tableCounts(const QString& folder) {
    auto c = db::Connection::openFolder(folder);
    return c
        ->open(QStringLiteral(
            "SELECT (SELECT count(*) FROM Inventory.tbInvStockCard) || ' ' || (SELECT "
            "count(*) FROM Station.tbnursecommunicationfile) || ' ' || (SELECT "
            "count(*) FROM PASSWORD.tbpasswordmain)"))
        .value(0, 0)
        .toString();
}

// The command line: a backup holds the hospital's files with the folder's access, checks sound,
// and restores into a new folder as the same hospital, its cipher key included.
TEST(FolderBackupTool, ABackupChecksSoundAndRestoresAsTheSameHospital) {
    if (!onEmbeddedEngine())
        GTEST_SKIP() << "a data folder's backup";
    QTemporaryDir dir;
    // A folder as pharmacy-db makes it, shared with a group (this user's own), with the access it
    // gives: the group writes the databases and reads hospital.ini.
    const QString hospital = dir.filePath(QStringLiteral("hospital"));
    const struct group* own = ::getgrgid(::getgid());
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(runTool({QStringLiteral("init"), hospital, QStringLiteral("--group"),
                       QString::fromLocal8Bit(own->gr_name), QStringLiteral("--patients"),
                       QStringLiteral("16"), QStringLiteral("--stockcard"), QStringLiteral("300")})
                  .exitCode,
              0);
    ASSERT_TRUE(QFile::permissions(QDir(hospital).filePath(QStringLiteral("Station.db"))) &
                QFileDevice::WriteGroup);
    const QString backup = dir.filePath(QStringLiteral("backups/monday"));
    ToolRun run = runTool({QStringLiteral("backup"), hospital, backup});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(filesIn(backup, false), filesIn(hospital, true));
    EXPECT_EQ(filesIn(backup, false).size(), 8);
    EXPECT_EQ(QFile::permissions(backup), QFile::permissions(hospital));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("backups")))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("monday")}); // nothing left beside it

    run = runTool({QStringLiteral("check"), backup});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("The hospital is sound.")))
        << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral("FAULT"))) << run.output.toStdString();

    const QString restored = dir.filePath(QStringLiteral("restored"));
    run = runTool({QStringLiteral("restore"), backup, restored});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("checks sound"))) << run.output.toStdString();
    EXPECT_EQ(hospitaldb::cipherKey(restored), hospitaldb::cipherKey(hospital));
    EXPECT_EQ(tableCounts(restored), tableCounts(hospital));
    EXPECT_EQ(filesIn(restored, true), filesIn(hospital, true));
    EXPECT_EQ(QFile::permissions(restored), QFile::permissions(hospital));
}

// A backup of the test's hospital, made with the command line.
class BackupOfAFolder : public ::testing::Test {
protected:
    void SetUp() override {
        if (!onEmbeddedEngine())
            GTEST_SKIP() << "a data folder's backup";
        hospital.emplace();
        ASSERT_EQ(runTool({QStringLiteral("backup"), hospital->path(), backup}).exitCode, 0);
    }

    // A new, empty hospital of the command line's making in `name`, beside the backup.
    QString newHospital(const QString& name) {
        const QString made = dir.filePath(name);
        EXPECT_EQ(
            runTool(QStringList{QStringLiteral("init"), made} + tooltest::firstEmployee(dir.path()))
                .exitCode,
            0);
        return made;
    }

    std::optional<support::TestDataFolder> hospital;
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("backup"));
};

// What is refused says why, and leaves every folder as it was.
TEST_F(BackupOfAFolder, RefusalsSayWhyAndChangeNothing) {
    const QString other = newHospital(QStringLiteral("other"));
    const QString full = dir.filePath(QStringLiteral("full"));
    QDir().mkpath(full);
    QFile note(QDir(full).filePath(QStringLiteral("note.txt")));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.close();
    const QString empty = dir.filePath(QStringLiteral("empty"));
    QDir().mkpath(empty);
    const QString before = tableCounts(other);
    const QString otherKey = hospitaldb::cipherKey(other);

    struct Case {
        QStringList args;
        int exitCode;
        const char* says;
    };
    const QString server = QStringLiteral("postgresql:///hospital");
    const Case cases[] = {
        {{QStringLiteral("backup"), empty, dir.filePath(QStringLiteral("b1"))},
         1,
         "does not hold a hospital"},
        {{QStringLiteral("backup"), hospital->path(), full}, 1, "is not empty"},
        {{QStringLiteral("backup"), hospital->path(), QDir(hospital->path()).filePath("inside")},
         1,
         "into the data folder itself"},
        {{QStringLiteral("backup"), hospital->path()}, 2, "backup needs"},
        {{QStringLiteral("backup"), QStringLiteral("--server"), server, backup},
         1,
         "exists already"},
        {{QStringLiteral("backup"), QStringLiteral("--server"), server},
         2,
         "backup --server needs"},
        {{QStringLiteral("restore"), empty, dir.filePath(QStringLiteral("r1"))},
         1,
         "is not a backup"},
        {{QStringLiteral("restore"), backup, other}, 1, "--replace"},
        {{QStringLiteral("restore"), backup, full}, 1, "is not empty"},
        {{QStringLiteral("restore"), backup}, 2, "restore needs"},
        {{QStringLiteral("check")}, 2, "check needs"},
        {{QStringLiteral("check"), hospital->path(), QStringLiteral("--server"), server},
         2,
         "not both"},
        {{QStringLiteral("check"), empty}, 1, "does not hold a hospital"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ToolRun run = runTool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.says))) << run.output.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("b1"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("r1"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(hospital->path()).filePath("inside")));
    EXPECT_EQ(QDir(full).entryList(QDir::Files), QStringList{QStringLiteral("note.txt")});
    EXPECT_TRUE(QDir(empty).isEmpty());
    EXPECT_EQ(tableCounts(other), before);
    EXPECT_EQ(hospitaldb::cipherKey(other), otherKey);
    // Nothing half-made beside the folders.
    for (const QString& name :
         QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
}

// A hospital is replaced only when asked, and only while no program has it open; the hospital it
// held is kept beside it.
TEST_F(BackupOfAFolder, AReplacedHospitalIsKeptAndAFolderInUseIsNotReplaced) {
    const QString target = newHospital(QStringLiteral("hospital"));
    const QString targetKey = hospitaldb::cipherKey(target);

    {
        // A workstation has it open.
        auto open = db::Connection::openFolder(target);
        const ToolRun run =
            runTool({QStringLiteral("restore"), backup, target, QStringLiteral("--replace")});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.output.contains(QStringLiteral("has the data folder")))
            << run.output.toStdString();
        EXPECT_EQ(hospitaldb::cipherKey(target), targetKey);
    }
    const ToolRun run =
        runTool({QStringLiteral("restore"), backup, target, QStringLiteral("--replace")});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(hospitaldb::cipherKey(target), hospitaldb::cipherKey(hospital->path()));
    EXPECT_EQ(tableCounts(target), tableCounts(hospital->path()));
    const QStringList kept =
        QDir(dir.path()).entryList({QStringLiteral("hospital.replaced-*")}, QDir::Dirs);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(run.output.contains(kept.first())) << run.output.toStdString();
    EXPECT_EQ(hospitaldb::cipherKey(dir.filePath(kept.first())), targetKey);
}

// A backup damaged since it was taken says so when checked, and is not restored.
TEST_F(BackupOfAFolder, ADamagedBackupChecksFaultyAndIsNotRestored) {
    QFile station(QDir(backup).filePath(QStringLiteral("Station.db")));
    ASSERT_TRUE(station.open(QIODevice::ReadWrite));
    ASSERT_GT(station.size(), 3 * 4096);
    station.seek(2 * 4096);
    station.write(QByteArray(4096, '\x5a'));
    station.close();

    ToolRun run = runTool({QStringLiteral("check"), backup});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains(QStringLiteral("FAULT   ") +
                                    QDir(backup).filePath(QStringLiteral("Station.db")) +
                                    QStringLiteral(": the database engine finds it damaged")))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("found."))) << run.output.toStdString();
    const QString restored = dir.filePath(QStringLiteral("restored"));
    run = runTool({QStringLiteral("restore"), backup, restored});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains(QStringLiteral("not sound"))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QDir(backup).filePath(QStringLiteral("Station.db"))))
        << "the damaged file is named: " << run.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(restored));
}

// A backup whose hospital.ini is damaged is a hospital nobody can log on to: check says so,
// naming the file, and restore refuses it, naming it and saying that nothing changed. So is one
// whose database file was cut short.
TEST_F(BackupOfAFolder, ABackupWithADamagedSettingsFileOrFileIsRefusedAndNamed) {
    const QString target = newHospital(QStringLiteral("hospital"));
    const QString targetKey = hospitaldb::cipherKey(target);
    const QString ini = QDir(backup).filePath(QStringLiteral("hospital.ini"));
    // Another hospital's settings file: a sound file, but its seed and key fit no password here.
    const QByteArray another = QStringLiteral("[Security]\nCipherKey=%1\nCipherSeed=%2\n")
                                   .arg(hospitaldb::cipherKey(target))
                                   .arg((hospitaldb::cipherSeed(backup) + 1) % 255)
                                   .toUtf8();
    // Its own file with one letter of the key changed.
    QFile own(ini);
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    const QString key = hospitaldb::cipherKey(backup);
    QString changed = key;
    changed[0] = QChar(char16_t(u'A' + (key.at(0).unicode() - u'A' + 1) % 26));
    const QByteArray oneLetter = own.readAll().replace(key.toLatin1(), changed.toLatin1());
    own.close();
    QByteArray random(49, '\0');
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 97 + 13) % 256);

    struct Damage {
        const char* what;
        QString file;
        QByteArray content;
        const char* says;
    };
    const Damage damages[] = {
        {"emptied", ini, QByteArray(), "holds no CipherKey"},
        {"49 bytes of noise", ini, random, "holds no CipherKey"},
        {"its key cut short", ini, "[Security]\nCipherKey=ABCDE\nCipherSeed=7\n",
         "not a hospital's key"},
        {"no seed", ini, "[Security]\nCipherKey=ABCDEFGHIJKLM\n", "no CipherSeed"},
        {"another hospital's", ini, another, "does not belong to this hospital"},
        {"one letter of its key changed", ini, oneLetter, "is damaged"},
        {"Inventory.db cut short",
         QDir(backup).filePath(QStringLiteral("Inventory.db")),
         {},
         "Inventory.db"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        QFile file(d.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray kept = file.readAll();
        file.close();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(d.file == ini ? d.content : kept.left(kept.size() / 2 + 100));
        file.close();

        ToolRun run = runTool({QStringLiteral("check"), backup});
        if (d.file == ini) {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.output.contains(QStringLiteral("FAULT   ") + ini))
                << run.output.toStdString();
            EXPECT_TRUE(run.output.contains(QString::fromLatin1(d.says)))
                << run.output.toStdString();
        }
        run = runTool({QStringLiteral("restore"), backup, target, QStringLiteral("--replace")});
        EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QDir::toNativeSeparators(d.file)) ||
                    run.output.contains(QString::fromLatin1(d.says)))
            << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(d.says))) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("nothing was restored")))
            << run.output.toStdString();
        EXPECT_EQ(hospitaldb::cipherKey(target), targetKey);
        EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("hospital.replaced-*")}).isEmpty());

        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(kept);
        file.close();
    }
    EXPECT_EQ(runTool({QStringLiteral("check"), backup}).exitCode, 0);
}

// What stopped runs of backup and restore leave beside their folders is cleared, or named, by
// the next run: unfinished copies go, a copy named for the hospital it was about to replace goes,
// the mark of an unfinished restore goes from the data folder it was left in, and a hidden
// folder that may hold a hospital an earlier version's restore replaced is kept under its
// ".replaced-" name. What a running pharmacy-db holds is left alone.
TEST_F(BackupOfAFolder, WhatStoppedRunsLeftIsClearedOrNamedByTheNextRun) {
    const QString target = dir.filePath(QStringLiteral("hospital"));
    ASSERT_EQ(runTool({QStringLiteral("restore"), backup, target}).exitCode, 0);
    const auto makeFolder = [&](const QString& name, const QStringList& files) {
        QDir().mkpath(dir.filePath(name));
        for (const QString& file : files) {
            QFile f(QDir(dir.filePath(name)).filePath(file));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        }
    };
    const QString marker = QString::fromLatin1(hospitaldb::kUnfinishedRestore);
    makeFolder(QStringLiteral(".monday.backup-Ab12Cd"), {QStringLiteral("Inventory.db")});
    makeFolder(QStringLiteral(".hospital.restore-Zz9Yy8"), {marker, QStringLiteral("Station.db")});
    makeFolder(QStringLiteral("hospital.replaced-20260101-010101"),
               {marker, QStringLiteral("Inventory.db")});
    // An earlier version's restore stopped after its exchange: the old hospital, hidden.
    makeFolder(QStringLiteral(".hospital.restore-Qq1Ww2"),
               {QStringLiteral("Inventory.db"), QStringLiteral("hospital.ini")});
    QFile left(QDir(target).filePath(marker));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    QFile dumpLeft(dir.filePath(QStringLiteral(".hospital.dump.dump-Kk3Ll4")));
    ASSERT_TRUE(dumpLeft.open(QIODevice::WriteOnly));
    dumpLeft.close();
    std::optional<hospitaldb::Staging> running;
    running.emplace(dir.filePath(QStringLiteral("tuesday")), QStringLiteral("backup"));

    const ToolRun run = runTool({QStringLiteral("backup"), target, backup + QStringLiteral("-2")});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QStringList entries =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const char* gone :
         {".monday.backup-Ab12Cd", ".hospital.restore-Zz9Yy8", "hospital.replaced-20260101-010101",
          ".hospital.restore-Qq1Ww2", ".hospital.dump.dump-Kk3Ll4"}) {
        EXPECT_FALSE(entries.contains(QString::fromLatin1(gone))) << gone;
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(gone))) << run.output.toStdString();
    }
    const QStringList kept =
        entries.filter(QRegularExpression(QStringLiteral("^hospital\\.replaced-")));
    ASSERT_EQ(kept.size(), 1) << entries.join(' ').toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(dir.filePath(kept.first())).filePath("Inventory.db")));
    EXPECT_TRUE(run.output.contains(kept.first())) << run.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(target).filePath(marker)));
    EXPECT_TRUE(QFileInfo::exists(running->path())) << "a running backup's copy is left alone";
    const QString held = running->path();
    running.reset();
    EXPECT_FALSE(QFileInfo::exists(held));
}

// On a server, check does what it does on a folder, run by the hospital's owner; a fault there
// fails it too.
TEST(FolderBackupTool, CheckOnAServerReadsEveryTableAndFindsAFault) {
    if (onEmbeddedEngine())
        GTEST_SKIP() << "a server's hospital";
    support::TestDataFolder folder;
    QUrl owner(folder.path());
    QUrlQuery query(owner);
    query.removeAllQueryItems(QStringLiteral("user"));
    query.addQueryItem(
        QStringLiteral("user"),
        QUrlQuery(QUrl(support::testServer())).queryItemValue(QStringLiteral("user")));
    owner.setQuery(query);

    ToolRun run = runTool({QStringLiteral("check"), QStringLiteral("--server"), owner.toString()});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("every row of Inventory")))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("The hospital is sound.")))
        << run.output.toStdString();

    folder.exec("UPDATE Inventory.tbPharmaSeries SET NextNumber = 1 WHERE SeriesID = 'CreditMemo'");
    run = runTool({QStringLiteral("check"), QStringLiteral("--server"), owner.toString()});
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("FAULT   The credit-memo series")))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("1 fault found."))) << run.output.toStdString();
}

// The posting side of the test above, run in a process of its own: a new pending request for
// each of two items, then their posting (the stock card and the requests issued, two files in one
// transaction), until the parent says stop.
TEST(FolderBackupChild, PostsUntilStopped) {
    const QString folder = qEnvironmentVariable("PHARMACY_BACKUP_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as a workstation of FolderBackupTest";
    const QString host = qEnvironmentVariable("PHARMACY_BACKUP_HOST");
    support::PostingWorkstation workstation(folder);
    ASSERT_TRUE(workstation.connected());
    db::Connection& connection = workstation.connection();
    support::sayReadyAndAwaitGo();
    const support::StopWord stop;
    constexpr int kMostPostings = 5000;
    for (int p = 0; p < kMostPostings && !stop.said(); ++p) {
        QList<mdlMain::StockCardLine> lines;
        for (const char* item : {"10001", "10002"}) {
            connection.execute(
                QStringLiteral("INSERT INTO Station.tbnursecommunicationfile (IdNum, ItemID, "
                               "Quantity, StationID, RecordStatus) VALUES ('900001', ?, 2, 'ICU', "
                               "'P')"),
                {QString::fromLatin1(item)});
            mdlMain::StockCardLine line;
            line.hospitalNumber = QStringLiteral("H900001");
            line.patientId = QStringLiteral("900001");
            line.itemCode = QString::fromLatin1(item);
            line.postingTime = QStringLiteral("03/14/2025 10:00:00");
            line.quantity = 2;
            line.amount = platform::Money::fromCentavos(2000);
            line.employeeCode = QStringLiteral("1001");
            line.room = QStringLiteral("ICU-01");
            line.hostId = host;
            line.requestNumber = QString::number(connection.lastInsertRowId());
            line.requestSource = mdlMain::RequestSource::StationRequest;
            lines << line;
        }
        const auto posting = workstation.posting(mdlMain::SlipNumberKind::DispensingChargeSlip);
        for (const mdlMain::StockCardLine& line : std::as_const(lines))
            posting->append(line);
        posting->commit();
        std::printf("NUMBER %s\n", qPrintable(posting->number()));
        std::fflush(stdout);
    }
}

} // namespace
