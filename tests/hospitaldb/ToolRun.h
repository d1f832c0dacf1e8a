#pragma once

// The built pharmacy-db, run as a user runs it.

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace tooltest {

struct ToolRun {
    int exitCode;
    QString output; // what it wrote, to its output and its errors
};

inline ToolRun runTool(const QStringList& args) {
    QProcess tool;
    tool.setProgram(QStringLiteral(PHARMACY_DB_TOOL));
    tool.setArguments(args);
    tool.start();
    EXPECT_TRUE(tool.waitForFinished(60000));
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromLocal8Bit(tool.readAllStandardOutput() + tool.readAllStandardError())};
}

} // namespace tooltest
