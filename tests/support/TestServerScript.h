#pragma once

// scripts/test-server, run by a test for a PostgreSQL server of its own beside the test server
// (a standby, a server it stops and starts again, a second cluster of the same user's).

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace support {

// Runs scripts/test-server with `args`; what it printed in `output`. A server it starts is this
// process's: it stops, and its folder goes, once this process has gone, however it ended.
inline bool runTestServer(const QStringList& args, QString* output = nullptr) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PHARMACY_TEST_SERVER_OWNER"),
               QString::number(QCoreApplication::applicationPid()));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(PHARMACY_SOURCE_DIR "/scripts/test-server"), args);
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "test-server " << args.join(' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return true;
}

} // namespace support
