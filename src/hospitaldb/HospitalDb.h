#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace hospitaldb {

// Sizes of a generated hospital. The defaults make the demo hospital; tests and benchmarks ask
// for smaller or much larger ones.
struct DemoSize {
    int admittedPatients = 40;
    int outPatients = 15;
    int drugs = 320;
    int pendingRequests = 60;
    qint64 stockCardLines = 2000;
    unsigned seed = 20261212;

    static DemoSize small(); // a quick, fully featured data set for tests
};

// Registers the hospital database's stand-in stored procedures and server functions (idempotent).
// Must run before the first connection is opened.
void registerStandIns();

// Makes an empty hospital data folder: the seven database files with their schema and the
// folder's settings (a new random cipher key and seed). The folder may exist but must hold no
// database yet.
void initDataFolder(const QString& folder);

// Creates every module's tables that the open folder lacks (initDataFolder runs it).
void applySchema(db::Connection& connection);

// Fills an initialised folder with a generated hospital, in one transaction. The same size and
// server clock give the same hospital. Passwords are enciphered with the folder's key and seed.
void fillDemo(db::Connection& connection, const DemoSize& size);

// The folder's settings file ("hospital.ini", section "Security"), and the cipher key and seed
// that the password table is enciphered with (seed -1 when missing).
QString settingsFile(const QString& folder);
QString cipherKey(const QString& folder);
int cipherSeed(const QString& folder);

} // namespace hospitaldb
