#include "support/ServerFunctions.h"

#include "platform/db/Connection.h"

namespace support {

void overrideServerFunction(db::Connection& connection, const QString& name,
                            const QVariant& value) {
    connection.overrideFunction(name, value);
}

} // namespace support
