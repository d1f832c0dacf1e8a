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

// A number of a line that its kind holds to a sign: `rule` (SQL, after the column: ">= 0") and
// the same in words ("a quantity of 0 or more").
struct SignedColumn {
    QString column; // over the row ("NEW.Quantity")
    QString rule;
    QString words;

    // The column's name as a refusal or a finding shows it ("quantity").
    QString name() const;
    // SQL condition over the row: the number breaks its sign (a NULL breaks none).
    QString broken() const;
};

// One kind of line a workstation writes that charges or credits a patient or moves stock, and the
// signs the program writes for it. Every window posts a quantity above 0 (and a quantity issued, a
// discount and a unit cost of 0 or more, or none), which a return or a correction puts back;
// what a patient is credited stands on a return or correction, and the one line of a charge's
// kind with an amount below 0 is what a receipt's replacement takes back of the receipt, at the
// places where it takes the receipt back (receiptTakeBack, StockOnHand.h). Nothing the
// program writes is below 0 but that amount; a 0 has no sign, and moves and credits nothing (a
// line written with no quantity holds 0):
// - a return or correction (tbInvStockCard): a quantity, a quantity issued, an amount, a discount
//   and a unit cost of 0 or more;
// - a receipt's take-back, what its replacement takes back (tbInvStockCard, `takenBack`): the
//   same, but an amount of 0 or less;
// - any other stock-card line, a charge of every window, a cash sale's and a replacement's new
//   item: the same as a return's;
// - a cash sale's line on the cash stock card: a quantity, a unit price, a discount and an amount
//   of 0 or more; an assessment's line: a quantity, a unit price and an amount of 0 or more.
// A number left NULL is held to nothing here (the value rules let it be).
struct LineSigns {
    QString table; // as the program names it ("Inventory.tbInvStockCard")
    QString key;   // the table's key column
    QString what;  // the kind ("a charge")
    QString kind;  // SQL condition over the row: a line of this kind
    QList<SignedColumn> signs;

    // SQL condition over the row: one of its numbers breaks its kind's signs.
    QString broken() const;
};
// The kinds, over the row `row` ("NEW", or a query's alias); `takenBack` (SQL over the row) is
// whether a stock-card line that is no return or correction is what a receipt's replacement takes
// back: on a server's rules, a line at its place under a receipt its log-in took for it; in the
// check, one of an amount below 0 at its place (receiptTakeBack, StockOnHand.h).
QList<LineSigns> lineSigns(const QString& row, const QString& takenBack);

} // namespace hospitaldb
