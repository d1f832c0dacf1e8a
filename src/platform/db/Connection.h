#pragma once

#include "platform/db/Recordset.h"

#include <QHash>
#include <QString>
#include <QVariantList>
#include <chrono>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// The names of the hospital's databases; each is one SQLite file "<Name>.db" in the data folder,
// attached under its own name so that SQL names every table with its database.
extern const QStringList kDatabases;

// The one open connection to the hospital's databases. Every value goes in as a bound
// parameter ("?" placeholders, in order); SQL text never carries a value.
class Connection {
public:
    // Opens the data folder: attaches each database file (creating missing ones) and installs the
    // server functions. Throws AppError when the folder cannot be opened. A transaction is atomic
    // across the files and durable once committed; files created in the folder get its access
    // (owner only, or owner and group).
    static std::shared_ptr<Connection> openFolder(const QString& dataFolder);
    // The open connection with this connection string, opening it when none is open. Components
    // given the session's connection string thus share the session's one connection.
    static std::shared_ptr<Connection> forConnectionString(const QString& connectionString);
    static QString connectionStringFor(const QString& dataFolder);
    static QString dataFolderOf(const QString& connectionString);

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QString connectionString() const;
    QString dataFolder() const { return folder_; }

    // Runs a query and reads all of its rows.
    Recordset open(const QString& sql, const QVariantList& params = {});
    // Runs a statement and returns the number of rows it changed.
    int execute(const QString& sql, const QVariantList& params = {});
    // Runs a stored procedure of the hospital database ("Inventory.Pharma_GetShift").
    Recordset call(const QString& procedure, const QVariantList& args = {});
    // Runs several statements without parameters (schema scripts).
    void executeScript(const QString& sql);

    qint64 lastInsertRowId() const;

    int commandTimeout() const { return timeoutSeconds_; }
    void setCommandTimeout(int seconds);

    bool inTransaction() const { return transactionDepth_ > 0; }
    int transactionDepth() const { return transactionDepth_; }

    sqlite3* handle() const { return db_; }

private:
    friend class Transaction;
    explicit Connection(QString folder);
    sqlite3_stmt* prepare(const QString& sql);
    void bindAll(sqlite3_stmt* st, const QVariantList& params, const QString& sql);
    [[noreturn]] void fail(const QString& what) const;
    void beginLevel();
    void commitLevel();
    void rollbackLevel();
    void useRollbackJournal(const QString& database);
    void giveFolderMode(const QString& file);
    static int waitForLock(void* self, int attempt);

    QString folder_;
    sqlite3* db_ = nullptr;
    QHash<QString, sqlite3_stmt*> statements_;
    int timeoutSeconds_ = 30;
    std::chrono::steady_clock::time_point waitingSince_;
    int transactionDepth_ = 0;
    unsigned fileMode_ = 0600; // of the files SQLite creates in the data folder
};

// Rewrites the server's "Database..Table" and "Database.dbo.Table" names into "Database.Table";
// text inside quotes is left alone.
QString normalizeNames(const QString& sql);

} // namespace db
