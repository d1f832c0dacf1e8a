#include "platform/db/Connection.h"

#include "platform/AppError.h"
#include "platform/db/Dates.h"
#include "platform/db/Registry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <sqlite3.h>
#include <sys/stat.h>

namespace db {

const QStringList kDatabases = {QStringLiteral("Inventory"), QStringLiteral("Patient_Data"),
                                QStringLiteral("Station"),   QStringLiteral("PASSWORD"),
                                QStringLiteral("Billing"),   QStringLiteral("Build_File"),
                                QStringLiteral("Radiology")};

namespace {
const QString kPrefix = QStringLiteral("Data Source=");

// The connection's main database: empty, but a file in the data folder, so that a commit spanning
// several of the hospital's files is atomic across them (SQLite then writes a super-journal beside
// it). With an in-memory main database, or in WAL mode, each file commits on its own, and a process
// killed between two files' commits leaves half a posting.
const QString kMainFile = QStringLiteral("Main.db");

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

QHash<QString, std::weak_ptr<Connection>>& openConnections() {
    static QHash<QString, std::weak_ptr<Connection>> map;
    return map;
}
} // namespace

QString normalizeNames(const QString& sql) {
    QString out;
    out.reserve(sql.size());
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
            continue;
        }
        if (c == QLatin1Char('.')) {
            if (i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('.')) {
                out += c;
                ++i;
                continue;
            }
            if (sql.mid(i, 5).compare(QLatin1String(".dbo."), Qt::CaseInsensitive) == 0) {
                out += c;
                i += 4;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString Connection::connectionStringFor(const QString& dataFolder) {
    return kPrefix + QDir(dataFolder).absolutePath();
}

QString Connection::dataFolderOf(const QString& connectionString) {
    for (const QString& part : connectionString.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (part.trimmed().startsWith(kPrefix, Qt::CaseInsensitive))
            return part.trimmed().mid(kPrefix.size());
    return {};
}

std::shared_ptr<Connection> Connection::openFolder(const QString& dataFolder) {
    const QString folder = QDir(dataFolder).absolutePath();
    if (!QDir(folder).exists())
        throw platform::AppError(platform::AppError::kDatabaseError,
                                 QStringLiteral("The data folder %1 does not exist.").arg(folder),
                                 QStringLiteral("Connection.Open"));
    std::shared_ptr<Connection> conn(new Connection(folder));
    conn->fileMode_ = fileModeFor(folder);
    const FolderFileModes modes(conn->fileMode_);
    const QString mainFile = QDir(folder).filePath(kMainFile);
    const bool mainExisted = QFile::exists(mainFile);
    if (sqlite3_open_v2(QFile::encodeName(mainFile).constData(), &conn->db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        conn->fail(QStringLiteral("Connection.Open"));
    if (!mainExisted)
        conn->giveFolderMode(mainFile);
    sqlite3_extended_result_codes(conn->db_, 1);
    conn->setCommandTimeout(conn->timeoutSeconds_);
    conn->useRollbackJournal(QStringLiteral("main"));
    for (const QString& name : kDatabases) {
        const QString file = QDir(folder).filePath(name + QStringLiteral(".db"));
        const bool existed = QFile::exists(file);
        conn->execute(QStringLiteral("ATTACH DATABASE ? AS ") + name, {file});
        if (!existed)
            conn->giveFolderMode(file);
        conn->useRollbackJournal(name);
    }
    Registry::installFunctions(*conn);
    openConnections().insert(conn->connectionString(), conn);
    return conn;
}

// A database file just made: SQLite creates it at most 0644, so that a group's write access must be
// given. Its journals copy its mode.
void Connection::giveFolderMode(const QString& file) {
    if (::chmod(QFile::encodeName(file).constData(), mode_t(fileMode_)) != 0)
        throw platform::AppError(
            platform::AppError::kDatabaseError,
            QStringLiteral("Cannot set the access to %1.").arg(QDir::toNativeSeparators(file)),
            QStringLiteral("Connection.Open"));
}

// A rollback journal with full syncs: a commit reported is on the disk, and one that spans files
// is all or nothing across them. A folder still in WAL mode (made by an earlier version) is
// switched here, which needs it to be open nowhere else.
void Connection::useRollbackJournal(const QString& database) {
    const QString pragma = QStringLiteral("PRAGMA %1.journal_mode").arg(database);
    const QString truncate = QStringLiteral("truncate");
    if (open(pragma).value(0, 0).toString().toLower() != QLatin1String("wal")) {
        executeScript(pragma + QLatin1Char('=') + truncate);
    } else {
        // An earlier copy holding the folder does not let go: wait briefly, not a command time-out.
        const int timeout = timeoutSeconds_;
        setCommandTimeout(2);
        QString mode;
        try {
            mode = open(pragma + QLatin1Char('=') + truncate).value(0, 0).toString().toLower();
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

std::shared_ptr<Connection> Connection::forConnectionString(const QString& connectionString) {
    const QString folder = dataFolderOf(connectionString);
    const QString key = connectionStringFor(folder);
    if (auto existing = openConnections().value(key).lock())
        return existing;
    return openFolder(folder);
}

Connection::Connection(QString folder) : folder_(std::move(folder)) {}

Connection::~Connection() {
    for (sqlite3_stmt* st : std::as_const(statements_))
        sqlite3_finalize(st);
    if (db_)
        sqlite3_close_v2(db_);
    auto& map = openConnections();
    for (auto it = map.begin(); it != map.end();) {
        if (it.value().expired())
            it = map.erase(it);
        else
            ++it;
    }
}

QString Connection::connectionString() const {
    return connectionStringFor(folder_);
}

void Connection::setCommandTimeout(int seconds) {
    timeoutSeconds_ = seconds;
    sqlite3_busy_handler(db_, &Connection::waitForLock, this);
}

// Another workstation holds the lock: try again every millisecond until the command time-out.
// (SQLite's own waiting backs off to 100 ms naps, which with several workstations posting leaves
// the lock free most of the time.)
int Connection::waitForLock(void* self, int attempt) {
    auto* connection = static_cast<Connection*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (attempt == 0)
        connection->waitingSince_ = now;
    if (now - connection->waitingSince_ >= std::chrono::seconds(connection->timeoutSeconds_))
        return 0;
    sqlite3_sleep(1);
    return 1;
}

void Connection::fail(const QString& what) const {
    const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
    throw platform::AppError(platform::AppError::kDatabaseError, message, what);
}

sqlite3_stmt* Connection::prepare(const QString& rawSql) {
    // Cached under the text as the program wrote it, so a repeated statement costs one lookup.
    if (sqlite3_stmt* cached = statements_.value(rawSql)) {
        sqlite3_reset(cached);
        sqlite3_clear_bindings(cached);
        return cached;
    }
    const QString sql = normalizeNames(rawSql);
    sqlite3_stmt* st = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &st,
                           nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
        throw platform::AppError(platform::AppError::kDatabaseError, message,
                                 QStringLiteral("Connection"));
    }
    statements_.insert(rawSql, st);
    return st;
}

void Connection::bindAll(sqlite3_stmt* st, const QVariantList& params, const QString& sql) {
    const int expected = sqlite3_bind_parameter_count(st);
    if (expected != params.size())
        throw platform::AppError(
            platform::AppError::kDatabaseError,
            QStringLiteral("The statement takes %1 values but was given %2: %3")
                .arg(expected)
                .arg(params.size())
                .arg(sql.simplified()),
            QStringLiteral("Connection"));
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
                rc = sqlite3_bind_text(st, idx, isoDateTime(v.toDateTime()).toUtf8().constData(),
                                       -1, SQLITE_TRANSIENT);
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(st, idx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(st, idx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            fail(QStringLiteral("Connection"));
    }
}

namespace {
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
} // namespace

Recordset Connection::open(const QString& sql, const QVariantList& params) {
    sqlite3_stmt* st = prepare(sql);
    bindAll(st, params, sql);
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
    if (rc != SQLITE_DONE) {
        sqlite3_reset(st);
        fail(QStringLiteral("Connection"));
    }
    sqlite3_reset(st);
    return Recordset(std::move(names), std::move(rows));
}

int Connection::execute(const QString& sql, const QVariantList& params) {
    sqlite3_stmt* st = prepare(sql);
    bindAll(st, params, sql);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        sqlite3_reset(st);
        fail(QStringLiteral("Connection"));
    }
    sqlite3_reset(st);
    return sqlite3_changes(db_);
}

Recordset Connection::call(const QString& procedure, const QVariantList& args) {
    const auto proc = Registry::procedure(procedure);
    if (!proc)
        throw platform::AppError(
            platform::AppError::kNoSuchProcedure,
            QStringLiteral("Could not find stored procedure '%1'.").arg(procedure),
            QStringLiteral("Connection"));
    return proc(*this, args);
}

void Connection::executeScript(const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, normalizeNames(sql).toUtf8().constData(), nullptr, nullptr, &error) !=
        SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "unknown error");
        sqlite3_free(error);
        throw platform::AppError(platform::AppError::kDatabaseError, message,
                                 QStringLiteral("Connection"));
    }
}

qint64 Connection::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(db_);
}

void Connection::beginLevel() {
    if (transactionDepth_ == 0)
        execute(QStringLiteral("BEGIN IMMEDIATE"));
    else
        execute(QStringLiteral("SAVEPOINT level%1").arg(transactionDepth_));
    ++transactionDepth_;
}

void Connection::commitLevel() {
    if (transactionDepth_ == 1) {
        // A commit spanning files creates the super-journal.
        const FolderFileModes modes(fileMode_);
        execute(QStringLiteral("COMMIT"));
    } else {
        execute(QStringLiteral("RELEASE level%1").arg(transactionDepth_ - 1));
    }
    --transactionDepth_;
}

void Connection::rollbackLevel() {
    --transactionDepth_;
    if (transactionDepth_ == 0) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        const QByteArray name = QStringLiteral("level%1").arg(transactionDepth_).toUtf8();
        sqlite3_exec(db_, ("ROLLBACK TO " + name + "; RELEASE " + name).constData(), nullptr,
                     nullptr, nullptr);
    }
}

} // namespace db
