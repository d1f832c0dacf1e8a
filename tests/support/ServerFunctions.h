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

// The tests' fixed clock on the test server. A hospital's clock there is the owner's to fix (its
// row of inventory.tbpharmaclock, which Getdate() reads): from followFixedClock until
// stopFollowingFixedClock, whenever a test fixes, moves or frees the clocks
// (platform::clock::setFixed, FixedClock), the hospital the owner's `ownerUrl` logs on to is
// fixed at the server's fixed time, and runs on its own clock again once they are free.
void followFixedClock(const QString& ownerUrl);
void stopFollowingFixedClock(const QString& ownerUrl);

} // namespace support
