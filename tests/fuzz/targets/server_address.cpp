// The server address reader and its masking: whether a location names a server, how it is shown
// (displayLocation), the messages about it (displayMessage, serverLocationProblem) and the
// transport warning. The property: what is shown never holds any part of the address's password,
// neither as the user wrote it nor as the driver reads it. The driver's own reader (libpq's
// PQconninfoParse) says how it reads the address; its error and every value it read (host, port,
// user, database, options) go into the message to mask, as its messages quote them; only for an
// address the program hands it, one serverLocationProblem finds nothing wrong with.
//
// Input: line 1 the password, line 2 the user, line 3 the host (and port), line 4 what follows it
// (the database and the query), line 5 the scheme (postgresql when empty), line 6 "query" to put
// the password in the query ("password=...") instead of the user information. The whole input
// is also read as an address as it stands (a single line only so).

#include "FuzzSupport.h"

#include "platform/db/Connection.h"

#include <QUrl>
#include <libpq-fe.h>

namespace {

struct DriverReading {
    QString error;
    QString password;
    QStringList values; // every other value it read, as its messages may quote them
};

DriverReading driverReading(const QString& address) {
    DriverReading r;
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(address.toUtf8().constData(), &error);
    if (error) {
        r.error = QString::fromUtf8(error);
        PQfreemem(error);
    }
    if (!options)
        return r;
    for (const PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val)
            continue;
        const QString value = QString::fromUtf8(o->val);
        if (qstrcmp(o->keyword, "password") == 0)
            r.password = value;
        else
            r.values << QStringLiteral("%1 \"%2\"").arg(QLatin1String(o->keyword), value);
    }
    PQconninfoFree(options);
    return r;
}

// The pieces of a secret that must not show: the whole of it when short, else every run of four
// of its characters, less those that the public text holds anyway (the rest of the address,
// the words of the messages).
QStringList secretPieces(const QString& secret, const QString& publicText) {
    QStringList pieces;
    const qsizetype run = std::min<qsizetype>(4, secret.size());
    for (qsizetype i = 0; run > 0 && i + run <= secret.size(); ++i) {
        const QString piece = secret.mid(i, run);
        if (piece.trimmed().size() == run && !publicText.contains(piece))
            pieces << piece;
    }
    pieces.removeDuplicates();
    return pieces;
}

// The words of the program's own messages about an address.
const QString& fixedWords() {
    static const QString words =
        db::Connection::serverLocationProblem(QStringLiteral("postgresq://h")) +
        db::Connection::transportWarning(QStringLiteral("postgresql://h/?sslmode=disable"));
    return words;
}

void checkHidden(const QString& shown, const QStringList& pieces, const char* what,
                 const QString& address) {
    for (const QString& piece : pieces)
        fuzz::check(
            !shown.contains(piece), what,
            QStringLiteral("address \"%1\": \"%2\" shows \"%3\"").arg(address, shown, piece));
}

// Everything shown about an address, with the driver's own words about it.
void checkAddress(const QString& address, const QStringList& secrets, const QString& publicText) {
    const bool server = db::Connection::isServerLocation(address);
    const QString shown = db::Connection::displayLocation(address);
    const QString problem = db::Connection::serverLocationProblem(address);
    // The program hands the driver only an address it has no problem with.
    const DriverReading driver =
        problem.isEmpty() ? driverReading(address.trimmed()) : DriverReading{};
    QStringList words = {QStringLiteral("could not connect to server at"), address,
                         address.trimmed(), driver.error};
    words << driver.values;
    const QString message = words.join(QLatin1Char('\n'));
    const QString masked = db::Connection::displayMessage(message, address);
    const QString warning = db::Connection::transportWarning(address);
    // Blanks around a location are no part of it.
    if (address == address.trimmed())
        fuzz::check(db::Connection::dataFolderOf(db::Connection::connectionStringFor(address)) ==
                        (server ? address : shown),
                    "the connection string names the location", address);
    if (!server)
        return;

    QStringList all = secrets;
    QString rest = publicText;
    if (!driver.password.isEmpty()) {
        all << driver.password << QString::fromUtf8(QUrl::toPercentEncoding(driver.password));
        // Read as it stands, the address without its password is what may show.
        if (secrets.isEmpty())
            rest = QString(address).remove(driver.password).remove(all.last());
    }
    QStringList pieces;
    for (const QString& secret : std::as_const(all))
        pieces << secretPieces(secret, rest + QLatin1Char('\n') + words.first() + fixedWords());
    pieces.removeDuplicates();
    checkHidden(shown, pieces, "displayLocation hides the password", address);
    checkHidden(masked, pieces, "displayMessage hides the password", address);
    checkHidden(problem, pieces, "serverLocationProblem hides the password", address);
    checkHidden(warning, pieces, "transportWarning hides the password", address);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString t = fuzz::text(data, size);
    const QStringList parts = fuzz::lines(t, 7);
    const QString password = parts.value(0);
    const QString user = parts.value(1);
    const QString host = parts.value(2);
    const QString rest = parts.value(3);
    const QString scheme = parts.value(4).isEmpty() ? QStringLiteral("postgresql") : parts.value(4);
    const bool inQuery = parts.value(5).trimmed() == QLatin1String("query");

    QString before, after;
    if (inQuery) {
        before = scheme + QStringLiteral("://") + user + QLatin1Char('@') + host + rest +
                 (rest.contains(QLatin1Char('?')) ? QStringLiteral("&password=")
                                                  : QStringLiteral("?password="));
    } else {
        before = scheme + QStringLiteral("://") + user + QLatin1Char(':');
        after = QLatin1Char('@') + host + rest;
    }
    // The password as written and as a URL's reader decodes it.
    if (parts.size() > 1)
        checkAddress(before + password + after,
                     {password, QUrl::fromPercentEncoding(password.toUtf8())},
                     before + QLatin1Char('\n') + after);

    // The whole input as an address: its password is what the driver reads.
    checkAddress(t, {}, QString());
    return 0;
}
