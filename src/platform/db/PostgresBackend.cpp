// The hospital's database server: PostgreSQL through libpq. The seven databases are schemas of
// one database; unquoted names fold to lower case there, so "Inventory.tbInvStockCard" is
// inventory.tbinvstockcard. Statements are prepared once per text, every value goes as a
// parameter, and results come back typed as the embedded engine gives them.

#include "platform/AppError.h"
#include "platform/Money.h"
#include "platform/Printable.h"
#include "platform/db/Backend.h"
#include "platform/db/Dates.h"
#include "platform/db/Registry.h"
#include "platform/db/StatementStop.h"
#include "platform/db/Transaction.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QHash>
#include <QLocale>
#include <QScopeGuard>
#include <QThread>
#include <QTimeZone>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <libpq-fe.h>
#include <memory>
#include <mutex>
#include <optional>
#include <poll.h>
#include <thread>
#include <vector>

namespace db {

QHash<QString, QString> connectionSettings(const QString& url);

namespace {

// Type oids of the built-in types the program reads as numbers or bytes.
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kNumeric = 1700,
};

QVariant numberOf(const char* text, int length, bool integral) {
    const QByteArray bytes = QByteArray::fromRawData(text, length);
    bool ok = false;
    if (integral) {
        const qlonglong v = bytes.toLongLong(&ok);
        if (ok)
            return v;
    }
    const double d = bytes.toDouble(&ok);
    if (ok)
        return d;
    if (bytes == "Infinity")
        return std::numeric_limits<double>::infinity();
    if (bytes == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    return std::numeric_limits<double>::quiet_NaN();
}

QVariant valueOf(const PGresult* res, int row, int col, Oid type) {
    if (PQgetisnull(res, row, col))
        return {};
    const char* text = PQgetvalue(res, row, col);
    const int length = PQgetlength(res, row, col);
    switch (type) {
    case kBool:
        return qlonglong(text[0] == 't' ? 1 : 0);
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
        return numberOf(text, length, true);
    case kFloat4:
    case kFloat8:
        return numberOf(text, length, false);
    case kNumeric: {
        const bool integral = !std::memchr(text, '.', size_t(length)) &&
                              !std::memchr(text, 'e', size_t(length)) &&
                              !std::memchr(text, 'E', size_t(length));
        return numberOf(text, length, integral);
    }
    case kBytea: {
        size_t size = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return out;
    }
    default:
        return QString::fromUtf8(text, length);
    }
}

// A value as the text the server reads for its parameter; bytes go as they are.
QByteArray parameterText(const QVariant& v, int* format) {
    *format = 0;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QByteArray::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return isoDate(v.toDate()).toUtf8();
    case QMetaType::QDateTime:
        return isoDateTime(v.toDateTime()).toUtf8();
    case QMetaType::QByteArray:
        *format = 1;
        return v.toByteArray();
    default: {
        // Money goes as its exact decimal, which a NUMERIC column keeps to the centavo.
        if (v.typeId() == qMetaTypeId<platform::Money>())
            return v.value<platform::Money>().toString().toUtf8();
        QByteArray text = v.toString().toUtf8();
        text.replace('\0', QByteArray()); // the server's text holds no NUL
        return text;
    }
    }
}

struct Prepared {
    QByteArray name;
    int parameterCount = 0;
    // The statement may write rows (a key word that does: outside a transaction it commits as it
    // ends).
    bool writes = false;
    QHash<QString, QString> spellings;
    QList<int> sessionValues; // positions in Registry::sessionValues() the statement calls
    bool described = false;
    QStringList fieldNames;
    QVector<Oid> types;
};

// Settings that change how values are read or written, whether a statement may run at all or
// a session may live, given at log-on: they come after the role's and the database's defaults,
// so that none of those (a statement time-out of 1 ms, an error that ends the session, rows
// hidden without a word, a clock of the log-in's choosing) keeps the program from opening or
// working as it should. Every name is read in the system schema first and then in the hospital's
// own, the session's temporary schema last; a schema that someone else controls is never
// searched. What the program reads back is pinned too: the server's warnings (a commit whose wait
// for the standby server was cut tells it by one), bytes as hex, names quoted only where they
// must be (the owner's tools compare the names the server quotes).
constexpr const char* kSessionOptions =
    "-c extra_float_digits=1 -c DateStyle=ISO,\\ MDY -c IntervalStyle=postgres "
    "-c standard_conforming_strings=on -c default_transaction_read_only=off "
    "-c default_transaction_isolation=read\\ committed -c statement_timeout=0 -c lock_timeout=0 "
    "-c idle_session_timeout=0 -c idle_in_transaction_session_timeout=0 -c exit_on_error=off "
    "-c row_security=on -c transform_null_equals=off -c pharmacy.host_id= "
    "-c search_path=pg_catalog,public,pg_temp -c client_min_messages=notice "
    "-c bytea_output=hex -c quote_all_identifiers=off";

// A log-in's own defaults that would make a commit reported as saved less than durable are
// raised back to the server's plain commit; the server's configuration and the address's options
// are left as they say (a test server may run without syncing, a hospital may wait for its
// standby). A server of version 17 or later also ends a transaction that lasts too long: never
// in the program's sessions.
constexpr const char* kPinnedCommit =
    "SELECT set_config(name, 'on', false) FROM pg_catalog.pg_settings "
    "WHERE name = 'synchronous_commit' AND source IN ('user', 'database user') "
    "AND setting IN ('off', 'local', 'remote_write')";
constexpr const char* kNoTransactionTimeout =
    "SELECT set_config('transaction_timeout', '0', false)";

const QString kServerLost =
    QStringLiteral("The hospital's database server cannot be reached, so nothing was saved. "
                   "Please try again when it is back.");
// The same where nothing was being saved (a search, a list, a slip printed after its posting was
// saved): what was saved before stands.
const QString kServerUnreachable =
    QStringLiteral("The hospital's database server cannot be reached. Please try again when it is "
                   "back.");
const QString kLostWhileCommitting = QStringLiteral(
    "The connection to the hospital's database server was lost while saving: the save may or may "
    "not have been kept. Please look at what was saved before saving again.");

// A save whose commit left the workstation and whose answer the lost connection took with it,
// when the server could not be asked what became of it: its outcome is not known. What the save
// was named by its window (Connection::nameTransaction) is named, with where to look for it.
platform::AppError mayBeKept(const QStringList& saving) {
    QString text = kLostWhileCommitting;
    if (!saving.isEmpty())
        text = QStringLiteral("The connection to the hospital's database server was lost while "
                              "saving: the save may or may not have been kept. Before saving it "
                              "again, look for it once the server is back: %1.")
                   .arg(saving.join(QStringLiteral("; ")));
    return platform::AppError(platform::AppError::kDatabaseError, text,
                              QStringLiteral("Connection"), QStringLiteral("08007"));
}

// The same save, asked after once the hospital took saves again: the server that takes them now
// does not hold it.
platform::AppError notKept() {
    return platform::AppError(
        platform::AppError::kDatabaseError,
        QStringLiteral("The connection to the hospital's database server was lost while saving. "
                       "The server that takes the saves now does not hold this save: nothing was "
                       "saved. Please save again."),
        QStringLiteral("Connection"), QStringLiteral("08006"));
}

// Whether a statement whose names (sqltext::spellings) are these may write: a key word that
// writes rows or the schema, wherever it stands ("FOR UPDATE" counts too). A function that
// writes, called by a SELECT, is not seen.
bool writesRows(const QHash<QString, QString>& names) {
    for (const char* word : {"insert", "update", "delete", "merge", "truncate", "copy", "create",
                             "alter", "drop", "grant", "revoke", "comment", "do", "call"})
        if (names.contains(QLatin1String(word)))
            return true;
    return false;
}

// Whether a failed statement's answer is the server's own refusal, which ended the statement (and
// rolled back a commit): an ERROR the server sent. A session the server ended (FATAL, PANIC) or a
// connection that failed (no answer of the server's) leaves what the statement did unknown.
bool refusedByServer(const PGresult* res) {
    return qstrcmp(PQresultErrorField(res, PG_DIAG_SEVERITY_NONLOCALIZED), "ERROR") == 0;
}

// A wait for a lock past the command time-out, told as the program tells its other waits (the
// server's own words are "canceling statement due to lock timeout"): the hospital's write lock, or
// a row or table another session holds.
const QString kWriteLockTimedOut =
    QStringLiteral("Another workstation held the hospital's write lock too long: nothing was "
                   "saved. Please try again.");
const QString kRowLockTimedOut =
    QStringLiteral("Another workstation held a record this needs too long: nothing was saved. "
                   "Please try again.");

// SQLSTATEs of a server that is going away (administrator command, crash, starting up).
bool serverGoing(const QString& state) {
    return state == QLatin1String("57P01") || state == QLatin1String("57P02") ||
           state == QLatin1String("57P03");
}

// What the program adds to the address at log-on: only what neither the address, a service it
// names nor the environment says, so that none of them is overridden. An address that names
// several hosts (a primary and its standbys) and says nothing of the kind of session logs on to
// the one that takes writes, so that after a fail-over the promoted standby is found.
QList<std::pair<QByteArray, QByteArray>> logOnAdditions(const QString& url) {
    const QHash<QString, QString> said = connectionSettings(url);
    const QHash<QString, QString> written = postgresUrlFields(url);
    QList<std::pair<QByteArray, QByteArray>> added;
    if (!said.contains(QStringLiteral("connect_timeout")))
        added.append(std::pair<QByteArray, QByteArray>("connect_timeout", "10"));
    // The driver gives "any" when nothing says otherwise, and a service's own "any" alike: the
    // service is read for it.
    const QString kind = said.value(QStringLiteral("target_session_attrs"));
    const bool kindSaid = (!kind.isEmpty() && kind != QLatin1String("any")) ||
                          written.contains(QStringLiteral("target_session_attrs")) ||
                          qEnvironmentVariableIsSet("PGTARGETSESSIONATTRS") ||
                          serviceSetting(url, QStringLiteral("target_session_attrs")).has_value();
    const bool several = said.value(QStringLiteral("host")).contains(QLatin1Char(',')) ||
                         said.value(QStringLiteral("hostaddr")).contains(QLatin1Char(','));
    if (several && !kindSaid)
        added.append(std::pair<QByteArray, QByteArray>("target_session_attrs", "read-write"));
    return added;
}

// One holder of a lock as a wait tells it: "ws1 from 10.0.0.7, since 10:42:13" in this
// workstation's time (with the date when it is not today's); what the server could not tell is
// left out.
QString describedHolder(const QString& logIn, const QString& host, const QString& sinceUtc) {
    QString text = platform::printable(logIn);
    if (!host.isEmpty())
        text += QStringLiteral(" from ") + platform::printable(host);
    QDateTime at = QDateTime::fromString(sinceUtc, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    at.setTimeZone(QTimeZone::utc());
    at = at.toLocalTime();
    if (at.isValid())
        text +=
            QStringLiteral(", since ") + at.toString(at.date() == QDate::currentDate()
                                                         ? QStringLiteral("hh:mm:ss")
                                                         : QStringLiteral("MM/dd/yyyy hh:mm:ss"));
    return text;
}

class PostgresBackend final : public Backend {
public:
    explicit PostgresBackend(const QString& url)
        : url_(url.toUtf8()), additions_(logOnAdditions(url)) {
        // The address's own options first (the URL, a service it names, PGOPTIONS), the
        // program's after them, so that the program's win.
        options_ = (connectionSettings(url).value(QStringLiteral("options")).toUtf8() + ' ' +
                    kSessionOptions)
                       .trimmed();
        conn_ = logOn();
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            const QString message = conn_ ? QString::fromUtf8(PQerrorMessage(conn_)).trimmed()
                                          : QStringLiteral("out of memory");
            if (conn_)
                PQfinish(conn_);
            conn_ = nullptr;
            // The driver may quote the URL, password and all.
            throw platform::AppError(
                platform::AppError::kDatabaseError,
                QStringLiteral("Cannot connect to the hospital's database server: %1")
                    .arg(Connection::displayMessage(message, url)),
                QStringLiteral("Connection.Open"), QStringLiteral("08001"));
        }
        listenForWarnings();
        // An address that names several servers: never one of two that both take saves.
        if (const QString problem = splitBrainProblem(url); !problem.isEmpty()) {
            PQfinish(conn_);
            conn_ = nullptr;
            throw splitBrain(problem, url);
        }
        setUpSession();
    }

    ~PostgresBackend() override {
        if (probe_)
            PQfinish(probe_);
        if (conn_)
            PQfinish(conn_);
    }

    Engine engine() const override { return Engine::PostgreSQL; }
    void* nativeHandle() const override { return conn_; }

    Recordset open(const QString& sql, const QVariantList& params) override {
        sendLater();
        Prepared& p = prepare(sql);
        Result res(run(p, params, sql));
        const int cols = PQnfields(res.get());
        if (!p.described) {
            for (int c = 0; c < cols; ++c) {
                const QString name = QString::fromUtf8(PQfname(res.get(), c));
                p.fieldNames << p.spellings.value(name, name);
                p.types << PQftype(res.get(), c);
            }
            p.described = true;
        }
        const int count = PQntuples(res.get());
        QVector<QVector<QVariant>> rows;
        rows.reserve(count);
        for (int r = 0; r < count; ++r) {
            QVector<QVariant> row(cols);
            for (int c = 0; c < cols; ++c)
                row[c] = valueOf(res.get(), r, c, p.types.at(c));
            rows.append(std::move(row));
        }
        return Recordset(p.fieldNames, std::move(rows));
    }

    int execute(const QString& sql, const QVariantList& params) override {
        sendLater();
        Prepared& p = prepare(sql);
        Result res(run(p, params, sql));
        return QByteArray(PQcmdTuples(res.get())).toInt();
    }

    // Inside a transaction the statement waits for the next that needs an answer (sendLater);
    // a wrong count of values is told at once.
    bool executeLater(const QString& sql, const QVariantList& params, int rows,
                      const QString& message) override {
        if (!inTransaction_)
            return false;
        checkCount(prepare(sql), params, sql);
        later_.append({sql, params, rows, message});
        return true;
    }

    void executeScript(const QString& sql) override {
        sendLater();
        refuseWhileWaiting();
        const QByteArray text = normalizeNames(sql).toUtf8();
        // A script waits on another session as any statement may (the owner's DROP POLICY on a
        // table a workstation read in a transaction left open): with a handler, it is watched.
        // Outside a transaction a script that writes commits as it ends.
        const bool commits = !inTransaction_ && writesRows(sqltext::spellings(sql));
        Result res(lockWaitHandled() ? runScriptWatched(text, commits)
                                     : PQexec(conn_, text.constData()));
        if (failed(res.get()))
            throw commits && !refusedByServer(res.get())
                ? mayBeKept({})
                : errorOf(res.get(), inTransaction_ || commits);
    }

    qint64 lastInsertRowId() override {
        sendLater();
        refuseWhileWaiting();
        Result res(PQexec(conn_, "SELECT lastval()"));
        check(res.get());
        return QByteArray(PQgetvalue(res.get(), 0, 0)).toLongLong();
    }

    // The command time-out bounds both the wait for a lock and the run of a statement; a wait
    // for a lock ends a little earlier, so that it is told as a lock not granted.
    void setCommandTimeout(int seconds) override {
        sendLater();
        timeoutSeconds_ = seconds;
        const QByteArray lock = QByteArray::number(qint64(seconds) * 1000);
        const QByteArray statement = QByteArray::number(qint64(seconds) * 1000 + 500);
        const char* params[] = {lock.constData(), statement.constData()};
        Result res(PQexecParams(conn_,
                                "SELECT set_config('lock_timeout', $1, false), "
                                "set_config('statement_timeout', $2, false)",
                                2, nullptr, params, nullptr, nullptr, 0));
        check(res.get());
    }

    // READ COMMITTED, so that each statement after the lock sees what the writer before committed
    // (a REPEATABLE READ waiter would read a stale series number).
    // The one key of the hospital's write lock: every transaction takes it, so numbers are taken
    // one writer at a time.
    // The server's id of the transaction (txid_current()) is taken with the lock, in the same
    // round trip: should the connection be lost as the transaction commits, the server that
    // takes the saves then is asked whether it kept it.
    void begin() override {
        refuseWhileWaiting();
        for (;;) {
            Result res(PQexec(conn_, "BEGIN ISOLATION LEVEL READ COMMITTED; " + writeLock(true) +
                                         ", txid_current()"));
            if (PQresultStatus(res.get()) == PGRES_TUPLES_OK) {
                serverTransaction_ = lastNumber(res.get());
                break;
            }
            const bool functionless = lockedThroughFunctions(res.get());
            const platform::AppError error = writeLockError(errorOf(res.get()));
            rollback();
            if (!functionless)
                throw error;
        }
        inTransaction_ = true;
    }
    bool tryBegin(int milliseconds) override {
        refuseWhileWaiting();
        for (;;) {
            // Begun and asked for in one round trip, the lock's answer (1: taken) and the
            // transaction's id last. Waiting, the lock is asked for in the server's queue, in
            // turn with the others. A lock not taken takes no id.
            const QByteArray take =
                "BEGIN ISOLATION LEVEL READ COMMITTED; " +
                (milliseconds <= 0
                     ? "SELECT l.taken, CASE WHEN l.taken = 1 THEN txid_current() END FROM (" +
                           writeLock(false) + ") AS l(taken)"
                     : "SELECT set_config('lock_timeout', '" + QByteArray::number(milliseconds) +
                           "', true); " + writeLock(true) +
                           "; SELECT set_config('lock_timeout', '" +
                           QByteArray::number(qint64(timeoutSeconds_) * 1000) +
                           "', true), 1, txid_current()");
            Result res(PQexec(conn_, take.constData()));
            if (PQresultStatus(res.get()) == PGRES_TUPLES_OK &&
                QByteArray(PQgetvalue(res.get(), 0, PQnfields(res.get()) - 2)) == "1") {
                serverTransaction_ = lastNumber(res.get());
                inTransaction_ = true;
                return true;
            }
            const bool functionless = lockedThroughFunctions(res.get());
            const bool held =
                PQresultStatus(res.get()) == PGRES_TUPLES_OK ||
                QByteArray(PQresultErrorField(res.get(), PG_DIAG_SQLSTATE)) == "55P03";
            const platform::AppError error = writeLockError(errorOf(res.get()));
            rollback();
            if (functionless)
                continue;
            if (!held)
                throw error;
            return false;
        }
    }

    // The statement that takes the hospital's write lock (`waiting`: up to the lock time-out,
    // else at once, answering 1 when taken). A workstation takes it through the owner's
    // functions, for this program's version (a hospital of another refuses), the one advisory
    // lock it may take (the server's superuser takes the rest from
    // it, docs/DATABASE.md); a hospital without them yet (being made, or of an earlier version
    // until its owner upgrades it) is locked as the earlier version locked it, on the same key.
    QByteArray writeLock(bool waiting) const {
        const QByteArray version = QByteArray::number(kServerLockVersion);
        if (lockFunctions_)
            return waiting ? "SELECT public.pharma_writelockfor(" + version + ")"
                           : "SELECT public.pharma_trywritelockfor(" + version + ")";
        const QByteArray key = QByteArray::number(kServerWriteLockKey);
        return waiting
                   ? "SELECT pg_advisory_xact_lock(" + key + ")"
                   : "SELECT CASE WHEN pg_try_advisory_xact_lock(" + key + ") THEN 1 ELSE 0 END";
    }
    // Whether the write lock failed for want of the owner's functions, which the session then
    // asks no more (until it logs on again).
    bool lockedThroughFunctions(const PGresult* res) {
        if (!lockFunctions_ || QByteArray(PQresultErrorField(res, PG_DIAG_SQLSTATE)) != "42883")
            return false;
        lockFunctions_ = false;
        return true;
    }

    void commit() override {
        // What waits is sent first: should it fail, nothing is committed and the transaction
        // stays open to be rolled back.
        sendLater();
        inTransaction_ = false;
        const qint64 id = std::exchange(serverTransaction_, 0);
        // A connection lost before the COMMIT leaves: the server rolls the transaction back.
        bool sent = false;
        // A commit may wait for a synchronous standby server: watched as a statement is (with
        // no handler to tell, simply waited for).
        Result res(runWatched(
            [&] {
                sent = PQstatus(conn_) == CONNECTION_OK && PQsendQuery(conn_, "COMMIT");
                return sent;
            },
            true));
        if (PQresultStatus(res.get()) == PGRES_COMMAND_OK) {
            // A transaction the server had failed ends in a rollback, answered as such.
            if (qstrcmp(PQcmdStatus(res.get()), "ROLLBACK") == 0)
                throw platform::AppError(
                    platform::AppError::kDatabaseError,
                    QStringLiteral("The database server rolled the save back: nothing was saved."),
                    QStringLiteral("Connection"), QStringLiteral("25P02"));
            return;
        }
        if (!sent)
            throw lost();
        if (refusedByServer(res.get()))
            throw errorOf(res.get());
        // The COMMIT left and no answer of the server's says what became of it: that is not
        // "nothing saved". The server that takes the saves once the hospital is back is asked.
        findWhetherKept(id);
    }
    void rollback() override {
        later_.clear();
        inTransaction_ = false;
        serverTransaction_ = 0;
        // A connection lost, or given up after a commit it lost, holds no transaction.
        if (PQtransactionStatus(conn_) == PQTRANS_INTRANS ||
            PQtransactionStatus(conn_) == PQTRANS_INERROR)
            PQclear(PQexec(conn_, "ROLLBACK"));
        sent_.clear(); // session settings made in the transaction are undone with it
    }
    void savepoint(const QString& name) override {
        sendLater();
        command("SAVEPOINT " + name.toUtf8());
    }
    void release(const QString& name) override {
        sendLater();
        command("RELEASE SAVEPOINT " + name.toUtf8());
    }
    // What waits was written after the savepoint, and is undone with it unsent.
    void rollbackTo(const QString& name) override {
        later_.clear();
        const QByteArray n = name.toUtf8();
        PQclear(PQexec(conn_, "ROLLBACK TO SAVEPOINT " + n + "; RELEASE SAVEPOINT " + n));
        sent_.clear();
    }

    void overrideFunction(const QString& name, const QVariant& value) override {
        pinned_.insert(name.toLower(), value);
        sent_.clear();
    }

    // The server's functions are installed with its schema.
    void installFunctions(Connection&) override {}

    // A connection the server closed (stopped, restarted, or the session ended by its
    // administrator) is seen without waiting: the closed socket reads at once, its last word
    // first and then its end. It logs on again with the same URL; the server forgot the prepared
    // statements and session settings, so they are made again as they are needed.
    // Through an address that names several servers it logs on only while no more than one of
    // them takes saves; refused, it asks again at the next statement.
    void reconnectIfLost(const QString& next) override {
        bool open = PQstatus(conn_) == CONNECTION_OK && PQconsumeInput(conn_) &&
                    PQconsumeInput(conn_) && PQstatus(conn_) == CONNECTION_OK;
        // What came is read (libpq reads it when asked whether it is busy): the server's word that
        // it ends the session may have come before the connection closes.
        if (open)
            PQisBusy(conn_);
        open = open && !ended_ && PQstatus(conn_) == CONNECTION_OK;
        if (splitBrain_.isEmpty() && open)
            return;
        forgetSession();
        if (conn_) {
            PQreset(conn_);
        } else {
            conn_ = logOn();
            listenForWarnings();
        }
        if (PQstatus(conn_) != CONNECTION_OK)
            throw lost(next.isEmpty() || writesRows(sqltext::spellings(next)));
        splitBrain_ = splitBrainProblem(QString::fromUtf8(url_));
        if (!splitBrain_.isEmpty())
            throw splitBrain(splitBrain_, QString::fromUtf8(url_));
        setUpSession();
    }

    // What the session the server forgot held: the prepared statements and session settings,
    // made again as they are needed.
    void forgetSession() {
        statements_.clear();
        sent_.clear();
        ended_ = false;
        lockFunctions_ = true;
    }
    // Nothing more goes over the connection: the session of its own that the server may still
    // have ends with it. The next statement logs on again.
    void dropConnection() {
        if (conn_)
            PQfinish(conn_);
        conn_ = nullptr;
        forgetSession();
    }

    QList<LockHolder> writeLockHolders() override {
        if (inTransaction_ || waiting_)
            return {};
        return lockHolders(conn_, QByteArray());
    }

    // Every row of every table read from its pages (the server checks each page it reads, and its
    // checksum where the cluster keeps them), and every index checked against its table where the
    // index checker (the amcheck extension) is installed and may be run.
    QList<IntegrityReport> checkIntegrity() override {
        const QByteArray checker = indexCheckerSchema();
        QList<IntegrityReport> reports;
        for (const QString& name : kDatabases) {
            IntegrityReport report{name,
                                   checker.isEmpty()
                                       ? QStringLiteral("every row of %1; its indexes unchecked: "
                                                        "amcheck is not installed, or this "
                                                        "log-in may not run it")
                                             .arg(name)
                                       : QStringLiteral("every row and index of %1").arg(name),
                                   {},
                                   {},
                                   {}};
            const QByteArray schema = name.toLower().toUtf8();
            const char* params[] = {schema.constData()};
            Result relations(PQexecParams(
                conn_,
                "SELECT quote_ident(n.nspname) || '.' || quote_ident(c.relname), c.relkind, "
                "c.oid FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                "LEFT JOIN pg_am a ON a.oid = c.relam WHERE n.nspname = $1 AND (c.relkind = 'r' "
                "OR (c.relkind = 'i' AND a.amname = 'btree')) ORDER BY 2 DESC, 1",
                1, nullptr, params, nullptr, nullptr, 0));
            check(relations.get());
            for (int r = 0; r < PQntuples(relations.get()); ++r) {
                if (statementsStopped())
                    throw statementsStoppedError();
                const QByteArray relation = PQgetvalue(relations.get(), r, 0);
                const bool table = PQgetvalue(relations.get(), r, 1)[0] == 'r';
                if (!table && checker.isEmpty())
                    continue;
                // Read from the table's pages, never answered from an index alone, and for as
                // long as a large table takes.
                const QByteArray sql =
                    "BEGIN READ ONLY; SET LOCAL statement_timeout = 0; " +
                    (table ? "SET LOCAL enable_indexscan = off; "
                             "SET LOCAL enable_indexonlyscan = off; "
                             "SET LOCAL enable_bitmapscan = off; SELECT count(*) FROM " +
                                 relation
                           : "SELECT " + checker + ".bt_index_check(" +
                                 QByteArray(PQgetvalue(relations.get(), r, 2)) + "::oid, true)");
                Result read(PQexec(conn_, sql.constData()));
                QString problem;
                bool refused = false;
                if (PQresultStatus(read.get()) != PGRES_TUPLES_OK) {
                    const platform::AppError error = errorOf(read.get());
                    problem = error.description();
                    // Not this log-in's to read: nothing is known of it, sound or damaged.
                    refused = error.sqlState() == QLatin1String("42501");
                }
                PQclear(PQexec(conn_, "ROLLBACK"));
                if (PQstatus(conn_) == CONNECTION_BAD)
                    throw lost(false); // a check saves nothing
                if (refused)
                    report.unreadable << QString::fromUtf8(relation);
                else if (!problem.isEmpty())
                    report.problems << QString::fromUtf8(relation) + QStringLiteral(": ") + problem;
            }
            reports << report;
        }
        return reports;
    }

    void backupTo(const QString&) override {
        throw platform::AppError(platform::AppError::kDatabaseError,
                                 QStringLiteral("A hospital on a server is backed up with the "
                                                "server's own dump (pg_dump)."),
                                 QStringLiteral("Connection.Backup"));
    }

private:
    // The schema of the amcheck extension when it is installed and this log-in may run its
    // index check (quoted for SQL), else empty.
    QByteArray indexCheckerSchema() {
        Result found(PQexec(conn_, "SELECT quote_ident(n.nspname) FROM pg_extension e "
                                   "JOIN pg_namespace n ON n.oid = e.extnamespace "
                                   "WHERE e.extname = 'amcheck'"));
        check(found.get());
        if (PQntuples(found.get()) == 0)
            return {};
        const QByteArray schema = PQgetvalue(found.get(), 0, 0);
        const QByteArray function = schema + ".bt_index_check(regclass, boolean)";
        const char* params[] = {function.constData()};
        Result allowed(PQexecParams(conn_, "SELECT has_function_privilege($1, 'EXECUTE')", 1,
                                    nullptr, params, nullptr, nullptr, 0));
        check(allowed.get());
        return QByteArray(PQgetvalue(allowed.get(), 0, 0)) == "t" ? schema : QByteArray();
    }

    struct Result {
        explicit Result(PGresult* r) : r_(r) {}
        ~Result() { PQclear(r_); }
        Result(const Result&) = delete;
        Result& operator=(const Result&) = delete;
        PGresult* get() const { return r_; }
        PGresult* r_;
    };

    // The server went away; `saving`: in the middle of a save, which it took with it.
    static platform::AppError lost(bool saving = true) {
        return platform::AppError(platform::AppError::kDatabaseError,
                                  saving ? kServerLost : kServerUnreachable,
                                  QStringLiteral("Connection"), QStringLiteral("08006"));
    }

    static platform::AppError splitBrain(const QString& problem, const QString& url) {
        return platform::AppError(platform::AppError::kDatabaseError,
                                  Connection::displayMessage(problem, url),
                                  QStringLiteral("Connection.Open"), QStringLiteral("08004"));
    }

    // The address as it is written, with what logOnAdditions found missing; the program's
    // encoding and options after it, so that they win.
    // `sameServer`: the server the connection is on, whatever else the address lists (a second
    // log-on that asks about the first's session).
    PGconn* logOn(bool sameServer = false) const {
        const LogOnSettings settings(*this, sameServer);
        return PQconnectdbParams(settings.keys.constData(), settings.values.constData(), 1);
    }
    // A log-on's settings as the driver takes them (which copies them).
    struct LogOnSettings {
        LogOnSettings(const PostgresBackend& backend, bool sameServer) {
            keys = {"fallback_application_name"};
            values = {"PharmacyDispensing"};
            for (const auto& [key, value] : backend.additions_) {
                keys << key.constData();
                values << value.constData();
            }
            keys << "dbname"
                 << "client_encoding"
                 << "options";
            values << backend.url_.constData() << "UTF8" << backend.options_.constData();
            if (sameServer && backend.conn_) {
                host = PQhost(backend.conn_);
                address = PQhostaddr(backend.conn_);
                port = PQport(backend.conn_);
                for (const auto& [key, value] :
                     {std::pair{"host", &host}, std::pair{"hostaddr", &address},
                      std::pair{"port", &port}})
                    if (!value->isEmpty()) {
                        keys << key;
                        values << value->constData();
                    }
                keys << "target_session_attrs";
                values << "any";
            }
            keys << nullptr;
            values << nullptr;
        }
        QByteArray host, address, port;
        QVector<const char*> keys, values;
    };

    // Notices ("already exists, skipping") are of no interest to a workstation; a warning is
    // noted (a commit whose wait for the standby server was cancelled is told by one), and so is
    // the server's word that it ends the session, which comes while the connection is idle, a
    // moment before the connection closes.
    void listenForWarnings() {
        PQsetNoticeReceiver(
            conn_,
            [](void* self, const PGresult* res) {
                const char* severity = PQresultErrorField(res, PG_DIAG_SEVERITY_NONLOCALIZED);
                auto* backend = static_cast<PostgresBackend*>(self);
                if (qstrcmp(severity, "WARNING") == 0)
                    backend->warned_ = true;
                else if (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0)
                    backend->ended_ = true;
            },
            this);
    }

    // The session as every statement of the program expects it: what the log-on's options do not
    // give (see kSessionOptions), times in this workstation's zone and the command time-out.
    void setUpSession() {
        command(kPinnedCommit);
        if (PQserverVersion(conn_) >= 170000)
            command(kNoTransactionTimeout);
        setTimeZone();
        if (timeoutSeconds_ > 0)
            setCommandTimeout(timeoutSeconds_);
    }

    // The workstation's zone by its name; one the server does not know as the workstation's
    // offset from UTC now, never the zone the role's defaults chose.
    void setTimeZone() {
        const auto set = [this](const QByteArray& zone) {
            const char* params[] = {zone.constData()};
            Result res(PQexecParams(conn_, "SELECT set_config('TimeZone', $1, false)", 1, nullptr,
                                    params, nullptr, nullptr, 0));
            return PQresultStatus(res.get()) == PGRES_TUPLES_OK;
        };
        const QByteArray zone = QTimeZone::systemTimeZoneId();
        if (!zone.isEmpty() && set(zone))
            return;
        // A POSIX zone counts hours west of Greenwich.
        const int east = QDateTime::currentDateTime().offsetFromUtc();
        const int west = -east;
        const QByteArray offset = QStringLiteral("<%1%2%3>%4%5:%6")
                                      .arg(east < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                      .arg(qAbs(east) / 3600, 2, 10, QLatin1Char('0'))
                                      .arg(qAbs(east) % 3600 / 60, 2, 10, QLatin1Char('0'))
                                      .arg(west < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                      .arg(qAbs(west) / 3600, 2, 10, QLatin1Char('0'))
                                      .arg(qAbs(west) % 3600 / 60, 2, 10, QLatin1Char('0'))
                                      .toLatin1();
        if (!set(offset))
            throw platform::AppError(platform::AppError::kDatabaseError,
                                     QStringLiteral("The database server does not take this "
                                                    "workstation's time zone."),
                                     QStringLiteral("Connection.Open"), QStringLiteral("22023"));
    }

    // `saving`: the statement was part of a save (a transaction's, or one that writes), which a
    // server that went away took with it.
    platform::AppError errorOf(const PGresult* res, bool saving = true) const {
        if (PQstatus(conn_) == CONNECTION_BAD)
            return lost(saving);
        QString message;
        QString state;
        if (res) {
            // The server's words may quote a value as it was given: shown with its control
            // characters escaped.
            message = platform::printable(
                QString::fromUtf8(PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY)));
            state = QString::fromLatin1(PQresultErrorField(res, PG_DIAG_SQLSTATE));
        }
        if (message.isEmpty())
            message = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        if (state.isEmpty())
            state = QStringLiteral("08006"); // the connection failed
        if (serverGoing(state))
            return lost(saving);
        // The lock time-out ends the wait where the server checks for interrupts; a NOWAIT
        // refusal (the same SQLSTATE) keeps the server's words.
        if (state == QLatin1String("55P03") && res &&
            qstrcmp(PQresultErrorField(res, PG_DIAG_SOURCE_FUNCTION), "ProcessInterrupts") == 0)
            message = kRowLockTimedOut;
        return platform::AppError(platform::AppError::kDatabaseError, message,
                                  QStringLiteral("Connection"), state);
    }

    // A failure to take the hospital's write lock, told as such: a wait past the time-out, or a
    // server whose setup gives this log-in no way to take it.
    static platform::AppError writeLockError(const platform::AppError& error) {
        if (error.sqlState() == QLatin1String("55P03"))
            return platform::AppError(platform::AppError::kDatabaseError, kWriteLockTimedOut,
                                      QStringLiteral("Connection"), error.sqlState());
        if (error.sqlState() == QLatin1String("42501"))
            return platform::AppError(
                platform::AppError::kDatabaseError,
                QStringLiteral("The hospital's write lock cannot be taken on the server (%1), so "
                               "nothing was saved. Please ask its administrator to set the "
                               "server up as the hospital's database guide says and to run "
                               "\"pharmacy-db upgrade\" on it.")
                    .arg(error.description()),
                QStringLiteral("Connection"), error.sqlState());
        return error;
    }

    static bool failed(const PGresult* res) {
        const ExecStatusType status = PQresultStatus(res);
        return status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK;
    }
    void check(const PGresult* res) const {
        if (failed(res))
            throw errorOf(res);
    }

    void command(const QByteArray& text) {
        Result res(PQexec(conn_, text.constData()));
        check(res.get());
    }

    Prepared& prepare(const QString& rawSql) {
        refuseWhileWaiting();
        auto it = statements_.find(rawSql);
        if (it != statements_.end())
            return *it;
        Prepared p;
        // The hospital's functions are called by their full names.
        QSet<QString> functions;
        for (const auto& entry : Registry::functions())
            functions.insert(entry.name.toLower());
        const QString sql = sqltext::numberedPlaceholders(
            sqltext::qualifiedCalls(normalizeNames(rawSql), functions, QStringLiteral("public")),
            &p.parameterCount);
        p.spellings = sqltext::spellings(rawSql);
        p.writes = writesRows(p.spellings);
        const auto sessions = Registry::sessionValues();
        for (int i = 0; i < sessions.size(); ++i)
            if (p.spellings.contains(sessions.at(i).name))
                p.sessionValues << i;
        p.name = "s" + QByteArray::number(statements_.size() + 1);
        Result res(PQprepare(conn_, p.name.constData(), sql.toUtf8().constData(), 0, nullptr));
        check(res.get());
        return *statements_.insert(rawSql, std::move(p));
    }

    // Hands the server the workstation's values for the server functions the statement calls.
    void sendSessionValues(const Prepared& p) {
        if (p.sessionValues.isEmpty())
            return;
        const auto sessions = Registry::sessionValues();
        for (int i : p.sessionValues) {
            const auto& entry = sessions.at(i);
            const QVariant value =
                pinned_.contains(entry.name) ? pinned_.value(entry.name) : entry.value();
            const QByteArray text = value.isNull() ? QByteArray("") : value.toString().toUtf8();
            auto sent = sent_.constFind(entry.name);
            if (sent != sent_.constEnd() && *sent == text)
                continue;
            const QByteArray setting = "pharmacy." + entry.name.toUtf8();
            const char* params[] = {setting.constData(), text.constData()};
            Result res(PQexecParams(conn_, "SELECT set_config($1, $2, false)", 2, nullptr, params,
                                    nullptr, nullptr, 0));
            check(res.get());
            sent_.insert(entry.name, text);
        }
    }

    // The statement's values as libpq takes them; `values` points into `texts`.
    struct Bound {
        QVector<QByteArray> texts;
        QVector<const char*> values;
        QVector<int> lengths;
        QVector<int> formats;
    };

    static void checkCount(const Prepared& p, const QVariantList& params, const QString& sql) {
        if (p.parameterCount != params.size())
            throw platform::AppError(
                platform::AppError::kDatabaseError,
                QStringLiteral("The statement takes %1 values but was given %2: %3")
                    .arg(p.parameterCount)
                    .arg(params.size())
                    .arg(sql.simplified()),
                QStringLiteral("Connection"), QStringLiteral("08P01"));
    }

    // Checks that the statement is given as many values as it takes, hands the server the
    // session values it calls for, and binds the values.
    Bound bind(const Prepared& p, const QVariantList& params, const QString& sql) {
        checkCount(p, params, sql);
        sendSessionValues(p);
        const int n = int(params.size());
        Bound b{QVector<QByteArray>(n), QVector<const char*>(n), QVector<int>(n), QVector<int>(n)};
        for (int i = 0; i < n; ++i) {
            const QVariant& v = params.at(i);
            if (v.isNull()) {
                b.values[i] = nullptr;
                continue;
            }
            b.texts[i] = parameterText(v, &b.formats[i]);
            b.values[i] = b.texts[i].constData();
            b.lengths[i] = int(b.texts[i].size());
        }
        return b;
    }

    int sendPrepared(const QByteArray& name, const Bound& b) {
        return PQsendQueryPrepared(conn_, name.constData(), int(b.values.size()),
                                   b.values.constData(), b.lengths.constData(),
                                   b.formats.constData(), 0);
    }

    PGresult* run(const Prepared& p, const QVariantList& params, const QString& sql) {
        const Bound b = bind(p, params, sql);
        // Outside a transaction a statement that writes commits as it ends: a wait of its for the
        // standby server is a commit's, and so is its answer lost with the connection.
        const bool commits = !inTransaction_ && p.writes;
        // Any statement may wait on another session (a row it changes, a table someone locked),
        // in a transaction or not, or, as it commits, for the standby server: with a handler to
        // tell, each is watched.
        PGresult* res = lockWaitHandled()
                            ? runWatched([&] { return sendPrepared(p.name, b); }, commits)
                            : PQexecPrepared(conn_, p.name.constData(), int(b.values.size()),
                                             b.values.constData(), b.lengths.constData(),
                                             b.formats.constData(), 0);
        const ExecStatusType status = PQresultStatus(res);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const platform::AppError error = commits && !refusedByServer(res)
                                                 ? mayBeKept({})
                                                 : errorOf(res, inTransaction_ || p.writes);
            PQclear(res);
            throw error;
        }
        return res;
    }

    // Sends the statements kept by executeLater, all in one go (libpq's pipeline), and reads
    // their answers in turn, each waited for as a statement is. The first that fails, or that
    // changes other rows than it must, is thrown once all are read; those after a failed one the
    // server skips. (They are written before any answer is read: the answers, a few bytes each,
    // never fill the connection, so the server never stops to wait for them to be read.)
    void sendLater() {
        if (later_.isEmpty())
            return;
        const QList<Later> batch = std::exchange(later_, {});
        std::vector<std::pair<QByteArray, Bound>> sends;
        for (const Later& l : batch) {
            const Prepared& p = prepare(l.sql);
            Bound b = bind(p, l.params, l.sql);
            sends.emplace_back(p.name, std::move(b));
        }
        if (!PQenterPipelineMode(conn_))
            throw lost();
        const auto done = qScopeGuard([this] { endPipeline(); });
        for (const auto& [name, b] : sends)
            if (!sendPrepared(name, b))
                throw lost();
        if (!PQpipelineSync(conn_))
            throw lost();
        std::optional<platform::AppError> failure;
        for (const Later& l : batch) {
            Result res(awaitWatched(false));
            if (failure)
                continue;
            const ExecStatusType status = PQresultStatus(res.get());
            if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
                failure = errorOf(res.get());
            else if (l.rows >= 0 && QByteArray(PQcmdTuples(res.get())).toInt() != l.rows)
                failure = rowsMovedOn(l.message);
        }
        if (failure)
            throw *failure;
    }

    // Reads what is left of a pipeline up to its end, and leaves pipeline mode.
    void endPipeline() {
        for (int nothing = 0; nothing < 2 && PQstatus(conn_) == CONNECTION_OK;) {
            PGresult* res = PQgetResult(conn_);
            if (!res) {
                ++nothing;
                continue;
            }
            nothing = 0;
            const bool end = PQresultStatus(res) == PGRES_PIPELINE_SYNC;
            PQclear(res);
            if (end)
                break;
        }
        PQexitPipelineMode(conn_);
    }

    // A statement kept waiting by another session's lock (a row, a table, the write lock): past
    // the quiet time the handler is told, which shows the user that another workstation is saving,
    // and who, and lets him stop; stopping cancels the statement, and a save, which then fails, is
    // rolled back whole. A statement that is merely slow is waited for in silence.
    class StatementWait : public LockWait {
    public:
        explicit StatementWait(PostgresBackend& backend) : backend_(backend) {}
        bool take(int milliseconds) override {
            if (!done_)
                done_ = backend_.awaitResult(qMax(0, milliseconds));
            return done_;
        }
        QList<LockHolder> holders() override {
            return done_ ? QList<LockHolder>() : backend_.blockers();
        }
        bool done() const { return done_; }

    protected:
        PostgresBackend& backend_;
        bool done_ = false;
    };

    // A commit (or a statement outside a transaction, which commits as it ends) waiting for the
    // synchronous standby server to confirm that it holds it. The primary has kept it already:
    // stopping the wait leaves it kept there, and not yet confirmed by the standby, as the user
    // is told; outside a transaction the step that waited is then stopped.
    class StandbyWait final : public StatementWait {
    public:
        StandbyWait(PostgresBackend& backend, bool committing)
            : StatementWait(backend), committing_(committing) {}
        Cause cause() const override { return Cause::Standby; }
        QString waitingText() const override {
            return committing_
                       ? QStringLiteral("The hospital's database server waits for its standby "
                                        "server to confirm this save. The standby server does "
                                        "not answer: please tell EDP personnel.\n\nCancel stops "
                                        "waiting: the save stays on the database server, not yet "
                                        "confirmed by its standby.")
                       : QStringLiteral("The hospital's database server waits for its standby "
                                        "server, which does not answer: please tell EDP "
                                        "personnel.\n\nCancel stops waiting.");
        }
        QString stop() override {
            if (done_)
                return {};
            backend_.warned_ = false;
            backend_.cancelRequest();
            backend_.awaitResult(-1);
            done_ = true;
            // The server warns when the wait was cut; a standby that answered meanwhile gave no
            // warning.
            unconfirmed_ = backend_.warned_;
            if (!unconfirmed_ || !committing_)
                return {};
            return QStringLiteral("The save was kept on the hospital's database server, but its "
                                  "standby server has not confirmed that it holds it: should the "
                                  "database server be lost before the standby has caught up, this "
                                  "save is lost with it.\n\nPlease tell EDP personnel that the "
                                  "standby server does not answer.");
        }
        bool unconfirmed() const { return unconfirmed_; }

    private:
        bool committing_;
        bool unconfirmed_ = false;
    };

    // Sends the statement (`send`: libpq's send call), and past the quiet time asks why it is not
    // done: waiting for the standby server, or (inside a transaction) on another session's lock.
    // `committing`: the statement is the transaction's COMMIT.
    PGresult* runWatched(const std::function<int()>& send, bool committing) {
        if (!send())
            return PQgetResult(conn_); // nothing was sent: the connection's error
        return awaitWatched(committing);
    }

    // The statements of a script, sent at once and each watched in turn as a statement is: the
    // result is the first that failed (the server runs none after it), else the last, as libpq's
    // PQexec gives it.
    PGresult* runScriptWatched(const QByteArray& text, bool committing) {
        if (!PQsendQuery(conn_, text.constData()))
            return PQgetResult(conn_);
        std::unique_ptr<PGresult, decltype(&PQclear)> kept(nullptr, &PQclear);
        for (;;) {
            awaitAnswer(committing);
            PGresult* next = PQgetResult(conn_);
            if (!next)
                break;
            if (kept && failed(kept.get()) && PQresultStatus(kept.get()) != PGRES_EMPTY_QUERY)
                PQclear(next);
            else
                kept.reset(next);
        }
        return kept ? kept.release() : PQmakeEmptyPGresult(conn_, PGRES_EMPTY_QUERY);
    }

    // The answer to the statement sent, waited for as runWatched says (with no handler to tell,
    // simply waited for).
    PGresult* awaitWatched(bool committing) {
        awaitAnswer(committing);
        return takeResult();
    }

    // Waits until the next answer to what was sent can be read, as awaitWatched says.
    void awaitAnswer(bool committing) {
        const int quiet = qMax(lockWaitQuietMilliseconds(), kStatementQuietFloor);
        if (lockWaitHandled() && !awaitResult(quiet)) {
            waiting_ = true;
            // The second log-on asks only while a statement waits: it is not kept.
            const auto done = qScopeGuard([this] {
                waiting_ = false;
                if (probe_)
                    PQfinish(probe_);
                probe_ = nullptr;
            });
            watchWait(committing);
        }
    }

    // While a statement waits with the user told, the window's event loop runs: nothing else
    // may use the connection meanwhile.
    void refuseWhileWaiting() const {
        if (waiting_)
            throw platform::AppError(platform::AppError::kDatabaseError,
                                     QStringLiteral("The connection is waiting for a save to go "
                                                    "through; please try again when it is done."),
                                     QStringLiteral("Connection"), QStringLiteral("55006"));
    }

    void watchWait(bool committing) {
        for (;;) {
            const WaitCause cause = waitCause();
            if (cause == WaitCause::Standby) {
                StandbyWait wait(*this, committing);
                const bool goOn = tellLockWait(wait);
                if (!goOn)
                    wait.stop();
                if (wait.done() || !goOn) {
                    // Outside a transaction the step that waited is stopped; a commit was kept.
                    // The answer the server sent once the wait was cut is read and dropped, so
                    // that the next statement reads its own.
                    if (wait.unconfirmed() && !committing) {
                        PQclear(takeResult());
                        throw standbyStopped();
                    }
                    return;
                }
                awaitResult(-1);
                return;
            }
            if (cause == WaitCause::Lock) {
                StatementWait wait(*this);
                const bool goOn = tellLockWait(wait);
                if (wait.done())
                    return;
                if (!goOn) {
                    cancelStatement();
                    throw saveCancelled();
                }
                awaitResult(-1);
                return;
            }
            if (awaitResult(1000))
                return;
        }
    }

    // The last value of a statement's one row as a number (0: none).
    static qint64 lastNumber(const PGresult* res) {
        return QByteArray(PQgetvalue(res, 0, PQnfields(res) - 1)).toLongLong();
    }

    // A commit whose answer the lost connection took with it: the hospital is waited for (the
    // primary started again, or its standby promoted in its place: a server of the address that
    // takes saves, never one of two that do) and the server that takes the saves then is asked
    // whether it kept the transaction. Returns once it did; throws notKept() once it did not, and
    // mayBeKept() where it cannot be asked: no handler to tell the wait to (the tools, a
    // connection without a window), a transaction without an id, a server that cannot tell, or a
    // user who stops waiting.
    void findWhetherKept(qint64 id) {
        // The wait is told with no transaction of this workstation's open on any server: the one
        // that committed went with the connection, which is given up here.
        dropConnection();
        if (id == 0 || !lockWaitHandled())
            throw mayBeKept(saving_);
        KeptWait wait(*this, id);
        waiting_ = true;
        const auto done = qScopeGuard([this] { waiting_ = false; });
        tellLockWait(wait);
        if (wait.kept() == Kept::Yes)
            return;
        if (wait.kept() == Kept::No)
            throw notKept();
        throw mayBeKept(saving_);
    }

    enum class Kept { Unknown, Yes, No };

    // A log-on through the address on a thread of its own, with the check that no other server
    // of the address takes saves: a host that does not answer keeps the wait's window waiting up
    // to the log-on's time-out, never from answering. Given up, what it made is finished by the
    // thread.
    class LogOnAttempt {
    public:
        static std::shared_ptr<LogOnAttempt> start(const PostgresBackend& backend) {
            auto attempt = std::make_shared<LogOnAttempt>();
            // The settings are copied: the backend may be gone before the thread.
            std::vector<QByteArray> keys, values;
            const LogOnSettings settings(backend, false);
            for (qsizetype i = 0; settings.keys.at(i); ++i) {
                keys.emplace_back(settings.keys.at(i));
                values.emplace_back(settings.values.at(i));
            }
            const QString url = QString::fromUtf8(backend.url_);
            std::thread([attempt, keys, values, url] {
                std::vector<const char*> k, v;
                for (size_t i = 0; i < keys.size(); ++i) {
                    k.push_back(keys[i].constData());
                    v.push_back(values[i].constData());
                }
                k.push_back(nullptr);
                v.push_back(nullptr);
                PGconn* conn = PQconnectdbParams(k.data(), v.data(), 1);
                // Shown in the window: without the address's password, as a log-on's refusal.
                const QString problem =
                    PQstatus(conn) == CONNECTION_OK
                        ? Connection::displayMessage(splitBrainProblem(url), url)
                        : QString();
                const std::lock_guard<std::mutex> lock(attempt->mutex_);
                if (attempt->abandoned_) {
                    PQfinish(conn);
                    return;
                }
                attempt->conn_ = conn;
                attempt->problem_ = problem;
                attempt->done_ = true;
                attempt->ended_.notify_all();
            }).detach();
            return attempt;
        }
        // Waits up to `milliseconds` for the log-on to end: true once it has.
        bool wait(int milliseconds) {
            std::unique_lock<std::mutex> lock(mutex_);
            return ended_.wait_for(lock, std::chrono::milliseconds(qMax(0, milliseconds)),
                                   [this] { return done_; });
        }
        // The connection made (the caller's now, whatever its state), and why it may not be
        // used: two servers of the address take saves.
        PGconn* take(QString* problem) {
            const std::lock_guard<std::mutex> lock(mutex_);
            *problem = problem_;
            return std::exchange(conn_, nullptr);
        }
        void giveUp() {
            const std::lock_guard<std::mutex> lock(mutex_);
            abandoned_ = true;
            if (conn_)
                PQfinish(std::exchange(conn_, nullptr));
        }

    private:
        std::mutex mutex_;
        std::condition_variable ended_;
        bool done_ = false;
        bool abandoned_ = false;
        PGconn* conn_ = nullptr;
        QString problem_;
    };

    // The wait for the hospital after a commit was cut, told as a save's wait is: each take()
    // goes on logging on (a new try a second after one failed) and, logged on, asks the server
    // (Pharma_TransactionKept) until it says whether it kept the transaction. Stopping it leaves
    // the outcome unknown.
    class KeptWait final : public LockWait {
    public:
        KeptWait(PostgresBackend& backend, qint64 id) : backend_(backend), id_(id) {}
        ~KeptWait() override {
            if (attempt_)
                attempt_->giveUp();
        }
        KeptWait(const KeptWait&) = delete;
        KeptWait& operator=(const KeptWait&) = delete;
        Cause cause() const override { return Cause::ServerBack; }

        bool take(int milliseconds) override {
            const QDeadlineTimer until(qMax(0, milliseconds));
            while (kept_ == Kept::Unknown) {
                if (!asked_ && !loggedOn(until))
                    return false;
                if (!asked_) {
                    if (!pause(until))
                        return false;
                    ask();
                }
                if (!backend_.awaitResult(int(until.remainingTime())))
                    return false;
                answer();
            }
            return true;
        }
        QString waitingText() const override {
            QString text =
                open_ ? QStringLiteral("The hospital's database server has not finished this save "
                                       "yet: its commit still waits, for its standby server or "
                                       "for the session the lost connection left behind. The "
                                       "program asks it again.")
                      : QStringLiteral("The connection to the hospital's database server was lost "
                                       "while saving, before the server said whether it kept the "
                                       "save. The program waits for the hospital's database "
                                       "server (or, after a fail-over, its standby server) to "
                                       "take saves again, and then asks it.");
            if (!problem_.isEmpty())
                text += QStringLiteral("\n\n") + problem_;
            return text + QStringLiteral("\n\nCancel stops waiting: the save may or may not "
                                         "have been kept.");
        }
        Kept kept() const { return kept_; }

    private:
        // Waits (up to `until`) for the next try's time: true once it has come.
        bool pause(const QDeadlineTimer& until) {
            if (!nextTry_.hasExpired())
                QThread::msleep(quint64(
                    qMax<qint64>(0, qMin(until.remainingTime(), nextTry_.remainingTime()))));
            return nextTry_.hasExpired();
        }
        // Goes on logging on: true once the backend holds a session, set up, on the one server
        // of the address that takes saves.
        bool loggedOn(const QDeadlineTimer& until) {
            if (backend_.conn_ && PQstatus(backend_.conn_) == CONNECTION_OK)
                return true;
            if (!attempt_) {
                if (!pause(until))
                    return false;
                attempt_ = LogOnAttempt::start(backend_);
                nextTry_.setRemainingTime(1000);
            }
            if (!attempt_->wait(int(until.remainingTime())))
                return false;
            PGconn* conn = attempt_->take(&problem_);
            attempt_.reset();
            if (PQstatus(conn) != CONNECTION_OK || !problem_.isEmpty()) {
                PQfinish(conn);
                return false;
            }
            backend_.conn_ = conn;
            backend_.listenForWarnings();
            nextTry_.setRemainingTime(0);
            try {
                backend_.setUpSession();
            } catch (const platform::AppError&) {
                backend_.dropConnection();
                return false;
            }
            return true;
        }
        void ask() {
            const QByteArray id = QByteArray::number(id_);
            const char* params[] = {id.constData()};
            asked_ = PQsendQueryParams(backend_.conn_,
                                       "SELECT public.pharma_transactionkept($1::bigint)", 1,
                                       nullptr, params, nullptr, nullptr, 0);
            if (!asked_)
                backend_.dropConnection();
        }
        // The server's answer: kept, not kept, not finished yet (asked again a second later);
        // one that cannot tell (an earlier hospital without the function, a transaction too old
        // for the server to know) leaves the outcome unknown, and a connection lost again is
        // logged on to again.
        void answer() {
            asked_ = false;
            Result res(backend_.takeResult());
            if (PQresultStatus(res.get()) == PGRES_TUPLES_OK && PQntuples(res.get()) == 1 &&
                !PQgetisnull(res.get(), 0, 0)) {
                const QByteArray said = PQgetvalue(res.get(), 0, 0);
                open_ = said == "2";
                if (!open_)
                    kept_ = said == "1" ? Kept::Yes : Kept::No;
                nextTry_.setRemainingTime(1000);
                return;
            }
            if (PQresultStatus(res.get()) == PGRES_TUPLES_OK || refusedByServer(res.get()))
                throw mayBeKept(backend_.saving_);
            backend_.dropConnection();
        }

        PostgresBackend& backend_;
        const qint64 id_;
        std::shared_ptr<LogOnAttempt> attempt_;
        QDeadlineTimer nextTry_{0};
        bool asked_ = false;
        bool open_ = false; // the server said the transaction has not ended yet
        Kept kept_ = Kept::Unknown;
        QString problem_; // why no server of the address may be logged on to just now
    };

    static platform::AppError standbyStopped() {
        return platform::AppError(
            platform::AppError::kSaveCancelled,
            QStringLiteral("This was stopped while the hospital's database server waited for its "
                           "standby server, which does not answer. Please tell EDP personnel."),
            QStringLiteral("Connection"), QStringLiteral("57014"));
    }

    // Waits up to `milliseconds` (-1: for good) for the statement sent to answer: true once its
    // result can be read without waiting (or the connection failed, which reading it tells).
    bool awaitResult(int milliseconds) {
        using Clock = std::chrono::steady_clock;
        const auto until = Clock::now() + std::chrono::milliseconds(qMax(0, milliseconds));
        for (;;) {
            if (!PQconsumeInput(conn_) || !PQisBusy(conn_))
                return true;
            int left = -1;
            if (milliseconds >= 0) {
                left =
                    int(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now())
                            .count());
                if (left <= 0)
                    return false;
            }
            pollfd socket{PQsocket(conn_), POLLIN, 0};
            if (poll(&socket, 1, left) < 0 && errno != EINTR)
                return true;
        }
    }

    // The statement's result: the first the server sent, the rest read and dropped.
    PGresult* takeResult() {
        PGresult* first = PQgetResult(conn_);
        while (PGresult* more = PQgetResult(conn_))
            PQclear(more);
        return first;
    }

    // Asks the server to cancel the statement under way.
    void cancelRequest() {
        if (PGcancel* cancel = PQgetCancel(conn_)) {
            char why[256];
            PQcancel(cancel, why, int(sizeof why));
            PQfreeCancel(cancel);
        }
    }

    void cancelStatement() {
        cancelRequest();
        awaitResult(-1);
        PQclear(takeResult());
    }

    enum class WaitCause { None, Lock, Standby };

    // Why the statement sent is not done, as a second log-on of this workstation to the same
    // server sees it: it waits for the synchronous standby server to confirm its commit, or on a
    // lock another session holds. One it cannot tell counts as a lock's, so that a save is never
    // kept waiting out of sight.
    WaitCause waitCause() {
        openProbe();
        const QByteArray pid = QByteArray::number(PQbackendPID(conn_));
        const char* params[] = {pid.constData()};
        Result res(PQexecParams(
            probe_,
            "SELECT CASE WHEN coalesce((SELECT a.wait_event FROM pg_catalog.pg_stat_activity a "
            "WHERE a.pid = $1), '') = 'SyncRep' THEN 2 "
            "WHEN cardinality(pg_catalog.pg_blocking_pids($1)) > 0 THEN 1 ELSE 0 END",
            1, nullptr, params, nullptr, nullptr, 0));
        if (PQresultStatus(res.get()) != PGRES_TUPLES_OK)
            return WaitCause::Lock;
        const QByteArray cause = PQgetvalue(res.get(), 0, 0);
        return cause == "2" ? WaitCause::Standby : cause == "1" ? WaitCause::Lock : WaitCause::None;
    }

    void openProbe() {
        if (!probe_ || PQstatus(probe_) != CONNECTION_OK) {
            if (probe_)
                PQfinish(probe_);
            probe_ = logOn(true);
        }
    }

    // The sessions that hold what the waiting statement needs, as the second log-on sees them.
    QList<LockHolder> blockers() {
        openProbe();
        const QByteArray pid = QByteArray::number(PQbackendPID(conn_));
        return lockHolders(probe_, pid);
    }

    // Who holds the hospital's write lock (no pid), or what the session `pid` waits for, told by
    // the hospital's function, which reads the server's sessions with its owner's sight; nothing
    // when the server cannot tell (a hospital without the function).
    static QList<LockHolder> lockHolders(PGconn* connection, const QByteArray& pid) {
        const char* params[] = {pid.isEmpty() ? nullptr : pid.constData()};
        Result res(PQexecParams(connection,
                                "SELECT LogIn, Host, SinceUtc FROM public.pharma_lockholders($1)",
                                1, nullptr, params, nullptr, nullptr, 0));
        if (PQresultStatus(res.get()) != PGRES_TUPLES_OK)
            return {};
        QList<LockHolder> holders;
        for (int row = 0; row < PQntuples(res.get()); ++row) {
            const auto text = [&](int column) {
                return PQgetisnull(res.get(), row, column)
                           ? QString()
                           : QString::fromUtf8(PQgetvalue(res.get(), row, column));
            };
            holders.append({text(0), describedHolder(text(0), text(1), text(2))});
        }
        return holders;
    }

    QByteArray url_;
    QList<std::pair<QByteArray, QByteArray>> additions_;
    QByteArray options_;
    // The session on the server; none once given up after a commit it lost, until the next
    // statement logs on again.
    PGconn* conn_ = nullptr;
    PGconn* probe_ = nullptr;
    bool inTransaction_ = false;
    qint64 serverTransaction_ = 0; // the open transaction's id on the server (txid_current())
    bool waiting_ = false;
    bool warned_ = false;       // a warning came since it was last cleared
    bool ended_ = false;        // the server said it ends the session
    bool lockFunctions_ = true; // the write lock is the owner's functions' to take
    QString splitBrain_;        // why the address may not be logged on to just now
    int timeoutSeconds_ = 0;
    QHash<QString, Prepared> statements_;
    // Statements kept by executeLater, in order, with the rows each must change (-1: any).
    struct Later {
        QString sql;
        QVariantList params;
        int rows;
        QString message;
    };
    QList<Later> later_;
    QHash<QString, QByteArray> sent_; // session settings as last sent
    QHash<QString, QVariant> pinned_; // overridden server functions
};

} // namespace

// The connection's settings as libpq reads them: the URL, a service it names (from the service
// files), then the environment's defaults (PGHOST, PGSSLMODE, ...). Nothing is connected: a
// setting no server would take stops libpq once it has read them all. Empty when the URL or its
// service cannot be read: logging on then says what is wrong.
QHash<QString, QString> connectionSettings(const QString& url) {
    const QByteArray dbname = url.toUtf8();
    // A channel binding no driver knows stops it before it connects, and is the one setting of
    // the address not read here.
    const char* keys[] = {"dbname", "channel_binding", nullptr};
    const char* values[] = {dbname.constData(), "not-a-binding", nullptr};
    PGconn* probe = PQconnectStartParams(keys, values, 1);
    QHash<QString, QString> settings;
    if (!probe)
        return settings;
    if (PQconninfoOption* options = PQconninfo(probe)) {
        for (const PQconninfoOption* o = options; o->keyword; ++o)
            if (o->val && *o->val)
                settings.insert(QString::fromLatin1(o->keyword), QString::fromUtf8(o->val));
        PQconninfoFree(options);
    }
    PQfinish(probe);
    return settings;
}

QHash<QString, QString> postgresUrlFields(const QString& url) {
    QHash<QString, QString> fields;
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(url.toUtf8().constData(), &error);
    if (error)
        PQfreemem(error);
    if (!options)
        return fields;
    for (const PQconninfoOption* o = options; o->keyword; ++o)
        if (o->val && *o->val)
            fields.insert(QString::fromLatin1(o->keyword), QString::fromUtf8(o->val));
    PQconninfoFree(options);
    return fields;
}

QString postgresTransportWarning(const QString& url) {
    const QHash<QString, QString> settings = connectionSettings(url);
    if (settings.isEmpty())
        return {};
    // A host that is a folder (or an abstract socket's "@name") is a local socket, and so is
    // no host at all.
    bool network = !settings.value(QStringLiteral("hostaddr")).isEmpty();
    for (const QString& host :
         settings.value(QStringLiteral("host")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!host.startsWith(QLatin1Char('/')) && !host.startsWith(QLatin1Char('@')))
            network = true;
    QString mode = settings.value(QStringLiteral("sslmode"));
    if (mode.isEmpty())
        mode = QStringLiteral("prefer");
    if (!network || mode == QLatin1String("verify-full") || mode == QLatin1String("verify-ca"))
        return {};
    return QStringLiteral("The connection to the database server is not verified "
                          "(sslmode=%1): others on the network may read or change what "
                          "passes. Please contact EDP personnel.")
        .arg(mode);
}

std::unique_ptr<Backend> makePostgresBackend(const QString& url) {
    return std::make_unique<PostgresBackend>(url);
}

} // namespace db
