#include "support/ServerFunctions.h"

#include "platform/db/Connection.h"

#include <sqlite3.h>
#include <stdexcept>

namespace support {

void overrideServerFunction(db::Connection& connection, const QString& name,
                            const QVariant& value) {
    auto* answer = new QVariant(value);
    const int rc = sqlite3_create_function_v2(
        connection.handle(), name.toUtf8().constData(), 0, SQLITE_UTF8, answer,
        [](sqlite3_context* ctx, int, sqlite3_value**) {
            const auto* v = static_cast<const QVariant*>(sqlite3_user_data(ctx));
            if (v->isNull()) {
                sqlite3_result_null(ctx);
                return;
            }
            const QByteArray text = v->toString().toUtf8();
            sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        },
        nullptr, nullptr, [](void* p) { delete static_cast<QVariant*>(p); });
    if (rc != SQLITE_OK)
        throw std::runtime_error("cannot override the server function " + name.toStdString());
}

} // namespace support
