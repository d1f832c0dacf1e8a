#include "platform/db/Connection.h"

#include "platform/AppError.h"
#include "platform/ShowsNothing.h"
#include "platform/db/AddressPasswords.h"
#include "platform/db/Backend.h"
#include "platform/db/Registry.h"
#include "platform/db/StatementStop.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QHash>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <algorithm>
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

namespace {

// A location as it is read: what shows nothing before it (a byte order mark a pasted text began
// with) and the blanks after it left out.
QString locationRead(const QString& location) {
    qsizetype start = 0;
    while (start < location.size()) {
        const QChar unit = location.at(start);
        const bool pair = unit.isHighSurrogate() && start + 1 < location.size() &&
                          location.at(start + 1).isLowSurrogate();
        const char32_t c =
            pair ? QChar::surrogateToUcs4(unit, location.at(start + 1)) : unit.unicode();
        if (!QChar::isSpace(c) && !platform::showsNothing(c))
            break;
        start += pair ? 2 : 1;
    }
    qsizetype end = location.size();
    while (end > start && location.at(end - 1).isSpace())
        --end;
    return location.mid(start, end - start);
}

} // namespace

// Anything written as an address, a scheme and "://" (a mistyped "postgresq://" too), is a
// server's, whatever shows nothing before it or in it ("postgresql:" U+200B "//"): taken for a
// folder it would be shown whole, password and all. A scheme of one letter is a drive.
bool Connection::isServerLocation(const QString& location) {
    const QList<WrittenAddress> addresses = addressesWrittenIn(locationRead(location));
    return !addresses.isEmpty() && addresses.first().scheme == 0;
}

namespace {

// The marks that show nothing which the driver would read into the address's names (its scheme,
// user name, servers, ports, database, the query's keywords and values): every one but those in
// a password, which the driver reads as it is written. Each as its code ("U+200B").
QStringList marksReadIntoNames(const QString& address) {
    QString outside = address;
    const QList<WrittenPassword> passwords = writtenPasswords(address);
    for (const WrittenPassword& p : passwords)
        for (qsizetype i = p.start; i < p.start + p.length; ++i)
            outside[i] = QLatin1Char(' ');
    return platform::codesOfWhatShowsNothing(outside);
}

} // namespace

QString Connection::serverLocationProblem(const QString& location) {
    const QString l = locationRead(location);
    // A mark that shows nothing stands where the driver reads it as part of a name: it would look
    // for another server, user or database than the one shown, or, in the scheme, take the
    // whole text for a database's name, password and all.
    if (const QStringList marks = marksReadIntoNames(l); !marks.isEmpty())
        return QStringLiteral("The hospital's database server address %1 cannot be used: it "
                              "holds a character that shows nothing (%2), which the driver would "
                              "read as part of a name.\nPlease contact EDP personnel.")
            .arg(displayLocation(l), marks.join(QStringLiteral(", ")));
    // The driver reads an address only by these schemes spelt so: in capitals it takes the
    // whole text for a database's name on the server it reaches by default, password and all.
    if (l.startsWith(QLatin1String("postgresql://")) ||
        l.startsWith(QLatin1String("postgres://"))) {
        // The driver reads an address only as far as a NUL: one holding a control character
        // would reach another server than written, and its words would quote part of it.
        if (std::any_of(l.cbegin(), l.cend(),
                        [](QChar c) { return c.category() == QChar::Other_Control; }))
            return QStringLiteral("The hospital's database server address %1 cannot be used: it "
                                  "holds a control character.\nPlease contact EDP personnel.")
                .arg(displayLocation(l));
        // The driver ends the user information at its first "@" (and finds none past a "/"), a
        // reader of URLs at the last: an "@" the driver reads into the server's name, its port or
        // the database is where a user name or password was written with an "@" or a "/", whose
        // pieces its words would quote as the server's.
        if (misreadAt(l))
            return QStringLiteral("The hospital's database server address %1 cannot be used: an "
                                  "@ of it stands where the driver reads the server's name, "
                                  "port or database (write an @ or / of a user name or "
                                  "password as %40 or %2F).\nPlease contact EDP personnel.")
                .arg(displayLocation(l));
        // The driver's user information ends only at an "@" or "/": a "?" before them (a query
        // right after the server whose value holds an "@") is read into the user name or
        // password, and the rest into the server's name.
        if (misreadQuery(l))
            return QStringLiteral("The hospital's database server address %1 cannot be used: "
                                  "the driver reads its ? as part of a user name or password, "
                                  "up to the @ after it (write an @ of its query as %40, a ? of a "
                                  "user name or password as %3F).\nPlease contact EDP "
                                  "personnel.")
                .arg(displayLocation(l));
        // The driver decodes the hosts (and the ports) before it splits them at their commas: a
        // %2C in one is two servers where one is written.
        if (encodedComma(l))
            return QStringLiteral("The hospital's database server address %1 cannot be used: a "
                                  "server's name or port in it holds %2C, which the driver reads "
                                  "as a comma between two (list several servers with a plain "
                                  "comma).\nPlease contact EDP personnel.")
                .arg(displayLocation(l));
        return {};
    }
    return QStringLiteral("The hospital's database server address %1 cannot be used: it must "
                          "begin with postgresql://, in small letters.\nPlease contact EDP "
                          "personnel.")
        .arg(displayLocation(l));
}

namespace {

const QString kHidden = QStringLiteral("****");

// The characters of the text that a password covers: each of its forms (as written, as the
// driver reads it, and as far as a NUL in either, where the driver stops) wherever it stands,
// overlapping stretches too ("aa" in "aaa"), and wherever the eye reads it, through marks that
// show nothing in the form or in the text ("S3c" U+200B "ret" shows "S3cret").
QList<bool> coveredByPasswords(const QString& text, const QList<WrittenPassword>& passwords,
                               const QString& address) {
    QStringList forms;
    for (const WrittenPassword& p : passwords)
        for (const QString& form : {address.mid(p.start, p.length), p.value})
            forms << form << form.section(QChar(0), 0, 0);
    QList<bool> covered(text.size(), false);
    QList<qsizetype> at;
    const QString seen = platform::withoutWhatShowsNothing(text, &at);
    for (const QString& form : std::as_const(forms)) {
        for (qsizetype found = form.isEmpty() ? -1 : text.indexOf(form); found >= 0;
             found = text.indexOf(form, found + 1))
            std::fill(covered.begin() + found, covered.begin() + found + form.size(), true);
        const QString eye = platform::withoutWhatShowsNothing(form);
        for (qsizetype found = eye.isEmpty() ? -1 : seen.indexOf(eye); found >= 0;
             found = seen.indexOf(eye, found + 1))
            std::fill(covered.begin() + at.at(found),
                      covered.begin() + at.at(found + eye.size() - 1) + 1, true);
    }
    return covered;
}

// The text with each covered stretch masked, as one.
QString maskedWhereCovered(const QString& text, const QList<bool>& covered) {
    QString shown;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!covered.at(at))
            shown += text.at(at);
        else if (at == 0 || !covered.at(at - 1))
            shown += kHidden;
    }
    return shown;
}

QString maskedWherever(const QString& text, const QList<WrittenPassword>& passwords,
                       const QString& address) {
    return maskedWhereCovered(text, coveredByPasswords(text, passwords, address));
}

// The address with each stretch a password is written in masked, and a password that stands
// elsewhere in it too (a user name the same as it, a database's name that holds it) masked
// there as well.
QString maskedWhereWritten(const QString& address, const QList<WrittenPassword>& passwords) {
    QList<bool> covered = coveredByPasswords(address, passwords, address);
    for (const WrittenPassword& p : passwords)
        std::fill(covered.begin() + p.start, covered.begin() + p.start + p.length, true);
    return maskedWhereCovered(address, covered);
}

// A server's address as it is read, a data folder's (perhaps keyword = value pairs) as given.
QString asRead(const QString& location) {
    return Connection::isServerLocation(location) ? locationRead(location) : location;
}

// A server's address as it is shown: its passwords masked, and each mark that shows nothing left
// in it written as its code, so that what the driver would read is what shows.
QString shownAddress(const QString& read, const QList<WrittenPassword>& passwords) {
    return platform::withWhatShowsNothingShown(maskedWhereWritten(read, passwords));
}

} // namespace

QString Connection::displayLocation(const QString& location) {
    const QString read = asRead(location);
    if (isServerLocation(location))
        return shownAddress(read, writtenPasswords(read));
    return QDir::toNativeSeparators(
        QDir(maskedWhereWritten(read, writtenPasswords(read))).absolutePath());
}

QString Connection::displayMessage(const QString& message, const QString& location) {
    return withoutPasswordOf(message, location);
}

QString Connection::withoutPasswordOf(const QString& text, const QString& location) {
    const QString read = asRead(location);
    const QList<WrittenPassword> passwords = writtenPasswords(read);
    if (read.isEmpty() || (passwords.isEmpty() && !isServerLocation(location)))
        return text;
    // Where the text quotes the location it shows as displayLocation does (a server's marks that
    // show nothing written as their codes, password or not); elsewhere each password is masked
    // wherever it stands, and nothing else.
    const QString shownLocation = isServerLocation(location) ? shownAddress(read, passwords)
                                                             : maskedWhereWritten(read, passwords);
    QString shown;
    qsizetype at = 0;
    for (qsizetype found = text.indexOf(read); found >= 0; found = text.indexOf(read, at)) {
        shown += maskedWherever(text.mid(at, found - at), passwords, read) + shownLocation;
        at = found + read.size();
    }
    return shown + maskedWherever(text.mid(at), passwords, read);
}

QString Connection::clientConnectionString(const QString& url, QString* password) {
    if (!serverLocationProblem(url).isEmpty())
        return {};
    const QHash<QString, QString> fields = postgresUrlFields(locationRead(url));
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
               ? displayMessage(postgresTransportWarning(locationRead(location)), location)
               : QString();
}

QString Connection::connectionStringFor(const QString& location) {
    if (isServerLocation(location))
        return kServerPrefix + locationRead(location);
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
        throw platform::AppError(
            platform::AppError::kDatabaseError,
            QStringLiteral("The data folder %1 does not exist.").arg(displayLocation(dataFolder)),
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
        new Connection(locationRead(url), makePostgresBackend(locationRead(url))));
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
template <typename Run> auto Connection::guarded(Run run, const QString& sql) {
    if (failedDepth_ > 0)
        failedTransaction();
    try {
        // A stopped statement fails its transaction as any other failure does.
        if (statementsStopped())
            throw statementsStoppedError();
        if (transactionDepth_ == 0)
            backend_->reconnectIfLost(sql);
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
    return guarded([&] { return backend_->open(sql, params); }, sql);
}

int Connection::execute(const QString& sql, const QVariantList& params) {
    if (trace_)
        trace_(sql, params);
    return guarded([&] { return backend_->execute(sql, params); }, sql);
}

void Connection::executeLater(const QString& sql, const QVariantList& params, int rows,
                              const QString& message) {
    if (trace_)
        trace_(sql, params);
    guarded(
        [&] {
            if (backend_->executeLater(sql, params, rows, message))
                return 0;
            const int changed = backend_->execute(sql, params);
            if (rows >= 0 && changed != rows)
                throw rowsMovedOn(message);
            return 0;
        },
        sql);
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
    guarded(
        [&] {
            backend_->executeScript(sql);
            return 0;
        },
        sql);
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
    // It reads, and saves nothing.
    return guarded([&] { return backend_->checkIntegrity(); }, QStringLiteral("SELECT"));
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
        backend_->reconnectIfLost({});
        takeWriteLock();
        // 62 random bits: no two transactions of the hospital's connections meet.
        transactionId_ = qint64(QRandomGenerator::system()->generate64() >> 2) | 1;
    } else {
        guarded([&] {
            backend_->savepoint(levelName(transactionDepth_));
            return 0;
        });
    }
    ++transactionDepth_;
}

void Connection::nameTransaction(const QString& what) {
    if (transactionDepth_ > 0)
        backend_->nameSaving(what);
}

void Connection::commitLevel() {
    if (failedDepth_ > 0)
        failedTransaction();
    if (transactionDepth_ == 1)
        backend_->commit();
    else
        backend_->release(levelName(transactionDepth_ - 1));
    if (--transactionDepth_ == 0) {
        transactionId_ = 0;
        backend_->forgetSaving();
    }
}

void Connection::rollbackLevel() {
    --transactionDepth_;
    if (transactionDepth_ == 0) {
        transactionId_ = 0;
        backend_->forgetSaving();
        backend_->rollback();
    } else {
        backend_->rollbackTo(levelName(transactionDepth_));
    }
    // Rolling back to before the failure makes the transaction usable again.
    if (failedDepth_ > transactionDepth_)
        failedDepth_ = 0;
}

} // namespace db
