// The project builds as a part of another CMake project: its files are named from its own source
// folder, never from the top of whatever build includes it.

#include "support/Waits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Subproject, ConfiguresInsideAnotherProject) {
    QTemporaryDir host;
    ASSERT_TRUE(host.isValid());
    QFile lists(host.filePath(QStringLiteral("CMakeLists.txt")));
    ASSERT_TRUE(lists.open(QIODevice::WriteOnly));
    lists.write(QByteArrayLiteral("cmake_minimum_required(VERSION 3.25)\n"
                                  "project(Host LANGUAGES CXX)\n"
                                  "add_subdirectory(\"" PHARMACY_SOURCE_DIR "\" pharmacy)\n"));
    lists.close();

    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(PHARMACY_CMAKE_COMMAND),
                {QStringLiteral("-S"), host.path(), QStringLiteral("-B"),
                 host.filePath(QStringLiteral("build")), QStringLiteral("-G"),
                 QStringLiteral(PHARMACY_CMAKE_GENERATOR)});
    ASSERT_TRUE(support::waitForEnd(cmake, QStringLiteral("cmake to configure the host project")));
    const QString output = QString::fromLocal8Bit(cmake.readAll());
    ASSERT_EQ(cmake.exitCode(), 0) << output.toStdString();

    // Every folder the compiler is told to look in, and every folder the program is built to
    // find, is one of the project's own.
    QFile commands(host.filePath(QStringLiteral("build/compile_commands.json")));
    ASSERT_TRUE(commands.open(QIODevice::ReadOnly));
    const QJsonArray units = QJsonDocument::fromJson(commands.readAll()).array();
    ASSERT_FALSE(units.isEmpty());
    const QRegularExpression folders(QStringLiteral(R"((?:-I|-isystem |_DIR=\\?")([^ "\\]+))"));
    const QString build = host.filePath(QStringLiteral("build"));
    int seen = 0;
    for (const auto& unit : units) {
        const QString command = unit.toObject().value(QStringLiteral("command")).toString();
        for (const auto& match : folders.globalMatch(command)) {
            const QString folder = match.captured(1);
            if (!folder.startsWith(QLatin1Char('/')) || folder.startsWith(build))
                continue; // generated in the build
            ++seen;
            EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
        }
    }
    EXPECT_GT(seen, 0);
}

} // namespace
