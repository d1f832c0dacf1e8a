#pragma once

#include "hospitaldb/HospitalDb.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace hospitaldb {

// One part of the hospital database: its tables and its stand-in procedures and functions. Every
// module lives in files of its own and is listed once in Modules.cpp; initDataFolder and
// registerStandIns run all of them in list order. Its share of the demo hospital is a filler of
// the demo library (hospitaladmin/demo/DemoModule.h), which only pharmacy-db and the tests link.
struct Module {
    QString name;
    // Schema scripts in the embedded engine's form, which hospitaldb::schema translates for a
    // server; tables and indexes are named with their database ("Inventory.tbInvMaster",
    // "CREATE INDEX IF NOT EXISTS Inventory.ixName ON tbInvMaster(...)"), statements use IF NOT
    // EXISTS, columns are TEXT, INTEGER, REAL or BLOB.
    QStringList schema;
    // The module's server functions as SQL functions of a database server (the embedded engine
    // runs the C++ stand-ins that registerStandIns registers under the same names).
    QStringList serverFunctions;
    // Registers the module's procedures and server functions in db::Registry (may be empty).
    void (*registerStandIns)() = nullptr;
};

// How a stand-in procedure reads the values of a call, as the server reads its typed parameters.
// An argument the call leaves out reads as one passed as NULL.
QVariant argValue(const QVariantList& args, int index);
// A text parameter, as given; NULL reads as empty text.
QString argText(const QVariantList& args, int index);
// A text parameter the stand-in looks a row up by: blanks around it do not count.
QString argKey(const QVariantList& args, int index);
// A float or money parameter: NULL and blank text are NULL; a number, or text that reads as one
// (blanks around it ignored), is that number as a double. Other text fails as the server's
// conversion does.
QVariant argNumber(const QVariantList& args, int index);
// An integer parameter: as argNumber, the number cut to a whole one (toward 0) as an int.
QVariant argInteger(const QVariantList& args, int index);

// Every module, in the order they build on each other.
const std::vector<Module>& modules();

// The modules themselves (each defined in its own file).
Module baseModule();

} // namespace hospitaldb
