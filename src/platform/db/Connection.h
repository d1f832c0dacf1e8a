#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

namespace db {

// The names of the hospital's databases. In a data folder each is one SQLite file "<Name>.db",
// attached under its own name; on a server each is a schema of one database. Either way SQL
// names every table with its database ("Inventory.tbInvStockCard").
extern const QStringList kDatabases;

enum class Engine { SQLite, PostgreSQL };

// The key of the hospital's write lock on a server (pg_advisory_xact_lock), for a tool that must
// take the same lock as the program's transactions.
constexpr qint64 kServerWriteLockKey = 0x5048415244420001;
// The hospital's version this program keeps (hospitaldb::schema::kVersion, held to it where that
// is defined): the program takes the write lock for it (Pharma_WriteLockFor), so that the server
// refuses the save of a program of another version than the hospital's.
constexpr int kServerLockVersion = 4;

class Backend;

// What the engine's own integrity check found in one of the hospital's databases.
struct IntegrityReport {
    QString database;     // "Inventory"
    QString checked;      // what was read, as it may be shown
    QStringList problems; // empty when the database is sound
    // Tables and indexes this log-in may not read, so not checked (a workstation's log-in runs
    // the check); a data folder has none.
    QStringList unreadable;
    QString file; // a data folder's file of the database; empty on a server
};

// The one open connection to the hospital's databases. Every value goes in as a bound
// parameter ("?" placeholders, in order); SQL text never carries a value.
//
// Where the hospital lives is its location: a data folder (the embedded engine) or the URL of a
// PostgreSQL server's database ("postgresql://host/hospital"). The connection string names it:
// "Data Source=<folder>" or "Server=<url>".
class Connection {
public:
    // Opens the data folder: attaches each database file (creating missing ones) and installs the
    // server functions. Throws AppError when the folder cannot be opened. A transaction is atomic
    // across the files and durable once committed; files created in the folder get its access
    // (owner only, or owner and group).
    static std::shared_ptr<Connection> openFolder(const QString& dataFolder);
    // Logs on to the database server. Throws AppError when it cannot.
    static std::shared_ptr<Connection> openServer(const QString& url);
    // A new connection to a data folder or a server, by the form of the location.
    static std::shared_ptr<Connection> openLocation(const QString& location);
    // The open connection with this connection string, opening it when none is open. Components
    // given the session's connection string thus share the session's one connection.
    static std::shared_ptr<Connection> forConnectionString(const QString& connectionString);
    static QString connectionStringFor(const QString& location);
    // The location a connection string names (a folder or a server's URL).
    static QString dataFolderOf(const QString& connectionString);
    // Whether a location names a server rather than a data folder: it is written as an address
    // (a scheme and "://") as the eye reads it, whatever shows nothing before it (a U+FEFF, a
    // zero-width or bidirectional mark), which the address as read leaves out, or in its scheme
    // and "://" ("postgresql:" U+200B "//").
    static bool isServerLocation(const QString& location);
    // Why a server's address cannot be logged on to, as it may be shown: a mark that shows
    // nothing anywhere but in a password (the driver reads it as part of a name), a scheme other
    // than the driver's two spelt as it reads them ("postgresql://", "postgres://", in small
    // letters), a control character, a user name or password the driver would read otherwise than
    // written (misreadAt, misreadQuery: AddressPasswords.h), or a host or port it would read as two
    // (a comma written %2C: encodedComma). Empty when it can.
    static QString serverLocationProblem(const QString& location);
    // The location as it may be shown: a server's URL without the password the driver would use
    // (writtenPasswords, AddressPasswords.h), each mark that shows nothing left in it written as
    // its code ("<U+200B>"), a data folder as its absolute path (without a password where its
    // name reads as the driver's keyword = value pairs or holds an address). A password is masked
    // wherever it stands, also as the eye reads it, through marks that show nothing.
    static QString displayLocation(const QString& location);
    // A message about a location (a driver's error text, which may quote the URL) as it may be
    // shown: whatever password the URL carries is not in it.
    static QString displayMessage(const QString& message, const QString& location);
    // Any text (a program's output that may quote an argument holding the location, whole or
    // mangled) with whatever password the location carries masked wherever it shows; the text
    // as it is when the location is no server's address or carries none.
    static QString withoutPasswordOf(const QString& text, const QString& location);
    // A server's location as another program of the server's (pg_dump, pg_restore) takes it on
    // its command line: a connection string of every setting the URL makes but its password,
    // which goes into `password` (for the program's environment, PGPASSWORD), since a command
    // line is visible to every local user. Empty when the URL cannot be read or logged on to
    // (serverLocationProblem).
    static QString clientConnectionString(const QString& url, QString* password);
    // Why the way to a server is not safe, for the log-on to show (empty: nothing to say). A
    // server reached over the network without sslmode=verify-full or verify-ca may be listened
    // to or stood in for; a local socket and a data folder are not.
    static QString transportWarning(const QString& location);

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Engine engine() const;
    QString connectionString() const;
    // The data folder, or the server's URL.
    QString dataFolder() const { return location_; }

    // Runs a query and reads all of its rows.
    Recordset open(const QString& sql, const QVariantList& params = {});
    // Runs a statement and returns the number of rows it changed.
    int execute(const QString& sql, const QVariantList& params = {});
    // Runs a statement whose count the caller does not read. Inside a transaction on a server it
    // is sent with the next statement that needs an answer, or before the commit: several go in
    // one round trip. Elsewhere it runs at once. With `rows` >= 0 it must change that many rows,
    // or the transaction fails with AppError kAlreadyPosted and `message` (as changeState says).
    // Whatever fails is thrown by the call that sent it, at the latest by the commit, which then
    // commits nothing.
    void executeLater(const QString& sql, const QVariantList& params, int rows = -1,
                      const QString& message = {});
    // Runs a stored procedure of the hospital database ("Inventory.Pharma_GetShift").
    Recordset call(const QString& procedure, const QVariantList& args = {});
    // Runs several statements without parameters (schema scripts).
    void executeScript(const QString& sql);

    // The key given to the last row inserted into a table with a generated key.
    qint64 lastInsertRowId();

    // Seconds a statement may wait for a lock or run before it fails.
    int commandTimeout() const { return timeoutSeconds_; }
    void setCommandTimeout(int seconds);

    bool inTransaction() const { return transactionDepth_ > 0; }
    int transactionDepth() const { return transactionDepth_; }
    // Names what the open transaction saves as its user knows it and where it shows once saved
    // ("charge slip 00100778 in the patient's List of Medicines Posted"): should the connection
    // to the server be lost as it commits and whether the server kept it stay unknown, the
    // message names it. Forgotten when the transaction ends; nothing outside one.
    void nameTransaction(const QString& what);

    // The transaction under way (a Transaction's outermost level): a number no other transaction
    // of any connection to the hospital has, for the embedded engine's stand-ins to tell what
    // this one did from what earlier ones did; 0 outside a transaction.
    qint64 transactionId() const { return transactionId_; }

    // The engine's own integrity check of each of the seven databases: on a data folder every
    // file's pages and indexes; on a server every row of every table, and the indexes too where
    // the server's index checker (the amcheck extension) is installed. Outside a transaction.
    QList<IntegrityReport> checkIntegrity();
    // A data folder only: copies its seven databases into new files of `folder` (which must
    // exist and hold none of them) as one snapshot, taken under the hospital's write lock, so
    // that no posting lands between two files. Postings wait while it runs. Throws AppError.
    void backupFolder(const QString& folder);
    // Runs `work` while no program may open the data folder, or returns false (running nothing)
    // when a program has it open, a connection of this process included. For replacing the
    // folder: a program that had it open would go on writing the files it replaced.
    static bool whileFolderClosed(const QString& dataFolder, const std::function<void()>& work);

    // The engine's own handle (sqlite3* or PGconn*), for the raw baselines of the benchmarks only:
    // the program speaks to the engines through this class alone.
    void* nativeHandle() const;

    // Tests: sees every statement with its values before it runs (empty: none).
    using Trace = std::function<void(const QString& sql, const QVariantList& params)>;
    void setTrace(Trace trace) { trace_ = std::move(trace); }

    // Makes a server function without arguments ("Host_ID") answer `value` on this connection
    // alone (tests; a null QVariant answers NULL).
    void overrideFunction(const QString& name, const QVariant& value);
    // Installs the registered server functions again (the embedded engine; a server keeps its
    // own, installed with the schema).
    void reinstallFunctions();

private:
    friend class Transaction;
    Connection(QString location, std::unique_ptr<Backend> backend);
    template <typename Run> auto guarded(Run run, const QString& sql = {});
    void beginLevel();
    void takeWriteLock();
    void commitLevel();
    void rollbackLevel();

    QString location_;
    std::unique_ptr<Backend> backend_;
    int timeoutSeconds_ = 30;
    int transactionDepth_ = 0;
    qint64 transactionId_ = 0;
    // Depth of the transaction level a statement failed in (0: none failed). Nothing more runs
    // inside a failed level until it is rolled back.
    int failedDepth_ = 0;
    Trace trace_;
};

// Rewrites the server's "Database..Table" and "Database.dbo.Table" names into "Database.Table";
// only a name on each side counts, text inside quotes and comments is left alone (read as the
// database server reads them).
QString normalizeNames(const QString& sql);

} // namespace db
