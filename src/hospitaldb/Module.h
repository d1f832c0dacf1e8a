#pragma once

#include "hospitaldb/HospitalDb.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace hospitaldb {

// One part of the hospital database: its tables and its stand-in procedures and functions. Every
// module lives in files of its own and is listed once in Modules.cpp; initDataFolder and
// registerStandIns run all of them in list order. Its share of the demo hospital is a filler of
// the demo library (demo/DemoModule.h), which only pharmacy-db and the tests link.
struct Module {
    QString name;
    // Schema scripts; tables and indexes are named with their database ("Inventory.tbInvMaster",
    // "CREATE INDEX Inventory.ixName ON tbInvMaster(...)"), statements use IF NOT EXISTS.
    QStringList schema;
    // Registers the module's procedures and server functions in db::Registry (may be empty).
    void (*registerStandIns)() = nullptr;
};

// Every module, in the order they build on each other.
const std::vector<Module>& modules();

// The modules themselves (each defined in its own file).
Module baseModule();

} // namespace hospitaldb
