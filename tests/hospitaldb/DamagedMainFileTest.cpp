// A damaged Main.db (the data folder's file that holds the write lock) is named as a damaged
// database file is: where the engine cannot open it, and where its check finds it damaged.

#include "ToolRun.h"

#include "platform/db/Connection.h"
#include "support/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using tooltest::runTool;
using tooltest::ToolRun;

// Runs only on SQLite, where Main.db is a file in the data folder. It makes a fresh folder with
// the tool's init, writes three damaged versions over Main.db in turn, and expects check to exit 1
// naming the file each time; for the versions the engine cannot open, backup must also fail. The
// sound bytes are written back at the end.
TEST(DamagedMainFile, IsNamedByCheckAndBackup) {
    if (support::testEngine() != db::Engine::SQLite)
        GTEST_SKIP() << "a data folder's file";
    QTemporaryDir dir;
    const QString hospital = dir.filePath(QStringLiteral("hospital"));
    ASSERT_EQ(
        runTool(QStringList{QStringLiteral("init"), hospital} + tooltest::firstEmployee(dir.path()))
            .exitCode,
        0);
    const QString main = QDir(hospital).filePath(QStringLiteral("Main.db"));
    QFile file(main);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray sound = file.readAll();
    file.close();
    // The file needs at least two 4096-byte blocks: cutting it to the first block must shorten it,
    // and overwriting the second block must land inside it.
    ASSERT_GE(sound.size(), 2 * 4096);
    // The noise keeps the file's length but replaces every byte, so nothing of the original
    // content survives.
    QByteArray noise(sound.size(), '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 131 + 7) % 251);
    QByteArray secondPage = sound;
    secondPage.replace(4096, 4096, QByteArray(4096, '\x5a'));

    struct Damage {
        const char* what;
        QByteArray content;
        // opens picks the expected message. When true, check reports a FAULT line saying the
        // engine finds the file damaged. When false, it reports the tool's own prefix, the path
        // and then the engine's words.
        bool opens; // the engine opens it; its check finds the damage
    };
    const Damage damages[] = {
        {"cut short", sound.left(4096), false},
        {"overwritten", noise, false},
        {"its table's page overwritten", secondPage, true},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Truncate matters for the "cut short" case: the shorter content must not leave the
        // earlier bytes behind as a tail.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(d.content);
        file.close();

        ToolRun run = runTool({QStringLiteral("check"), hospital});
        EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(d.opens ? QStringLiteral("FAULT   ") + main +
                                                      QStringLiteral(": the database engine "
                                                                     "finds it damaged")
                                                : QStringLiteral("pharmacy-db: ") + main +
                                                      QStringLiteral(": ")))
            << run.output.toStdString();
        if (!d.opens) {
            // Backup is tried only on the files the engine cannot open. It must fail, name the
            // file and end with its own sentence.
            run = runTool({QStringLiteral("backup"), hospital, dir.filePath(QStringLiteral("b"))});
            EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
            EXPECT_TRUE(run.output.contains(QStringLiteral("pharmacy-db: ") + main))
                << run.output.toStdString();
            // A sentence of its own after the engine's words.
            EXPECT_TRUE(run.output.contains(
                QRegularExpression(QStringLiteral("[a-z]\\. Nothing was backed up\\.\\n"))))
                << run.output.toStdString();
        }
    }
    // Restoring the sound bytes and checking clean again shows the failures came from the damage
    // alone and not from the folder.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(sound);
    file.close();
    EXPECT_EQ(runTool({QStringLiteral("check"), hospital}).exitCode, 0);
}

} // namespace
