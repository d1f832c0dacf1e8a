// pharmacy-db check: who wrote the rows a check names, where a server records it.

#include "hospitaladmin/LineWriters.h"

#include "platform/db/Connection.h"

#include <QStringList>

namespace hospitaldb {
namespace {

// Joins the log-ins in the first column of every row into one suffix, such as " (written by ws1,
// ws2)". It returns an empty string when the query found no rows, so callers can append the result
// as it is.
QString named(const db::Recordset& logIns) {
    QStringList names;
    for (int r = 0; r < logIns.recordCount(); ++r)
        names << logIns.value(r, 0).toString();
    return names.isEmpty()
               ? QString()
               : QStringLiteral(" (written by %1)").arg(names.join(QStringLiteral(", ")));
}

} // namespace

LineWriters::LineWriters(db::Connection& connection) : connection_(connection) {
    // Only a PostgreSQL connection is queried. The answer is 1 only when the table exists and this
    // log-in may SELECT it. It is asked once, so a grant made later is not seen by this object.
    readable_ = connection.engine() == db::Engine::PostgreSQL &&
                connection
                        .open(QStringLiteral(
                            "SELECT CASE WHEN to_regclass('inventory.tblinewriters') IS NOT NULL "
                            "AND has_table_privilege('inventory.tblinewriters', 'SELECT') "
                            "THEN 1 ELSE 0 END"))
                        .value(0, 0)
                        .toInt() == 1;
}

QString LineWriters::ofLine(qint64 line, const QString& table) const {
    if (!readable_)
        return {};
    // The table name is lowered so that the caller may pass any case. Only INSERT records count as
    // writing the line.
    return named(connection_.open(
        QStringLiteral("SELECT DISTINCT LogIn FROM inventory.tblinewriters WHERE TableName = ? "
                       "AND LineID = ? AND Action = 'INSERT' ORDER BY 1"),
        {table.toLower(), line}));
}

QString LineWriters::ofLines(const QString& where, const QVariant& value) const {
    if (!readable_)
        return {};
    // `where` is pasted into the SQL text. It must refer to the stock card as `s` and hold exactly
    // one `?`, which `value` binds.
    return named(connection_.open(
        QStringLiteral("SELECT DISTINCT w.LogIn FROM inventory.tbinvstockcard s JOIN "
                       "inventory.tblinewriters w ON w.TableName = 'tbinvstockcard' AND "
                       "w.LineID = s.StockCardID AND w.Action = 'INSERT' WHERE %1 ORDER BY 1")
            .arg(where),
        {value}));
}

QString LineWriters::ofRow(const QString& table,
                           const QList<std::pair<QString, QVariant>>& key) const {
    if (!readable_)
        return {};
    QString sql = QStringLiteral("SELECT DISTINCT LogIn FROM inventory.tblinewriters WHERE "
                                 "TableName = ? AND Action = 'INSERT'");
    QVariantList values{table};
    // Each key column adds one condition on the JSON LineKey, compared as text. For example,
    // {("seriesid","A")} binds "seriesid" then "A". An empty key matches every insert into
    // `table`.
    for (const auto& [column, value] : key) {
        sql += QStringLiteral(" AND LineKey ->> CAST(? AS TEXT) = ?");
        values << column << value;
    }
    return named(connection_.open(sql + QStringLiteral(" ORDER BY 1"), values));
}

QString LineWriters::lastSetOf(const QString& table, const QString& seriesID) const {
    if (!readable_)
        return {};
    // `seriesID` is bound twice. When it is empty, "? = ''" turns the filter off; otherwise it is
    // matched case-insensitively. The highest WriteID counts as the latest change.
    const db::Recordset last = connection_.open(
        QStringLiteral("SELECT LogIn, WrittenAt FROM inventory.tblinewriters WHERE TableName "
                       "= ? AND Action <> 'DELETE' AND (? = '' OR lower(LineKey ->> "
                       "'seriesid') = lower(?)) ORDER BY WriteID DESC LIMIT 1"),
        {table, seriesID, seriesID});
    return last.eof() ? QString()
                      : QStringLiteral(" (set last by %1 at %2 UTC)")
                            .arg(last.value(0, 0).toString(), last.value(0, 1).toString());
}

} // namespace hospitaldb
