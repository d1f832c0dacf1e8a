#pragma once

#include "platform/db/Recordset.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

namespace db {

class Connection;

// The hospital database's stored procedures and server functions. The program only calls them by
// name; the hospital database layer registers what stands behind each name.
namespace Registry {

using Procedure = std::function<Recordset(Connection&, const QVariantList& args)>;
using ServerFunction = std::function<QVariant(Connection&, const QVariantList& args)>;
using SessionValue = std::function<QVariant()>;

// Names are given with their database ("Inventory.Pharma_GetShift"; ".." and ".dbo." also
// accepted) and match without regard to case.
void addProcedure(const QString& name, Procedure procedure);
// A later registration of a name replaces the earlier one (tests rely on it). The hospital
// database's modules must register each name once: a registration pass records the names that
// came twice within it.
void beginRegistrationPass();
QStringList namesRegisteredTwiceInPass();
Procedure procedure(const QString& name);
bool hasProcedure(const QString& name);

// A scalar SQL function, usable inside any statement ("Host_ID()"). argCount -1: any number.
// The embedded engine runs it in the program; a server has its own SQL function of the name,
// installed with the schema.
void addFunction(const QString& name, int argCount, ServerFunction function);
struct FunctionEntry {
    QString name;
    int argCount;
    ServerFunction function;
};
QList<FunctionEntry> functions();

// What this workstation tells a server's function without arguments: before a statement that
// calls `function`, the layer sets the server's session setting "pharmacy.<function>" (lower
// case) to the value ('' for NULL), which the server's function reads.
void addSessionValue(const QString& function, SessionValue value);
struct SessionEntry {
    QString name; // lower case
    SessionValue value;
};
QList<SessionEntry> sessionValues();

// Installs every registered function on an open connection of the embedded engine again.
void installFunctions(Connection& connection);

// What the hospital database layer does with a hospital the program has just opened (bring an
// older data folder up to date, refuse a server of another version). It throws AppError to refuse.
using OpenedCheck = std::function<void(Connection&)>;
void setOpenedCheck(OpenedCheck check);
void checkOpened(Connection& connection);

} // namespace Registry
} // namespace db
