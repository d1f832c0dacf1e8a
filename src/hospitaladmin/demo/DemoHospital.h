#pragma once

#include "hospitaladmin/Progress.h"

#include <QString>

namespace db {
class Connection;
}

// The demo hospital: made by `pharmacy-db init --demo`, the tests and the benchmarks. The program
// itself never links it, so that neither the demo's people nor their passwords are in it.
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

// Fills an initialised hospital with a generated one, in one transaction. The same size and
// server clock give the same hospital. Passwords are enciphered with the key and seed of the
// hospital's settings file (`settings`, else the one of the connection's location). `progress`
// is told how far the filling has come.
void fillDemo(db::Connection& connection, const DemoSize& size, const QString& settings = {},
              const Progress& progress = {});

} // namespace hospitaldb
