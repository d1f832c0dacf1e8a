/*
 * Keeps process-wide tables, each a function-local static built on first use, for stored
 * procedures, server functions and session values, plus one hook run on a newly opened connection.
 * Procedure names pass through key(), so names that differ only in case, outer blanks or a
 * '..'/'.dbo.' part share one entry.
 */
#include "platform/db/Registry.h"

#include "platform/AppError.h"
#include "platform/db/Connection.h"

#include <QHash>
#include <QSet>

namespace db::Registry {
namespace {

QString key(const QString& name) {
    // Example: " Inventory..Pharma_GetShift" becomes "inventory.pharma_getshift".
    return normalizeNames(name).trimmed().toLower();
}

QHash<QString, Procedure>& procedures() {
    static QHash<QString, Procedure> map;
    return map;
}

QList<FunctionEntry>& functionList() {
    static QList<FunctionEntry> list;
    return list;
}

} // namespace

struct Pass {
    QSet<QString> seen;
    QStringList twice;
};
static Pass& pass() {
    static Pass p;
    return p;
}

void beginRegistrationPass() {
    // Clears the seen names and the duplicates only; procedures already registered are kept.
    pass() = Pass{};
}

QStringList namesRegisteredTwiceInPass() {
    return pass().twice;
}

void addProcedure(const QString& name, Procedure procedure) {
    const QString k = key(name);
    // A name registered a third time is still listed only once in twice.
    if (pass().seen.contains(k) && !pass().twice.contains(k))
        pass().twice.append(k);
    pass().seen.insert(k);
    procedures().insert(k, std::move(procedure));
}

Procedure procedure(const QString& name) {
    // An unknown name gives an empty Procedure, which must be tested before it is called.
    return procedures().value(key(name));
}

bool hasProcedure(const QString& name) {
    return procedures().contains(key(name));
}

void addFunction(const QString& name, int argCount, ServerFunction function) {
    for (auto& entry : functionList())
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0 && entry.argCount == argCount) {
            entry.function = std::move(function);
            return;
        }
    functionList().append({name, argCount, std::move(function)});
}

QList<FunctionEntry> functions() {
    return functionList();
}

namespace {
QList<SessionEntry>& sessionList() {
    static QList<SessionEntry> list;
    return list;
}
} // namespace

void addSessionValue(const QString& function, SessionValue value) {
    // Only lower-cased, not trimmed or normalized like procedure keys, so the match below is exact
    // on the lower-cased text.
    const QString name = function.toLower();
    for (auto& entry : sessionList())
        if (entry.name == name) {
            entry.value = std::move(value);
            return;
        }
    sessionList().append({name, std::move(value)});
}

QList<SessionEntry> sessionValues() {
    return sessionList();
}

void installFunctions(Connection& connection) {
    connection.reinstallFunctions();
}

namespace {
OpenedCheck& openedCheck() {
    static OpenedCheck check;
    return check;
}
} // namespace

void setOpenedCheck(OpenedCheck check) {
    openedCheck() = std::move(check);
}

void checkOpened(Connection& connection) {
    // With no check set, any opened connection is accepted as is.
    if (openedCheck())
        openedCheck()(connection);
}

} // namespace db::Registry
