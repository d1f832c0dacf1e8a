// The demo hospital's people and passwords are in pharmacy-db, which makes demo folders, and never
// in the program a hospital runs.

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray contentsOf(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll();
}

TEST(DemoData, OnlyTheDatabaseToolCarriesTheDemoLogOns) {
    const QByteArray program = contentsOf(PHARMACY_PROGRAM);
    const QByteArray tool = contentsOf(PHARMACY_DB_TOOL);
    ASSERT_FALSE(program.isEmpty());
    // Demo passwords and an employee's name.
    for (const char* demo : {"NURSE01", "REYES03", "VILLANUEVA"}) {
        EXPECT_TRUE(tool.contains(demo)) << demo;
        EXPECT_FALSE(program.contains(demo)) << demo;
    }
}

} // namespace
