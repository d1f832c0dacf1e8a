// What the server holds the numbers of a workstation's row to, before it is written (run by the
// rules' function of each table, WorkstationRules).

#include "hospitaldb/WorkstationValues.h"

#include "hospitaldb/NumberTaking.h"
#include "hospitaldb/ValueLimits.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"

#include <QHash>
#include <limits>

namespace hospitaldb {
namespace {

// The numbers a column may hold, as SQL literals; no `lowest`: any finite number.
struct Range {
    QString lowest;
    QString highest;
};

const QHash<QString, Range>& ranges() {
    static const QHash<QString, Range> list = [] {
        const QString amount =
            QString::number(double(limits::kLargestAmountCentavos) / 100, 'f', 2);
        const QString quantity = QString::number(limits::kLargestQuantity, 'f', 0);
        const QString stock = QString::number(limits::kLargestStock, 'f', 0);
        QHash<QString, Range> r;
        for (const char* c : {"quantity", "qtyissued"})
            r.insert(QLatin1String(c), {QLatin1Char('-') + quantity, quantity});
        // A cost rate is no amount, but no price of the hospital's is larger.
        for (const char* c : {"amount", "unitprice", "discount", "unitcost"})
            r.insert(QLatin1String(c), {QLatin1Char('-') + amount, amount});
        r.insert(QStringLiteral("stockonhand"), {QLatin1Char('-') + stock, stock});
        // The options window takes 16-bit whole numbers.
        for (const char* c : {"seniorcitizendiscount", "communicationtimer"})
            r.insert(QLatin1String(c), {QString::number(std::numeric_limits<qint16>::min()),
                                        QString::number(std::numeric_limits<qint16>::max())});
        // Sums of a workstation's own summary, and the supplier's figures: any finite number.
        for (const char* c : {"inpatientcharges", "chargereturns", "opdcharges", "cashsales", "ssl",
                              "pomonthstodeliver"})
            r.insert(QLatin1String(c), {});
        return r;
    }();
    return list;
}

// The numeric columns of a table (lower case): their names as a statement writes them, and
// whether they hold fractions (float or numeric).
struct NumericColumn {
    QString name;
    bool fraction;
};

QHash<QString, NumericColumn> numericColumnsOf(db::Connection& c, const QString& table) {
    const db::Recordset rows = c.open(
        QStringLiteral("SELECT a.attname, quote_ident(a.attname), CASE WHEN a.atttypid IN "
                       "('float4'::regtype, 'float8'::regtype, 'numeric'::regtype) THEN 1 ELSE 0 "
                       "END FROM pg_attribute a WHERE a.attrelid = ?::regclass AND a.attnum > 0 "
                       "AND NOT a.attisdropped AND a.atttypid IN ('int2'::regtype, "
                       "'int4'::regtype, 'int8'::regtype, 'float4'::regtype, 'float8'::regtype, "
                       "'numeric'::regtype)"),
        {table.toLower()});
    QHash<QString, NumericColumn> columns;
    for (const QVector<QVariant>& row : rows.rows())
        columns.insert(row.at(0).toString(), {row.at(1).toString(), row.at(2).toInt() == 1});
    return columns;
}

QString checksOf(const QString& table, const QHash<QString, NumericColumn>& numeric,
                 const QStringList& columns, bool change) {
    QString checks;
    for (const QString& given : columns) {
        const QString column = given.toLower();
        const auto found = numeric.constFind(column);
        if (found == numeric.constEnd())
            continue;
        const auto range = ranges().constFind(column);
        if (range == ranges().constEnd()) {
            if (!found->fraction)
                continue; // a whole number: its type bounds it
            throw platform::AppError(
                platform::AppError::kDatabaseError,
                QStringLiteral("The number %1.%2 a workstation writes has no limits.")
                    .arg(table, given),
                QStringLiteral("Schema"));
        }
        const QString value = QStringLiteral("NEW.%1").arg(found->name);
        // NaN is above every number on the server, and is no number between two. A zero with a
        // sign (a float's -0, which no window writes) shows as "-0": refused as they are.
        const QString outside =
            range->lowest.isEmpty()
                ? QStringLiteral("%1::text IN ('NaN', 'Infinity', '-Infinity', '-0')")
                : QStringLiteral("(NOT (%1 BETWEEN %2 AND %3) OR %1::text = '-0')")
                      .arg(QStringLiteral("%1"), range->lowest, range->highest);
        const QString held =
            range->lowest.isEmpty()
                ? QStringLiteral("a finite number")
                : QStringLiteral("a number from %1 to %2").arg(range->lowest, range->highest);
        // On a change, only a number it changes, and only from one within them: a number another
        // system left outside moves on with the postings, as a longer text stays. (A number
        // outside them that was within them changed, though -0 equals 0.)
        const QString old = QStringLiteral("OLD.%1").arg(found->name);
        const QString condition =
            QStringLiteral("%1 IS NOT NULL AND ").arg(value) + outside.arg(value) +
            (change ? QStringLiteral(" AND (%1 IS NULL OR NOT (%2))").arg(old, outside.arg(old))
                    : QString());
        checks += QStringLiteral("        IF %1 THEN\n"
                                 "            RAISE EXCEPTION USING ERRCODE = "
                                 "'numeric_value_out_of_range', MESSAGE = format('%2 of %3 holds "
                                 "%4, not %s.', %5);\n"
                                 "        END IF;\n")
                      .arg(condition, given, table, held, value);
    }
    return checks;
}

} // namespace

ValueChecks valueChecks(db::Connection& c, const QString& table, const QStringList& inserted,
                        const QStringList& updated) {
    const QHash<QString, NumericColumn> numeric = numericColumnsOf(c, table);
    return {checksOf(table, numeric, inserted, false), checksOf(table, numeric, updated, true)};
}

QString SignedColumn::name() const {
    return column.section(QLatin1Char('.'), 1).toLower();
}

QString SignedColumn::broken() const {
    return QStringLiteral("NOT (%1 %2)").arg(column, rule);
}

QString LineSigns::broken() const {
    QStringList any;
    for (const SignedColumn& s : signs)
        any << s.broken();
    return QStringLiteral("(%1)").arg(any.join(QStringLiteral(" OR ")));
}

QList<LineSigns> lineSigns(const QString& row, const QString& takenBack) {
    const auto column = [&](const char* name, const char* rule, const char* words) {
        return SignedColumn{QStringLiteral("%1.%2").arg(row, QLatin1String(name)),
                            QLatin1String(rule), QLatin1String(words)};
    };
    const SignedColumn quantity = column("Quantity", ">= 0", "a quantity of 0 or more");
    const SignedColumn issued = column("QtyIssued", ">= 0", "a quantity issued of 0 or more");
    const SignedColumn amount = column("Amount", ">= 0", "an amount of 0 or more");
    const SignedColumn givenBack = column("Amount", "<= 0", "an amount of 0 or less");
    const SignedColumn discount = column("Discount", ">= 0", "a discount of 0 or more");
    const SignedColumn cost = column("UnitCost", ">= 0", "a unit cost of 0 or more");
    const SignedColumn price = column("UnitPrice", ">= 0", "a unit price of 0 or more");
    const QString stockCard = QStringLiteral("Inventory.tbInvStockCard");
    const QString credit = numbering::returnOrCorrection(row);
    const QString takeBack = QStringLiteral("(NOT %1 AND %2)").arg(credit, takenBack);
    return {
        {stockCard,
         QStringLiteral("StockCardID"),
         QStringLiteral("a return or correction"),
         credit,
         {quantity, issued, amount, discount, cost}},
        {stockCard,
         QStringLiteral("StockCardID"),
         QStringLiteral("a receipt's take-back"),
         takeBack,
         {quantity, issued, givenBack, discount, cost}},
        {stockCard,
         QStringLiteral("StockCardID"),
         QStringLiteral("a charge"),
         QStringLiteral("NOT %1 AND NOT %2").arg(credit, takeBack),
         {quantity, issued, amount, discount, cost}},
        {QStringLiteral("Inventory.tbPharmaCashStockCard"),
         QStringLiteral("CashStockCardID"),
         QStringLiteral("a cash sale's line"),
         QStringLiteral("true"),
         {quantity, price, discount, amount}},
        {QStringLiteral("Billing.tbCashCommunication"),
         QStringLiteral("CashCommID"),
         QStringLiteral("an assessment's line"),
         QStringLiteral("true"),
         {quantity, price, amount}},
    };
}

} // namespace hospitaldb
