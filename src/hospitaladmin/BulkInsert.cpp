/*
 * Buffers rows for one table and writes them through multi-row INSERT statements whose
 * placeholders match the buffered values in order. The constructor settles the batch size and
 * builds the full-batch SQL once; add writes each full batch with it, and flush writes the partial
 * remainder with a statement sized to it. DeferredIndexes drops a table's schema indexes when it
 * is constructed and replays their definitions in rebuild, which belongs after the last row is
 * written.
 */
#include "hospitaladmin/BulkInsert.h"

#include "hospitaldb/Schema.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"

#include <QRegularExpression>

namespace hospitaldb {
namespace {
// SQLite takes at most 32766 bound values in one statement; stay well below.
constexpr int kMaxValuesPerStatement = 4000;
constexpr int kMaxRowsPerStatement = 64;
} // namespace

BulkInsert::BulkInsert(db::Connection& connection, QString table, QStringList columns,
                       int batchRows)
    : connection_(connection), table_(std::move(table)), columns_(std::move(columns)) {
    // The batch is sized so that rows times columns stays under the value limit: 10 columns give
    // 4000/10 = 400 rows by values, capped to 64; 100 columns give 40. The max keeps at least one
    // row for very wide tables.
    const int byValues = std::max(1, kMaxValuesPerStatement / int(columns_.size()));
    // A batch size the caller gives is taken as it is, without the caps.
    batchRows_ = batchRows > 0 ? batchRows : std::min(kMaxRowsPerStatement, byValues);
    batchSql_ = statement(batchRows_);
    pending_.reserve(batchRows_ * columns_.size());
}

BulkInsert::~BulkInsert() {
    Q_ASSERT_X(pendingRows_ == 0, "BulkInsert", "rows left unwritten: call flush()");
}

// For columns a,b and 2 rows this builds INSERT INTO t (a,b) VALUES (?,?),(?,?).
QString BulkInsert::statement(int rows) const {
    QString one = QStringLiteral("(?");
    for (int i = 1; i < columns_.size(); ++i)
        one += QStringLiteral(",?");
    one += QLatin1Char(')');
    QStringList values;
    for (int i = 0; i < rows; ++i)
        values << one;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(table_, columns_.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
}

void BulkInsert::add(const QVariantList& row) {
    if (row.size() != columns_.size())
        throw platform::AppError(platform::AppError::kDatabaseError,
                                 QStringLiteral("%1 takes %2 values a row, not %3.")
                                     .arg(table_)
                                     .arg(columns_.size())
                                     .arg(row.size()),
                                 QStringLiteral("hospitaldb.BulkInsert"));
    pending_ += row;
    // pending_ holds the values flat, row after row, so a full batch binds exactly batchSql_'s
    // placeholders.
    if (++pendingRows_ == batchRows_) {
        connection_.execute(batchSql_, pending_);
        written_ += pendingRows_;
        pending_.clear();
        pendingRows_ = 0;
    }
}

void BulkInsert::flush() {
    if (pendingRows_ == 0)
        return;
    // The rows left over are fewer than a batch, so they need their own statement sized to them.
    connection_.execute(statement(pendingRows_), pending_);
    written_ += pendingRows_;
    pending_.clear();
    pendingRows_ = 0;
}

} // namespace hospitaldb

namespace hospitaldb {

DeferredIndexes::DeferredIndexes(db::Connection& connection, const QString& database,
                                 const QString& table)
    : connection_(connection), database_(database) {
    // Captures the dotted name that follows IF NOT EXISTS, which DROP INDEX needs.
    static const QRegularExpression name(
        QStringLiteral("INDEX\\s+IF\\s+NOT\\s+EXISTS\\s+(\\w+\\.\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& sql : schema::indexesOf(database + QLatin1Char('.') + table)) {
        definitions_ << sql;
        connection_.execute(
            QStringLiteral("DROP INDEX IF EXISTS %1").arg(name.match(sql).captured(1)));
    }
}

void DeferredIndexes::rebuild() {
    // Each kept definition is translated for the connection's engine; clearing them makes a second
    // rebuild do nothing.
    for (const QString& sql : std::as_const(definitions_))
        connection_.executeScript(schema::translate(sql, connection_.engine()));
    definitions_.clear();
}

} // namespace hospitaldb
