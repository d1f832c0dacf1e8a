#pragma once

#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

namespace support {

// Makes a server function without arguments ("Host_ID") answer `value` on this one connection
// (a null QVariant answers NULL). Other connections keep the registered function.
void overrideServerFunction(db::Connection& connection, const QString& name, const QVariant& value);

} // namespace support
