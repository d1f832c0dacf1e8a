#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace db {
class Connection;
}

namespace hospitaldb {

// Inserts many rows into one table through prepared multi-row INSERT statements (the connection
// caches them), so that generating a large demo hospital stays fast. Rows are buffered and
// written in batches; flush() writes the rest and must be called once the last row is added.
class BulkInsert {
public:
    BulkInsert(db::Connection& connection, QString table, QStringList columns, int batchRows = 0);
    ~BulkInsert();
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;

    void add(const QVariantList& row);
    void flush();
    qint64 rowsWritten() const { return written_; }

private:
    QString statement(int rows) const;

    db::Connection& connection_;
    QString table_;
    QStringList columns_;
    int batchRows_;
    QString batchSql_;
    QVariantList pending_;
    int pendingRows_ = 0;
    qint64 written_ = 0;
};

} // namespace hospitaldb

namespace hospitaldb {

// Drops the indexes of one table while it is filled in bulk and builds them again afterwards:
// building an index once over many rows is much faster than keeping it current row by row.
class DeferredIndexes {
public:
    DeferredIndexes(db::Connection& connection, const QString& database, const QString& table);
    void rebuild();

private:
    db::Connection& connection_;
    QString database_;
    QStringList definitions_;
};

} // namespace hospitaldb
