#pragma once

#include "platform/db/Recordset.h"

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
void addFunction(const QString& name, int argCount, ServerFunction function);

// Installs every registered function on a newly opened connection.
void installFunctions(Connection& connection);

} // namespace Registry
} // namespace db
