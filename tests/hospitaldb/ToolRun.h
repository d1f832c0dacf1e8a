#pragma once

// The built pharmacy-db, run as a user runs it.

#include "support/Waits.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace tooltest {

struct ToolRun {
    int exitCode;
    QString output; // what it wrote, to its output and its errors
};

// How long a run of the tool is waited for (support::kRunDeadline): far past what it takes, so
// that a machine busy with other work fails no test for its speed; a tool that does not end by
// then fails its test, and is killed.
inline constexpr int kToolWaitMilliseconds =
    int(std::chrono::milliseconds(support::kRunDeadline).count());

// `input`: what it reads on its standard input (which is no terminal).
inline ToolRun runTool(const QStringList& args, const QByteArray& input = {}) {
    QProcess tool;
    tool.setProgram(QStringLiteral(PHARMACY_DB_TOOL));
    tool.setArguments(args);
    tool.start();
    tool.write(input);
    tool.closeWriteChannel();
    support::waitForEnd(tool, QStringLiteral("pharmacy-db %1 to end").arg(args.value(0)));
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromLocal8Bit(tool.readAllStandardOutput() + tool.readAllStandardError())};
}

// A file `name` in `folder` that holds `text`; its path.
inline QString writeFile(const QString& folder, const QString& name, const QByteArray& text) {
    QFile file(QDir(folder).filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return file.fileName();
}

// The options that give a new hospital (pharmacy-db init without --demo) its first employee, his
// password in a file of `folder`.
inline QStringList firstEmployee(const QString& folder) {
    QFile secret(QDir(folder).filePath(QStringLiteral("first-employee-password")));
    EXPECT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("SUPER26\n");
    return {QStringLiteral("--employee"),      QStringLiteral("2001"),
            QStringLiteral("--name"),          QStringLiteral("GARCIA, ROSARIO T."),
            QStringLiteral("--password-file"), secret.fileName()};
}

} // namespace tooltest
