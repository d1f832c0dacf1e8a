#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace hospitaldb {

// The numbers of a workstation's row that the server holds to what a window of the program
// writes there (ValueLimits.h): quantities, amounts, prices, discounts, costs and the stock on
// hand within the program's own limits, the options within what their window takes, every other
// fraction finite (no NaN or infinity). A number out of them is refused with SQLSTATE 22003,
// naming the column, the table and the limits.
struct ValueChecks {
    QString onInsert; // PL/pgSQL of the row NEW, for the rules' function
    QString onUpdate; // the same for the columns a change changes
};

// The checks of `table`'s numeric columns among `inserted` and `updated` (the columns a
// workstation names in the rows it adds, and those it changes). Throws when a fraction a
// workstation writes has no limit here.
ValueChecks valueChecks(db::Connection& c, const QString& table, const QStringList& inserted,
                        const QStringList& updated);

} // namespace hospitaldb
