#include "platform/db/Connection.h"

#include "platform/AppError.h"
#include "platform/db/Backend.h"
#include "platform/db/Registry.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <utility>

namespace db {

const QStringList kDatabases = {QStringLiteral("Inventory"), QStringLiteral("Patient_Data"),
                                QStringLiteral("Station"),   QStringLiteral("PASSWORD"),
                                QStringLiteral("Billing"),   QStringLiteral("Build_File"),
                                QStringLiteral("Radiology")};

namespace {
const QString kFolderPrefix = QStringLiteral("Data Source=");
const QString kServerPrefix = QStringLiteral("Server=");

QHash<QString, std::weak_ptr<Connection>>& openConnections() {
    static QHash<QString, std::weak_ptr<Connection>> map;
    return map;
}

[[noreturn]] void failedTransaction() {
    throw platform::AppError(platform::AppError::kDatabaseError,
                             QStringLiteral("The transaction failed and was not saved; nothing "
                                            "more runs in it until it is rolled back."),
                             QStringLiteral("Connection"), QStringLiteral("25P02"));
}
} // namespace

// Anything written as an address, a scheme and "://" (a mistyped "postgresq://" too), is a
// server's: taken for a folder it would be shown whole, password and all. A scheme of one letter
// is a drive.
bool Connection::isServerLocation(const QString& location) {
    static const QRegularExpression address(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+://"));
    return address.match(location.trimmed()).hasMatch();
}

QString Connection::serverLocationProblem(const QString& location) {
    const QString l = location.trimmed();
    if (l.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
        l.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive)) {
        // The driver reads an address only as far as a NUL: one holding a control character
        // would reach another server than written, and its words would quote part of it.
        if (std::any_of(l.cbegin(), l.cend(),
                        [](QChar c) { return c.category() == QChar::Other_Control; }))
            return QStringLiteral("The hospital's database server address %1 cannot be used: it "
                                  "holds a control character.\nPlease contact EDP personnel.")
                .arg(displayLocation(l));
        // The driver ends the user information at the first "@", a reader of URLs at the last:
        // a password holding one shows its tail in the driver's words as a host's name.
        if (l.mid(l.indexOf(QLatin1String("://")) + 3).count(QLatin1Char('@')) > 1)
            return QStringLiteral("The hospital's database server address %1 cannot be used: it "
                                  "holds more than one @ (write an @ of a user name or password "
                                  "as %40).\nPlease contact EDP personnel.")
                .arg(displayLocation(l));
        return {};
    }
    return QStringLiteral("The hospital's database server address %1 cannot be used: it must "
                          "begin with postgresql://.\nPlease contact EDP personnel.")
        .arg(displayLocation(l));
}

namespace {

// Characters that end a part of a server's URL, where the driver may cut a password that holds
// one.
bool urlSeparator(QChar c) {
    return QStringLiteral("@:/?&=,#[]").contains(c);
}

// What of a server's URL must never be shown, in the order it is taken out of a text. First its
// password however it is read: in the user information ("user:password@"), which the driver ends
// at the first "@" and a reader may end at a later one, and in "password=" items of the query;
// each as written and percent-decoded. Then every part the driver reads a piece of such a password
// into (a host, a port, the database: it cuts the user information short at a "/"), whole and
// item by item: a part that holds a piece of the password's text, or that the driver read from
// where the password is written, whatever the password holds there (separators alone too). Last
// the pieces themselves (the password cut at the address's separators): every piece of three
// characters or more anywhere, a shorter one where it stands quoted. Read from the text itself
// too, so that a URL too broken for the driver keeps its secret.
struct UrlSecrets {
    QStringList passwords; // each phase's longest first
    QStringList parts;
    QStringList pieces;
    bool readable = true; // the driver can read the URL
    bool any() const { return !passwords.isEmpty(); }
};

void longestFirst(QStringList& list) {
    list.removeAll(QString());
    list.removeDuplicates();
    std::sort(list.begin(), list.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
}

// A URL's text percent-decoded as the driver decodes its parts, byte by byte, with the bytes of
// the text each decoded byte was read from.
struct DecodedUrl {
    QByteArray bytes;
    QList<qsizetype> from; // where in the text's UTF-8 each decoded byte begins
    QList<qsizetype> to;   // and ends

    explicit DecodedUrl(const QByteArray& text) {
        for (qsizetype i = 0; i < text.size();) {
            const bool escape =
                text.at(i) == '%' && isHexDigit(text, i + 1) && isHexDigit(text, i + 2);
            bytes.append(escape ? char(text.mid(i + 1, 2).toInt(nullptr, 16)) : text.at(i));
            from.append(i);
            to.append(i + (escape ? 3 : 1));
            i += escape ? 3 : 1;
        }
    }

    // Whether `value` stands anywhere in the decoded text read from bytes that overlap [start, end)
    // of the text.
    bool readFrom(const QByteArray& value, qsizetype start, qsizetype end) const {
        if (value.isEmpty())
            return false;
        for (qsizetype at = bytes.indexOf(value); at >= 0; at = bytes.indexOf(value, at + 1))
            if (from.at(at) < end && to.at(at + value.size() - 1) > start)
                return true;
        return false;
    }

private:
    static bool isHexDigit(const QByteArray& text, qsizetype i) {
        return i < text.size() && std::isxdigit(static_cast<unsigned char>(text.at(i)));
    }
};

UrlSecrets urlSecrets(const QString& location) {
    UrlSecrets found;
    const QString text = location.trimmed();
    const qsizetype scheme = text.indexOf(QLatin1String("://"));
    if (scheme < 0)
        return found;
    const QString rest = text.mid(scheme + 3);
    QStringList written;
    // Where each password is written, in UTF-8 bytes of the text.
    QList<std::pair<qsizetype, qsizetype>> spans;
    const auto span = [&](qsizetype start, qsizetype length) {
        written << rest.mid(start, length);
        const qsizetype at = text.left(scheme + 3 + start).toUtf8().size();
        spans.append({at, at + rest.mid(start, length).toUtf8().size()});
    };
    for (qsizetype at = rest.indexOf(QLatin1Char('@')); at >= 0;
         at = rest.indexOf(QLatin1Char('@'), at + 1)) {
        const qsizetype colon = rest.left(at).indexOf(QLatin1Char(':'));
        if (colon >= 0)
            span(colon + 1, at - colon - 1);
    }
    static const QRegularExpression queryPassword(QStringLiteral("[?&]\\s*password\\s*=([^&]*)"),
                                                  QRegularExpression::CaseInsensitiveOption);
    for (auto it = queryPassword.globalMatch(rest); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        span(m.capturedStart(1), m.capturedLength(1));
    }
    const QHash<QString, QString> fields = postgresUrlFields(text);
    found.readable = !fields.isEmpty();
    written << fields.value(QStringLiteral("password"));
    for (const QString& password : std::as_const(written))
        found.passwords << password << QUrl::fromPercentEncoding(password.toUtf8());
    longestFirst(found.passwords);
    for (const QString& password : std::as_const(found.passwords)) {
        QString piece;
        // The driver reads a value up to a NUL, as a C string: the piece before one shows alone.
        for (QChar c : password + QLatin1Char('@')) {
            if (!urlSeparator(c) && !c.isNull()) {
                piece += c;
            } else if (!piece.isEmpty()) {
                found.pieces << piece;
                piece.clear();
            }
        }
    }
    longestFirst(found.pieces);
    const DecodedUrl decoded(text.toUtf8());
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (it.key() == QLatin1String("password"))
            continue;
        // A list of hosts or ports is quoted item by item.
        for (const QString& part : QStringList{it.value()} + it.value().split(QLatin1Char(','))) {
            bool secret = std::any_of(found.pieces.cbegin(), found.pieces.cend(),
                                      [&](const QString& piece) { return part.contains(piece); });
            for (const auto& [start, end] : std::as_const(spans))
                secret = secret || decoded.readFrom(part.toUtf8(), start, end);
            if (secret)
                found.parts << part;
        }
    }
    // A list of several hosts and the list of their ports are read from one place: where one
    // list holds a piece of a password, the others are shown as little.
    const QStringList hostList = {QStringLiteral("host"), QStringLiteral("hostaddr"),
                                  QStringLiteral("port")};
    if (std::any_of(hostList.cbegin(), hostList.cend(), [&](const QString& key) {
            return fields.value(key).contains(QLatin1Char(',')) &&
                   found.parts.contains(fields.value(key));
        }))
        for (const QString& key : hostList)
            if (!fields.value(key).isEmpty() && !found.parts.contains(fields.value(key)))
                found.parts << fields.value(key);
    longestFirst(found.parts);
    return found;
}

QString masked(QString text, const UrlSecrets& secrets) {
    const QString hidden = QStringLiteral("****");
    for (const QStringList* phase : {&secrets.passwords, &secrets.parts})
        for (const QString& secret : *phase)
            text.replace(secret, hidden);
    for (const QString& piece : secrets.pieces) {
        if (piece.size() >= 3)
            text.replace(piece, hidden);
        else
            text.replace(QLatin1Char('"') + piece + QLatin1Char('"'),
                         QLatin1Char('"') + hidden + QLatin1Char('"'));
    }
    return text;
}

} // namespace

QString Connection::displayLocation(const QString& location) {
    if (!isServerLocation(location))
        return QDir::toNativeSeparators(QDir(location).absolutePath());
    return masked(location.trimmed(), urlSecrets(location));
}

QString Connection::displayMessage(const QString& message, const QString& location) {
    // The driver's words on a URL it cannot read quote pieces of it as it went: said in ours.
    if (isServerLocation(location)) {
        const QString raw = location.trimmed();
        const UrlSecrets secrets = urlSecrets(raw);
        if (secrets.any() && !secrets.readable)
            return QStringLiteral("the address %1 cannot be read").arg(masked(raw, secrets));
    }
    return withoutPasswordOf(message, location);
}

QString Connection::withoutPasswordOf(const QString& text, const QString& location) {
    if (!isServerLocation(location))
        return text;
    const QString raw = location.trimmed();
    const UrlSecrets secrets = urlSecrets(raw);
    if (!secrets.any())
        return text;
    QString shown = text;
    shown.replace(raw, masked(raw, secrets));
    return masked(shown, secrets);
}

QString Connection::clientConnectionString(const QString& url, QString* password) {
    const QHash<QString, QString> fields = postgresUrlFields(url.trimmed());
    QStringList items;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (it.key() == QLatin1String("password")) {
            if (password)
                *password = it.value();
            continue;
        }
        QString value = it.value();
        value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('\''), QStringLiteral("\\'"));
        items << it.key() + QStringLiteral("='") + value + QLatin1Char('\'');
    }
    items.sort();
    return items.join(QLatin1Char(' '));
}

QString Connection::transportWarning(const QString& location) {
    // The warning quotes the mode the driver read, which may hold a piece of the password.
    return isServerLocation(location)
               ? displayMessage(postgresTransportWarning(location.trimmed()), location)
               : QString();
}

QString Connection::connectionStringFor(const QString& location) {
    if (isServerLocation(location))
        return kServerPrefix + location.trimmed();
    return kFolderPrefix + QDir(location).absolutePath();
}

QString Connection::dataFolderOf(const QString& connectionString) {
    const QString cs = connectionString.trimmed();
    if (cs.startsWith(kServerPrefix, Qt::CaseInsensitive))
        return cs.mid(kServerPrefix.size()).trimmed();
    // As connectionStringFor writes it: the folder is the rest, a ";" in its name too, and so are
    // blanks its name ends in.
    qsizetype lead = 0;
    while (lead < connectionString.size() && connectionString.at(lead).isSpace())
        ++lead;
    const QString written = connectionString.mid(lead);
    if (written.startsWith(kFolderPrefix, Qt::CaseInsensitive))
        return written.mid(kFolderPrefix.size());
    for (const QString& part : cs.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (part.trimmed().startsWith(kFolderPrefix, Qt::CaseInsensitive))
            return part.trimmed().mid(kFolderPrefix.size());
    return {};
}

std::shared_ptr<Connection> Connection::openFolder(const QString& dataFolder) {
    const QString folder = QDir(dataFolder).absolutePath();
    if (!QDir(folder).exists())
        throw platform::AppError(platform::AppError::kDatabaseError,
                                 QStringLiteral("The data folder %1 does not exist.").arg(folder),
                                 QStringLiteral("Connection.Open"));
    std::shared_ptr<Connection> conn(new Connection(folder, makeSqliteBackend(folder)));
    conn->setCommandTimeout(conn->timeoutSeconds_);
    conn->backend_->installFunctions(*conn);
    openConnections().insert(conn->connectionString(), conn);
    return conn;
}

std::shared_ptr<Connection> Connection::openServer(const QString& url) {
    if (const QString problem = serverLocationProblem(url); !problem.isEmpty())
        throw platform::AppError(platform::AppError::kDatabaseError, problem,
                                 QStringLiteral("Connection.Open"), QStringLiteral("08001"));
    std::shared_ptr<Connection> conn(
        new Connection(url.trimmed(), makePostgresBackend(url.trimmed())));
    conn->setCommandTimeout(conn->timeoutSeconds_);
    openConnections().insert(conn->connectionString(), conn);
    return conn;
}

std::shared_ptr<Connection> Connection::openLocation(const QString& location) {
    return isServerLocation(location) ? openServer(location) : openFolder(location);
}

std::shared_ptr<Connection> Connection::forConnectionString(const QString& connectionString) {
    const QString location = dataFolderOf(connectionString);
    const QString key = connectionStringFor(location);
    if (auto existing = openConnections().value(key).lock())
        return existing;
    return openLocation(location);
}

Connection::Connection(QString location, std::unique_ptr<Backend> backend)
    : location_(std::move(location)), backend_(std::move(backend)) {
    backend_->setWriteLockTaker([this] { takeWriteLock(); });
}

Connection::~Connection() {
    backend_.reset();
    auto& map = openConnections();
    for (auto it = map.begin(); it != map.end();) {
        if (it.value().expired())
            it = map.erase(it);
        else
            ++it;
    }
}

void* Connection::nativeHandle() const {
    return backend_->nativeHandle();
}

Engine Connection::engine() const {
    return backend_->engine();
}

QString Connection::connectionString() const {
    return connectionStringFor(location_);
}

void Connection::setCommandTimeout(int seconds) {
    timeoutSeconds_ = seconds;
    backend_->setCommandTimeout(seconds);
}

// A statement that fails inside a transaction fails the transaction: the server refuses
// everything after it, and the embedded engine is held to the same rule so that no caller can
// go on and commit half of a posting.
//
// A server lost between transactions is logged on to again before the next statement; inside a
// transaction nothing is, since what the transaction wrote went with the old connection.
template <typename Run> auto Connection::guarded(Run run) {
    if (failedDepth_ > 0)
        failedTransaction();
    try {
        if (transactionDepth_ == 0)
            backend_->reconnectIfLost();
        return run();
    } catch (const platform::AppError&) {
        if (transactionDepth_ > 0)
            failedDepth_ = transactionDepth_;
        throw;
    }
}

Recordset Connection::open(const QString& sql, const QVariantList& params) {
    if (trace_)
        trace_(sql, params);
    return guarded([&] { return backend_->open(sql, params); });
}

int Connection::execute(const QString& sql, const QVariantList& params) {
    if (trace_)
        trace_(sql, params);
    return guarded([&] { return backend_->execute(sql, params); });
}

void Connection::executeLater(const QString& sql, const QVariantList& params, int rows,
                              const QString& message) {
    if (trace_)
        trace_(sql, params);
    guarded([&] {
        if (backend_->executeLater(sql, params, rows, message))
            return 0;
        const int changed = backend_->execute(sql, params);
        if (rows >= 0 && changed != rows)
            throw rowsMovedOn(message);
        return 0;
    });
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
    guarded([&] {
        backend_->executeScript(sql);
        return 0;
    });
}

qint64 Connection::lastInsertRowId() {
    return guarded([&] { return backend_->lastInsertRowId(); });
}

QList<IntegrityReport> Connection::checkIntegrity() {
    // Each table is read in a read-only transaction of its own.
    if (inTransaction())
        throw platform::AppError(platform::AppError::kDatabaseError,
                                 QStringLiteral("The databases are checked outside a transaction."),
                                 QStringLiteral("Connection.CheckIntegrity"));
    return guarded([&] { return backend_->checkIntegrity(); });
}

void Connection::backupFolder(const QString& folder) {
    if (engine() != Engine::SQLite)
        throw platform::AppError(platform::AppError::kDatabaseError,
                                 QStringLiteral("A hospital on a server is backed up with the "
                                                "server's own dump (pg_dump)."),
                                 QStringLiteral("Connection.Backup"));
    // The hospital's write lock, taken as a posting takes it: the files are copied between two
    // postings, never across one.
    Transaction snapshot(*this);
    guarded([&] {
        backend_->backupTo(folder);
        return 0;
    });
    snapshot.rollback();
}

bool Connection::whileFolderClosed(const QString& dataFolder, const std::function<void()>& work) {
    return whileSqliteFolderClosed(QDir(dataFolder).absolutePath(), work);
}

void Connection::overrideFunction(const QString& name, const QVariant& value) {
    backend_->overrideFunction(name, value);
}

void Connection::reinstallFunctions() {
    backend_->installFunctions(*this);
}

namespace {
QString levelName(int depth) {
    return QStringLiteral("level%1").arg(depth);
}
} // namespace

namespace {

LockWaitHandler& lockWaitHandler() {
    static LockWaitHandler handler;
    return handler;
}
int lockWaitQuietTime = 3000;

// The wait for the write lock after its quiet time: each take() asks again, until the command
// time-out since the transaction first asked.
class WriteLockWait final : public LockWait {
public:
    WriteLockWait(Backend& backend, std::chrono::steady_clock::time_point deadline)
        : backend_(backend), deadline_(deadline) {}

    bool take(int milliseconds) override {
        if (taken_)
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline_ - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            throw notGranted();
        taken_ = backend_.tryBegin(int(qMin<qint64>(qMax(0, milliseconds), left)));
        return taken_;
    }
    bool taken() const { return taken_; }
    QList<LockHolder> holders() override {
        return taken_ ? QList<LockHolder>() : backend_.writeLockHolders();
    }

    static platform::AppError notGranted() {
        return platform::AppError(
            platform::AppError::kDatabaseError,
            QStringLiteral("Another workstation held the hospital's write lock too long: nothing "
                           "was saved. Please try again."),
            QStringLiteral("Connection"), QStringLiteral("55P03"));
    }

private:
    Backend& backend_;
    std::chrono::steady_clock::time_point deadline_;
    bool taken_ = false;
};

} // namespace

int lockWaitQuietMilliseconds() {
    return lockWaitQuietTime;
}

bool lockWaitHandled() {
    return bool(lockWaitHandler());
}

namespace {
thread_local int waitsShowing = 0;

bool tellHandler(const LockWaitHandler& handler, LockWait& wait) {
    ++waitsShowing;
    const auto told = qScopeGuard([] { --waitsShowing; });
    return handler(wait);
}
} // namespace

bool tellLockWait(LockWait& wait) {
    const LockWaitHandler handler = lockWaitHandler();
    return handler ? tellHandler(handler, wait) : true;
}

bool lockWaitShowing() {
    return waitsShowing > 0;
}

platform::AppError saveCancelled() {
    return platform::AppError(platform::AppError::kSaveCancelled,
                              QStringLiteral("The save was cancelled while another workstation "
                                             "was saving: nothing was saved."),
                              QStringLiteral("Connection"), QStringLiteral("57014"));
}

QString LockWait::holder() {
    QStringList described;
    for (const LockHolder& one : holders())
        described << one.described;
    return described.join(QStringLiteral("; "));
}

LockWaitHandler setLockWaitHandler(LockWaitHandler handler) {
    return std::exchange(lockWaitHandler(), std::move(handler));
}

int setLockWaitQuietTime(int milliseconds) {
    return std::exchange(lockWaitQuietTime, milliseconds);
}

// The outermost level takes the write lock. Past the quiet time the handler is told, so that the
// user learns why the save waits and may stop waiting; nothing is held meanwhile.
void Connection::takeWriteLock() {
    const LockWaitHandler handler = lockWaitHandler();
    if (!handler) {
        backend_->begin();
        return;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(qMax(0, timeoutSeconds_));
    const int quiet = qMin(qMax(0, lockWaitQuietTime), qMax(0, timeoutSeconds_) * 1000);
    if (backend_->tryBegin(quiet))
        return;
    if (std::chrono::steady_clock::now() >= deadline)
        throw WriteLockWait::notGranted();
    WriteLockWait wait(*backend_, deadline);
    const bool goOn = tellHandler(handler, wait);
    if (wait.taken())
        return;
    if (!goOn)
        throw saveCancelled();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0 || !backend_->tryBegin(int(left)))
        throw WriteLockWait::notGranted();
}

void Connection::beginLevel() {
    if (transactionDepth_ == 0) {
        backend_->reconnectIfLost();
        takeWriteLock();
    } else {
        guarded([&] {
            backend_->savepoint(levelName(transactionDepth_));
            return 0;
        });
    }
    ++transactionDepth_;
}

void Connection::commitLevel() {
    if (failedDepth_ > 0)
        failedTransaction();
    if (transactionDepth_ == 1)
        backend_->commit();
    else
        backend_->release(levelName(transactionDepth_ - 1));
    --transactionDepth_;
}

void Connection::rollbackLevel() {
    --transactionDepth_;
    if (transactionDepth_ == 0)
        backend_->rollback();
    else
        backend_->rollbackTo(levelName(transactionDepth_));
    // Rolling back to before the failure makes the transaction usable again.
    if (failedDepth_ > transactionDepth_)
        failedDepth_ = 0;
}

} // namespace db
