#include "suite/HospitalNumbers.h"

#include "platform/db/Connection.h"

namespace suite::numbers {

QString take(db::Connection& connection, const QString& series, const QString& shown) {
    return connection
        .open(QStringLiteral("SELECT Pharma_TakeNumber(?, ?) AS Number"), {series, shown.trimmed()})
        .value(0, 0)
        .toString();
}

void giveBack(db::Connection& connection, const QString& series, const QString& number) {
    connection.open(QStringLiteral("SELECT Pharma_GiveBackNumber(?, ?) AS GivenBack"),
                    {series, number});
}

} // namespace suite::numbers
