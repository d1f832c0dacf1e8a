#include "platform/db/Registry.h"

#include "platform/AppError.h"
#include "platform/db/Connection.h"

#include <QHash>
#include <QSet>
#include <sqlite3.h>

namespace db::Registry {
namespace {

QString key(const QString& name) {
    return normalizeNames(name).trimmed().toLower();
}

QHash<QString, Procedure>& procedures() {
    static QHash<QString, Procedure> map;
    return map;
}

struct FunctionEntry {
    QString name;
    int argCount;
    ServerFunction function;
};

QList<FunctionEntry>& functions() {
    static QList<FunctionEntry> list;
    return list;
}

struct Bound {
    Connection* connection;
    ServerFunction function;
};

QVariant fromSqlite(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                          sqlite3_value_bytes(v)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default: return QVariant();
    }
}

void trampoline(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* bound = static_cast<Bound*>(sqlite3_user_data(ctx));
    QVariantList args;
    for (int i = 0; i < argc; ++i)
        args << fromSqlite(argv[i]);
    try {
        const QVariant r = bound->function(*bound->connection, args);
        if (r.isNull()) {
            sqlite3_result_null(ctx);
            return;
        }
        switch (r.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong:
            sqlite3_result_int64(ctx, r.toLongLong());
            break;
        case QMetaType::Double: sqlite3_result_double(ctx, r.toDouble()); break;
        default: {
            const QByteArray t = r.toString().toUtf8();
            sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        }
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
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
    pass() = Pass{};
}

QStringList namesRegisteredTwiceInPass() {
    return pass().twice;
}

void addProcedure(const QString& name, Procedure procedure) {
    const QString k = key(name);
    if (pass().seen.contains(k) && !pass().twice.contains(k))
        pass().twice.append(k);
    pass().seen.insert(k);
    procedures().insert(k, std::move(procedure));
}

Procedure procedure(const QString& name) {
    return procedures().value(key(name));
}

bool hasProcedure(const QString& name) {
    return procedures().contains(key(name));
}

void addFunction(const QString& name, int argCount, ServerFunction function) {
    for (auto& entry : functions())
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0 && entry.argCount == argCount) {
            entry.function = std::move(function);
            return;
        }
    functions().append({name, argCount, std::move(function)});
}

void installFunctions(Connection& connection) {
    for (const auto& entry : functions()) {
        auto* bound = new Bound{&connection, entry.function};
        const int rc = sqlite3_create_function_v2(
            connection.handle(), entry.name.toUtf8().constData(), entry.argCount, SQLITE_UTF8,
            bound, trampoline, nullptr, nullptr, [](void* p) { delete static_cast<Bound*>(p); });
        if (rc != SQLITE_OK) {
            delete bound;
            throw platform::AppError(platform::AppError::kDatabaseError,
                                     QStringLiteral("Cannot install the function %1.").arg(entry.name),
                                     QStringLiteral("Connection.Open"));
        }
    }
}

} // namespace db::Registry
