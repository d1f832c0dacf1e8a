// The demo hospital's people and passwords are in pharmacy-db, which makes demo folders, and never
// in the program a hospital runs.

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace {

QByteArray contentsOf(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll();
}

TEST(DemoData, OnlyTheDatabaseToolCarriesTheDemoLogOns) {
    // The program with the libraries of its own that it runs with (a developer's build links
    // them shared).
    QByteArray program = contentsOf(PHARMACY_PROGRAM);
    for (const QString& library : QString::fromLocal8Bit(PHARMACY_PROGRAM_LIBRARIES).split('|'))
        program += contentsOf(library.toLocal8Bit().constData());
    const QByteArray tool = contentsOf(PHARMACY_DB_TOOL);
    ASSERT_FALSE(program.isEmpty());
    // Demo passwords and an employee's name.
    for (const char* demo : {"NURSE01", "REYES03", "VILLANUEVA"}) {
        EXPECT_TRUE(tool.contains(demo)) << demo;
        EXPECT_FALSE(program.contains(demo)) << demo;
    }
}

} // namespace
