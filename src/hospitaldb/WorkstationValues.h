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

// A number of a line that its kind holds to a sign: `rule` (SQL, after the column: "> 0") and
// the same in words ("a quantity above 0").
struct SignedColumn {
    QString column;
    QString rule;
    QString words;
};

// One kind of line a workstation writes that charges or credits a patient or moves stock, and the
// signs the program writes for it (every window posts a quantity above 0, which a return or a
// correction puts back; what a patient is credited stands on a return or correction, and the one
// line of a charge's kind with an amount below 0 is what a receipt's replacement takes back of
// the receipt). Nothing the program writes is below 0 but that amount; a 0 has no sign, and
// moves and credits nothing (a line written with no quantity holds 0):
// - a return or correction (tbInvStockCard): a quantity and an amount of 0 or more;
// - a line of a receipt's replacement, under the receipt's number (tbInvStockCard): a quantity
//   of 0 or more (its amount is below 0 where it takes an item of the receipt back);
// - any other stock-card line, a charge of every window and a cash sale's: a quantity and an
//   amount of 0 or more;
// - a cash sale's line on the cash stock card, and an assessment's line: a quantity, a unit price
//   and an amount of 0 or more.
// A number left NULL is held to nothing here (the value rules let it be).
struct LineSigns {
    QString table; // as the program names it ("Inventory.tbInvStockCard")
    QString key;   // the table's key column
    QString what;  // the kind ("a charge")
    QString kind;  // SQL condition over the row: a line of this kind
    QList<SignedColumn> signs;

    // SQL condition over the row: one of its numbers breaks its kind's signs.
    QString broken() const;
    // The signs, in words ("a quantity above 0 and an amount of 0 or more").
    QString held() const;
};
// The kinds, over the row `row` ("NEW", or a query's alias); `underReceipt` (SQL over the row) is
// whether a stock-card line stands under the receipt a replacement takes back.
QList<LineSigns> lineSigns(const QString& row, const QString& underReceipt);

} // namespace hospitaldb
