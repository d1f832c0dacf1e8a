// What only pharmacy-db carries, never the program a hospital runs: the demo hospital's people and
// passwords, which make demo folders, and the owner's administration of a hospital.

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace {

QByteArray contentsOf(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll();
}

// The program with the libraries of its own that it runs with (a developer's build links them
// shared).
QByteArray programWithItsLibraries() {
    QByteArray program = contentsOf(PHARMACY_PROGRAM);
    for (const QString& library : QString::fromLocal8Bit(PHARMACY_PROGRAM_LIBRARIES).split('|'))
        program += contentsOf(library.toLocal8Bit().constData());
    return program;
}

TEST(DemoData, OnlyTheDatabaseToolCarriesTheDemoLogOns) {
    const QByteArray program = programWithItsLibraries();
    const QByteArray tool = contentsOf(PHARMACY_DB_TOOL);
    ASSERT_FALSE(program.isEmpty());
    // Demo passwords and an employee's name.
    for (const char* demo : {"NURSE01", "REYES03", "VILLANUEVA"}) {
        EXPECT_TRUE(tool.contains(demo)) << demo;
        EXPECT_FALSE(program.contains(demo)) << demo;
    }
}

// The owner's functions by their linker names, which a program holds where it defines or calls
// them: the tool calls each of them, the program none.
TEST(OwnersAdministration, OnlyTheDatabaseToolLinksIt) {
    const QByteArray program = programWithItsLibraries();
    const QByteArray tool = contentsOf(PHARMACY_DB_TOOL);
    ASSERT_FALSE(program.isEmpty());
    for (const QByteArray function :
         {"initDataFolder", "initServer", "copyToServer", "grantWorkstations", "removeWorkstation",
          "backupDataFolder", "restoreDataFolder", "dumpServer", "restoreServer", "checkHospital",
          "addEmployee", "workstationSessions", "endSessions"}) {
        const QByteArray name = "10hospitaldb" + QByteArray::number(function.size()) + function;
        EXPECT_TRUE(tool.contains(name)) << function.constData();
        EXPECT_FALSE(program.contains(name)) << function.constData();
    }
}

} // namespace
