// The embedded engine: the seven databases are SQLite files of one data folder, attached to the
// connection's main database under their own names.

#include "platform/AppError.h"
#include "platform/Money.h"
#include "platform/db/Backend.h"
#include "platform/db/Dates.h"
#include "platform/db/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {
namespace {

// The connection's main database: it holds no data, but it is a file in the data folder, so that a
// commit spanning several of the hospital's files is atomic across them (SQLite then writes a
// super-journal beside it). With an in-memory main database, or in WAL mode, each file commits on
// its own, and a process killed between two files' commits leaves half a posting.
const QString kMainFile = QStringLiteral("Main.db");

// The hospital's write lock is Main.db's own: its one table, always empty, written without a change
// takes the file's reserved lock, which every workstation's connection contends for. Main.db runs
// without syncs, so that holding its lock puts no file into a commit: the hospital's files join a
// transaction with their first write, a commit that changed one file is that file's alone, and one
// that changed several is tied by a super-journal.
const QString kWriteLockTable =
    QStringLiteral("CREATE TABLE IF NOT EXISTS main.WriteLock (Taken INTEGER)");
const QString kTakeWriteLock = QStringLiteral("UPDATE main.WriteLock SET Taken = Taken WHERE 0");

// Statements that set up the connection rather than write the hospital's data: they run as they
// are, outside any transaction.
bool setsUpConnection(const char* sql) {
    const QByteArray word = QByteArray(sql).trimmed().left(7).toUpper();
    return word.startsWith("PRAGMA") || word.startsWith("ATTACH") || word.startsWith("DETACH") ||
           word.startsWith("VACUUM");
}

// Every file SQLite creates while this lives (database files, the super-journal of a commit) gets
// no more access than the data folder gives: owner only, or owner and group (a super-journal is
// then 0640: the group reads it to recover). Journals copy the mode of their database file, and
// temporary files are private, on SQLite's own.
class FolderFileModes {
public:
    explicit FolderFileModes(unsigned fileMode) : previous_(::umask(0777 & ~mode_t(fileMode))) {}
    ~FolderFileModes() { ::umask(previous_); }
    FolderFileModes(const FolderFileModes&) = delete;
    FolderFileModes& operator=(const FolderFileModes&) = delete;

private:
    mode_t previous_;
};

// Read and write for whom the folder lets in: 0700 gives 0600, 0770 gives 0660.
unsigned fileModeFor(const QString& folder) {
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
        return 0600;
    return unsigned(info.st_mode) & 0666;
}

// A program's claim on the data folder while it has it open: a shared lock on the folder itself,
// which a restore that replaces the folder must take alone (whileSqliteFolderClosed). A folder
// replaced while the claim waited is claimed again under its name.
class FolderClaim {
public:
    explicit FolderClaim(const QString& folder) {
        const QByteArray path = QFile::encodeName(folder);
        for (int attempt = 0; attempt < 3; ++attempt) {
            fd_ = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd_ < 0)
                return; // opening the files says what is wrong with the folder
            while (::flock(fd_, LOCK_SH) != 0 && errno == EINTR) {
            }
            struct stat held {};
            struct stat named {};
            if (::fstat(fd_, &held) == 0 && ::stat(path.constData(), &named) == 0 &&
                held.st_dev == named.st_dev && held.st_ino == named.st_ino)
                return;
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FolderClaim() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FolderClaim(const FolderClaim&) = delete;
    FolderClaim& operator=(const FolderClaim&) = delete;

private:
    int fd_ = -1;
};

// The SQLSTATE a server would give for the same failure, so that callers test one code.
QString sqlStateOf(sqlite3* db, int code) {
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return QStringLiteral("23505");
    case SQLITE_CONSTRAINT_NOTNULL:
        return QStringLiteral("23502");
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return QStringLiteral("23503");
    case SQLITE_CONSTRAINT_CHECK:
        return QStringLiteral("23514");
    default:
        break;
    }
    switch (code & 0xff) {
    case SQLITE_CONSTRAINT:
        return QStringLiteral("23000");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("55P03");
    case SQLITE_INTERRUPT:
        return QStringLiteral("57014");
    case SQLITE_FULL:
        return QStringLiteral("53100");
    case SQLITE_IOERR:
        return QStringLiteral("58030");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("XX001");
    case SQLITE_READONLY:
        return QStringLiteral("25006");
    case SQLITE_CANTOPEN:
        return QStringLiteral("08001");
    case SQLITE_MISMATCH:
        return QStringLiteral("42804");
    case SQLITE_RANGE:
        return QStringLiteral("08P01");
    case SQLITE_ERROR:
        if (message.startsWith(QLatin1String("no such table")))
            return QStringLiteral("42P01");
        if (message.startsWith(QLatin1String("no such column")))
            return QStringLiteral("42703");
        if (message.startsWith(QLatin1String("no such function")))
            return QStringLiteral("42883");
        if (message.contains(QLatin1String("syntax error")))
            return QStringLiteral("42601");
        return QStringLiteral("42000");
    default:
        return QStringLiteral("HY000");
    }
}

QVariant fromSqlite(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                          sqlite3_value_bytes(v)));
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return QVariant();
    }
}

void setResult(sqlite3_context* ctx, const QVariant& r) {
    if (r.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (r.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
        sqlite3_result_int64(ctx, r.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_result_double(ctx, r.toDouble());
        break;
    default: {
        if (r.typeId() == qMetaTypeId<platform::Money>()) {
            sqlite3_result_double(ctx, r.value<platform::Money>().toDouble());
            break;
        }
        const QByteArray t = r.toString().toUtf8();
        sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

struct Bound {
    Connection* connection;
    Registry::ServerFunction function;
};

void trampoline(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* bound = static_cast<Bound*>(sqlite3_user_data(ctx));
    QVariantList args;
    for (int i = 0; i < argc; ++i)
        args << fromSqlite(argv[i]);
    try {
        setResult(ctx, bound->function(*bound->connection, args));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

QVariant columnValue(sqlite3_stmt* st, int col) {
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, col));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                              sqlite3_column_bytes(st, col)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, col)),
                                   sqlite3_column_bytes(st, col)));
    default:
        return QVariant();
    }
}

class SqliteBackend final : public Backend {
public:
    // A transaction is atomic across the files and durable once committed; files created in the
    // folder get its access (owner only, or owner and group).
    explicit SqliteBackend(const QString& folder)
        : folder_(folder), fileMode_(fileModeFor(folder)), claim_(folder) {
        // A constructor that throws runs no destructor: the half-opened files must let go here,
        // or they stay locked for the next open.
        try {
            openFiles();
        } catch (...) {
            closeFiles();
            throw;
        }
    }

    ~SqliteBackend() override { closeFiles(); }

    Engine engine() const override { return Engine::SQLite; }
    void* nativeHandle() const override { return db_; }

    Recordset open(const QString& sql, const QVariantList& params) override {
        sqlite3_stmt* st = prepare(sql);
        bindAll(st, params, sql);
        return underWriteLock(st, [&] { return readAll(st); });
    }

    int execute(const QString& sql, const QVariantList& params) override {
        sqlite3_stmt* st = prepare(sql);
        bindAll(st, params, sql);
        return underWriteLock(st, [&] {
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            }
            finish(st, rc);
            return sqlite3_changes(db_);
        });
    }

    void executeScript(const QString& sql) override {
        char* error = nullptr;
        const int rc =
            sqlite3_exec(db_, normalizeNames(sql).toUtf8().constData(), nullptr, nullptr, &error);
        if (rc != SQLITE_OK) {
            const QString message = QString::fromUtf8(error ? error : "unknown error");
            sqlite3_free(error);
            throw platform::AppError(platform::AppError::kDatabaseError, message,
                                     QStringLiteral("Connection"),
                                     sqlStateOf(db_, sqlite3_extended_errcode(db_)));
        }
    }

    qint64 lastInsertRowId() override { return sqlite3_last_insert_rowid(db_); }

    void setCommandTimeout(int seconds) override {
        timeoutSeconds_ = seconds;
        sqlite3_busy_handler(db_, &SqliteBackend::waitForLock, this);
    }

    // A transaction takes the hospital's write lock at its start, so two workstations never read
    // the same number of a series and both advance it; each file it writes joins it then.
    void begin() override {
        execute(QStringLiteral("BEGIN"), {});
        try {
            execute(kTakeWriteLock, {});
            if (sqlite3_txn_state(db_, "main") != SQLITE_TXN_WRITE)
                throw platform::AppError(platform::AppError::kDatabaseError,
                                         QStringLiteral("The hospital's write lock was not taken."),
                                         QStringLiteral("Connection"));
        } catch (...) {
            rollback();
            throw;
        }
    }
    bool tryBegin(int milliseconds) override {
        waitLimit_ = std::chrono::milliseconds(qMax(0, milliseconds));
        const auto unlimited = qScopeGuard([this] { waitLimit_.reset(); });
        try {
            begin();
        } catch (const platform::AppError& e) {
            if (e.sqlState() == QLatin1String("55P03"))
                return false;
            throw;
        }
        return true;
    }
    void commit() override {
        // A commit spanning files creates the super-journal.
        const FolderFileModes modes(fileMode_);
        execute(QStringLiteral("COMMIT"), {});
    }
    void rollback() override { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }
    void savepoint(const QString& name) override {
        execute(QStringLiteral("SAVEPOINT ") + name, {});
    }
    void release(const QString& name) override { execute(QStringLiteral("RELEASE ") + name, {}); }
    void rollbackTo(const QString& name) override {
        const QByteArray n = name.toUtf8();
        sqlite3_exec(db_, ("ROLLBACK TO " + n + "; RELEASE " + n).constData(), nullptr, nullptr,
                     nullptr);
    }

    void overrideFunction(const QString& name, const QVariant& value) override {
        auto* answer = new QVariant(value);
        const int rc = sqlite3_create_function_v2(
            db_, name.toUtf8().constData(), 0, SQLITE_UTF8, answer,
            [](sqlite3_context* ctx, int, sqlite3_value**) {
                setResult(ctx, *static_cast<const QVariant*>(sqlite3_user_data(ctx)));
            },
            nullptr, nullptr, [](void* p) { delete static_cast<QVariant*>(p); });
        if (rc != SQLITE_OK)
            fail(QStringLiteral("Connection"));
    }

    void installFunctions(Connection& connection) override {
        for (const auto& entry : Registry::functions()) {
            auto* bound = new Bound{&connection, entry.function};
            const int rc = sqlite3_create_function_v2(
                db_, entry.name.toUtf8().constData(), entry.argCount, SQLITE_UTF8, bound,
                trampoline, nullptr, nullptr, [](void* p) { delete static_cast<Bound*>(p); });
            if (rc != SQLITE_OK) {
                delete bound;
                throw platform::AppError(
                    platform::AppError::kDatabaseError,
                    QStringLiteral("Cannot install the function %1.").arg(entry.name),
                    QStringLiteral("Connection.Open"));
            }
        }
    }

    // PRAGMA integrity_check of each file: its pages, its free list and every index against its
    // table. A file too damaged to be read at all says so instead.
    QList<IntegrityReport> checkIntegrity() override {
        QList<IntegrityReport> reports;
        // Main.db too: it holds no data, but the write lock every posting takes.
        const QStringList files = QStringList(kDatabases) << QStringLiteral("Main");
        for (const QString& name : files) {
            const bool main = name == QLatin1String("Main");
            IntegrityReport report{
                name,
                QStringLiteral("every page and index of %1.db").arg(name),
                {},
                {},
                QDir::toNativeSeparators(QDir(folder_).filePath(name + QStringLiteral(".db")))};
            try {
                const Recordset found = open(QStringLiteral("PRAGMA %1.integrity_check")
                                                 .arg(main ? QStringLiteral("main") : name),
                                             {});
                for (int row = 0; row < found.recordCount(); ++row)
                    if (const QString text = found.value(row, 0).toString();
                        text != QLatin1String("ok"))
                        report.problems << text;
            } catch (const platform::AppError& e) {
                report.problems << e.description();
            }
            reports << report;
        }
        return reports;
    }

    // SQLite's online backup of each attached file into a new file of the folder. The caller's
    // transaction holds the hospital's write lock, so no posting commits between two files; a
    // commit another workstation is finishing is waited for like any reader waits.
    void backupTo(const QString& folder) override {
        const unsigned mode = fileModeFor(folder);
        const FolderFileModes modes(mode);
        for (const QString& name : kDatabases) {
            const QString file = QDir(folder).filePath(name + QStringLiteral(".db"));
            const auto refuse = [&](const QString& why) {
                return platform::AppError(platform::AppError::kDatabaseError,
                                          QStringLiteral("Cannot write the backup file %1: %2")
                                              .arg(QDir::toNativeSeparators(file), why),
                                          QStringLiteral("Connection.Backup"));
            };
            if (QFileInfo::exists(file))
                throw refuse(QStringLiteral("it exists already."));
            sqlite3* copy = nullptr;
            const auto closeCopy = qScopeGuard([&copy] { sqlite3_close_v2(copy); });
            if (sqlite3_open_v2(QFile::encodeName(file).constData(), &copy,
                                SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
                throw refuse(QString::fromUtf8(sqlite3_errmsg(copy)));
            // SQLite makes it at most 0644: the group's write access must be given.
            if (::chmod(QFile::encodeName(file).constData(), mode_t(mode)) != 0)
                throw refuse(QString::fromLocal8Bit(std::strerror(errno)));
            sqlite3_backup* backup =
                sqlite3_backup_init(copy, "main", db_, name.toUtf8().constData());
            if (!backup)
                throw refuse(QString::fromUtf8(sqlite3_errmsg(copy)));
            const int stepped = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            if (stepped != SQLITE_DONE || finished != SQLITE_OK)
                throw refuse(QString::fromUtf8(sqlite3_errmsg(copy)));
        }
    }

private:
    // A statement that writes outside a transaction runs in one of its own, under the write lock
    // like any other writer. Otherwise it could take a file's own lock while a posting that has
    // read the file holds the hospital's: the posting's write to that file would then fail at
    // once, since neither could wait for the other.
    template <typename Run> auto underWriteLock(sqlite3_stmt* st, Run run) -> decltype(run()) {
        if (!sqlite3_get_autocommit(db_) || sqlite3_stmt_readonly(st) ||
            setsUpConnection(sqlite3_sql(st)))
            return run();
        if (takeWriteLock_)
            takeWriteLock_();
        else
            begin();
        try {
            auto result = run();
            commit();
            return result;
        } catch (...) {
            rollback();
            throw;
        }
    }

    Recordset readAll(sqlite3_stmt* st) {
        const int cols = sqlite3_column_count(st);
        QStringList names;
        names.reserve(cols);
        for (int c = 0; c < cols; ++c)
            names << QString::fromUtf8(sqlite3_column_name(st, c));
        QVector<QVector<QVariant>> rows;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QVector<QVariant> row(cols);
            for (int c = 0; c < cols; ++c)
                row[c] = columnValue(st, c);
            rows.append(std::move(row));
        }
        finish(st, rc);
        return Recordset(std::move(names), std::move(rows));
    }

    void openFiles() {
        const FolderFileModes modes(fileMode_);
        const QString mainFile = QDir(folder_).filePath(kMainFile);
        const bool mainExisted = QFile::exists(mainFile);
        if (sqlite3_open_v2(QFile::encodeName(mainFile).constData(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            fail(QStringLiteral("Connection.Open"));
        if (!mainExisted)
            giveFolderMode(mainFile);
        sqlite3_extended_result_codes(db_, 1);
        setCommandTimeout(timeoutSeconds_);
        namingFile(mainFile, [&] {
            useRollbackJournal(QStringLiteral("main"));
            executeScript(kWriteLockTable);
            executeScript(QStringLiteral("PRAGMA main.synchronous=OFF"));
        });
        for (const QString& name : kDatabases) {
            const QString file = QDir(folder_).filePath(name + QStringLiteral(".db"));
            const bool existed = QFile::exists(file);
            namingFile(file, [&] {
                execute(QStringLiteral("ATTACH DATABASE ? AS ") + name, {file});
                if (!existed)
                    giveFolderMode(file);
                useRollbackJournal(name);
            });
        }
    }

    // A file that cannot be opened (damaged, cut short, not a database) is named.
    static void namingFile(const QString& file, const std::function<void()>& work) {
        try {
            work();
        } catch (const platform::AppError& e) {
            throw platform::AppError(
                e.number(),
                QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file), e.description()),
                e.source(), e.sqlState());
        }
    }

    void closeFiles() {
        for (sqlite3_stmt* st : std::as_const(statements_))
            sqlite3_finalize(st);
        statements_.clear();
        if (db_)
            sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    // Another workstation holds the lock: try again every millisecond until the command time-out.
    // (SQLite's own waiting backs off to 100 ms naps, which with several workstations posting
    // leaves the lock free most of the time.)
    static int waitForLock(void* self, int attempt) {
        auto* backend = static_cast<SqliteBackend*>(self);
        const auto now = std::chrono::steady_clock::now();
        if (attempt == 0)
            backend->waitingSince_ = now;
        const auto limit = backend->waitLimit_.value_or(
            std::chrono::milliseconds(qint64(backend->timeoutSeconds_) * 1000));
        if (now - backend->waitingSince_ >= limit)
            return 0;
        sqlite3_sleep(1);
        return 1;
    }

    // A database file just made: SQLite creates it at most 0644, so that a group's write access
    // must be given. Its journals copy its mode.
    void giveFolderMode(const QString& file) {
        if (::chmod(QFile::encodeName(file).constData(), mode_t(fileMode_)) != 0)
            throw platform::AppError(
                platform::AppError::kDatabaseError,
                QStringLiteral("Cannot set the access to %1.").arg(QDir::toNativeSeparators(file)),
                QStringLiteral("Connection.Open"));
    }

    // A rollback journal with full syncs: a commit reported is on the disk, and one that spans
    // files is all or nothing across them. A folder still in WAL mode (made by an earlier version)
    // is switched here, which needs it to be open nowhere else.
    void useRollbackJournal(const QString& database) {
        const QString pragma = QStringLiteral("PRAGMA %1.journal_mode").arg(database);
        const QString truncate = QStringLiteral("truncate");
        if (open(pragma, {}).value(0, 0).toString().toLower() != QLatin1String("wal")) {
            executeScript(pragma + QLatin1Char('=') + truncate);
        } else {
            // An earlier copy holding the folder does not let go: wait briefly, not a command
            // time-out.
            const int timeout = timeoutSeconds_;
            setCommandTimeout(2);
            QString mode;
            try {
                mode =
                    open(pragma + QLatin1Char('=') + truncate, {}).value(0, 0).toString().toLower();
            } catch (const platform::AppError&) {
            }
            setCommandTimeout(timeout);
            if (mode != truncate)
                throw platform::AppError(
                    platform::AppError::kDatabaseError,
                    QStringLiteral(
                        "The data folder %1 must be switched to its new journal, and another "
                        "copy of the program has it open. Close every copy of the program "
                        "that uses this folder, then start again.")
                        .arg(QDir::toNativeSeparators(folder_)),
                    QStringLiteral("Connection.Open"));
        }
        executeScript(QStringLiteral("PRAGMA %1.synchronous=FULL").arg(database));
    }

    [[noreturn]] void fail(const QString& what) const {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
        throw platform::AppError(platform::AppError::kDatabaseError, message, what,
                                 sqlStateOf(db_, sqlite3_extended_errcode(db_)));
    }

    void finish(sqlite3_stmt* st, int rc) {
        if (rc != SQLITE_DONE) {
            const int code = sqlite3_extended_errcode(db_);
            const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
            sqlite3_reset(st);
            throw platform::AppError(platform::AppError::kDatabaseError, message,
                                     QStringLiteral("Connection"), sqlStateOf(db_, code));
        }
        sqlite3_reset(st);
    }

    sqlite3_stmt* prepare(const QString& rawSql) {
        // Cached under the text as the program wrote it, so a repeated statement costs one lookup.
        if (sqlite3_stmt* cached = statements_.value(rawSql)) {
            sqlite3_reset(cached);
            sqlite3_clear_bindings(cached);
            return cached;
        }
        const QString sql = normalizeNames(rawSql);
        sqlite3_stmt* st = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                               &st, nullptr) != SQLITE_OK)
            fail(QStringLiteral("Connection"));
        statements_.insert(rawSql, st);
        return st;
    }

    void bindAll(sqlite3_stmt* st, const QVariantList& params, const QString& sql) {
        const int expected = sqlite3_bind_parameter_count(st);
        if (expected != params.size())
            throw platform::AppError(
                platform::AppError::kDatabaseError,
                QStringLiteral("The statement takes %1 values but was given %2: %3")
                    .arg(expected)
                    .arg(params.size())
                    .arg(sql.simplified()),
                QStringLiteral("Connection"), QStringLiteral("08P01"));
        for (int i = 0; i < params.size(); ++i) {
            const QVariant& v = params.at(i);
            const int idx = i + 1;
            int rc = SQLITE_OK;
            if (v.isNull()) {
                rc = sqlite3_bind_null(st, idx);
            } else {
                switch (v.typeId()) {
                case QMetaType::Bool:
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::Short:
                case QMetaType::UShort:
                case QMetaType::Long:
                case QMetaType::LongLong:
                case QMetaType::ULongLong:
                    rc = sqlite3_bind_int64(st, idx, v.toLongLong());
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    rc = sqlite3_bind_double(st, idx, v.toDouble());
                    break;
                case QMetaType::QDate:
                    rc = sqlite3_bind_text(st, idx, isoDate(v.toDate()).toUtf8().constData(), -1,
                                           SQLITE_TRANSIENT);
                    break;
                case QMetaType::QDateTime:
                    rc =
                        sqlite3_bind_text(st, idx, isoDateTime(v.toDateTime()).toUtf8().constData(),
                                          -1, SQLITE_TRANSIENT);
                    break;
                case QMetaType::QByteArray: {
                    const QByteArray b = v.toByteArray();
                    rc = sqlite3_bind_blob(st, idx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                    break;
                }
                default: {
                    // Money is stored as pesos: a whole number of centavos, exactly as REAL holds
                    // it.
                    if (v.typeId() == qMetaTypeId<platform::Money>()) {
                        rc = sqlite3_bind_double(st, idx, v.value<platform::Money>().toDouble());
                        break;
                    }
                    const QByteArray t = v.toString().toUtf8();
                    rc = sqlite3_bind_text(st, idx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                }
                }
            }
            if (rc != SQLITE_OK)
                fail(QStringLiteral("Connection"));
        }
    }

    QString folder_;
    unsigned fileMode_ = 0600; // of the files SQLite creates in the data folder
    FolderClaim claim_;
    sqlite3* db_ = nullptr;
    QHash<QString, sqlite3_stmt*> statements_;
    int timeoutSeconds_ = 30;
    std::chrono::steady_clock::time_point waitingSince_;
    // A shorter wait for the write lock than the command time-out (tryBegin).
    std::optional<std::chrono::milliseconds> waitLimit_;
};

} // namespace

std::unique_ptr<Backend> makeSqliteBackend(const QString& folder) {
    return std::make_unique<SqliteBackend>(folder);
}

// Programs that have the folder open hold FolderClaim's shared lock: the exclusive one is had only
// while none does, and a program that opens the folder meanwhile waits for it.
bool whileSqliteFolderClosed(const QString& folder, const std::function<void()>& work) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw platform::AppError(platform::AppError::kDatabaseError,
                                 QStringLiteral("Cannot open the folder %1: %2")
                                     .arg(QDir::toNativeSeparators(folder),
                                          QString::fromLocal8Bit(std::strerror(errno))),
                                 QStringLiteral("Connection.Open"));
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    int taken;
    while ((taken = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (taken != 0)
        return false;
    work();
    return true;
}

} // namespace db
