// The server address reader and its masking: whether a location names a server, how it is shown
// (displayLocation), the messages about it (displayMessage, serverLocationProblem) and the
// transport warning. The properties:
// - An address is known by its scheme as the eye reads it, whatever shows nothing before it
//   (blanks, and Unicode's default-ignorable characters: U+FEFF, the zero-width and bidirectional
//   marks, ...) or in it (a mark inside its scheme or its "://"), and is handed to the driver from
//   its scheme on. One the program logs on with holds a mark that shows nothing only in its
//   password (anywhere else the driver reads it as part of a name), and every mark of an address
//   that no password covers is shown as its code ("<U+200B>").
// - The program hands the driver only what the driver reads as it is written: an address
//   serverLocationProblem finds nothing wrong with is one the driver, handed it as the program
//   logs on (the scheme as written, capitals too), takes for an address, not for a database's
//   name on the server it reaches by default; one it takes so is refused. It names as many
//   servers, host addresses and ports as the driver reads (the driver decodes a comma written
//   %2C, then splits at commas).
// - What is shown never holds any part of a password, neither as the address writes it nor as it
//   is read, nor as the eye reads either (passing over marks that show nothing, in the password
//   or in what is shown): each password the driver reads (libpq's PQconninfoParse, an address of
//   another scheme read as if it were postgresql://, as the program shows one; the address as
//   written and without its marks), each a reader of URLs
//   finds in the query it begins at the first "?" (which the driver may read into the user
//   name), and the password the structured input wrote where either reads it. The driver's error
//   and every value it read (host, port, user, database, options) go into the message to mask, as
//   its messages quote them, for an address the program hands it. An address whose "@" the driver
//   reads into the server's name, its port or the database is refused, and nothing shows either
//   of what stands between its first ":" and the last "@" before its query: a user name or
//   password written there with an "@" or "/", which the driver would quote as the server's.
// - Nothing but the passwords is masked: every stretch of an address the driver reads (and whose
//   query it reads) that no password covers (as the driver or the eye reads it) shows in
//   displayLocation, in its order, its marks that show nothing as their codes.
//
// Public, and so free to show, is only what is: the address without its passwords (as written and
// as a URL's reader decodes it), the words of the program's own messages about an address, the
// driver's keywords and the words this target puts around the values it quotes. A text taken for
// a data folder shows no password either: neither one of keyword = value pairs nor one of an
// address written in it (after something that shows, or a folder's name), found by its scheme
// and "://" as written and as the eye reads them.
//
// Input: line 1 the password, line 2 the user, line 3 the host (and port), line 4 what follows it
// (the database and the query), line 5 the scheme (postgresql when empty), line 6 "query" to put
// the password in the query ("password=...") instead of the user information; with no user, the
// query's address has no user information ("postgresql://host?password=..."), line 7 what stands
// before the address. The whole input is also read as an address as it stands (a single line
// only so).

#include "AddressOracle.h"
#include "FuzzSupport.h"

#include "platform/db/Connection.h"

#include <QDir>
#include <QUrl>
#include <libpq-fe.h>
#include <optional>

namespace {

using fuzz::DriverPassword;
using fuzz::DriverReading;
using fuzz::driverReading;

// The pieces of a secret that must not show: the whole of it when short, else every run of four
// of its characters, less those that the public text holds anyway.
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

// A text and, beside it, the text as a URL's reader decodes it.
QString withDecoded(const QString& text) {
    return text + QLatin1Char('\n') + QUrl::fromPercentEncoding(text.toUtf8());
}

// The words of the program's own messages about an address (each said of one without a
// password), the driver's keywords and the words this target puts around what it quotes.
const QString& fixedWords() {
    static const QString words = [] {
        using db::Connection;
        QStringList w = {
            Connection::serverLocationProblem(QStringLiteral("postgresq://h")),
            Connection::serverLocationProblem(QStringLiteral("postgresql://h") + QChar(1)),
            Connection::serverLocationProblem(QStringLiteral("postgresql://a@b@h")),
            Connection::serverLocationProblem(QStringLiteral("POSTGRESQL://h")),
            Connection::serverLocationProblem(QStringLiteral("postgresql://h?@h")),
            Connection::transportWarning(QStringLiteral("postgresql://h/?sslmode=disable")),
            Connection::transportWarning(QStringLiteral("postgresql://h/?sslmode=prefer")),
            Connection::transportWarning(QStringLiteral("postgresql://h/?sslmode=require")),
            Connection::transportWarning(QStringLiteral("postgresql://h/?sslmode=allow")),
            // The mask, and the words for an address the driver cannot read.
            Connection::displayLocation(QStringLiteral("postgresql://u:x@h")),
            Connection::displayMessage(QStringLiteral("?"), QStringLiteral("postgresql://u:x@[h")),
            QStringLiteral("could not connect to server at \"\""),
        };
        PQconninfoOption* defaults = PQconndefaults();
        for (const PQconninfoOption* o = defaults; o && o->keyword; ++o)
            w << QString::fromLatin1(o->keyword);
        PQconninfoFree(defaults);
        return w.join(QLatin1Char('\n'));
    }();
    return words;
}

// The text with every stretch that a URL's reader decodes to `value`, or that the eye reads as it
// (passing over marks that show nothing), cut out (a line break in its place): an address without
// its password.
QString without(const QString& text, const QString& value) {
    if (value.isEmpty())
        return text;
    const QList<bool> cut = fuzz::coveredThroughMarks(text, {{value, value.toUtf8()}});
    QString left;
    for (qsizetype i = 0; i < text.size(); ++i)
        left += cut[i] ? QChar(u'\n') : text[i];
    return left;
}

void checkHidden(const QString& shown, const QStringList& pieces, const char* what,
                 const QString& address) {
    // The mask's stars are none of the password's, whatever stands beside them.
    QString seen = shown;
    // Taken for characters no piece holds.
    char16_t outside = 0xFFFF;
    while (pieces.join(QString()).contains(QChar(outside)))
        --outside;
    seen.replace(QStringLiteral("****"), QString(4, QChar(outside)));
    for (const QString& piece : pieces)
        fuzz::check(
            !seen.contains(piece), what,
            QStringLiteral("address \"%1\": \"%2\" shows \"%3\"").arg(address, shown, piece));
}

// The stretch of the address, from its first ":" past "://" to the last "@" before its query, that
// a reader ending the user information at its last "@" takes for a user name's ":" and password:
// where the driver reads an "@" into the server's name, port or database as the address writes
// them (a query's "host=" may replace them afterwards). Empty otherwise.
QString misreadStretch(const QString& address) {
    // The driver's query begins at the first "?" after its user information (up to the first
    // "@", unless a "/" comes first).
    const qsizetype start = address.indexOf(QLatin1String("://")) + 3;
    qsizetype user = start;
    while (user < address.size() && address[user] != u'@' && address[user] != u'/')
        ++user;
    const qsizetype query = address.indexOf(
        QLatin1Char('?'), user < address.size() && address[user] == u'@' ? user : start);
    const DriverReading written = driverReading(query < 0 ? address : address.left(query));
    if (!std::any_of(written.values.cbegin(), written.values.cend(), [](const QString& value) {
            return (value.startsWith(QLatin1String("host ")) ||
                    value.startsWith(QLatin1String("port ")) ||
                    value.startsWith(QLatin1String("dbname "))) &&
                   value.contains(QLatin1Char('@'));
        }))
        return {};
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'), query < 0 ? -1 : query - 1);
    const qsizetype colon = address.indexOf(QLatin1Char(':'), start);
    if (colon < 0 || at < start || colon > at)
        return {};
    return address.mid(colon + 1, at - colon - 1);
}

// How many items a list of the driver's has (its commas, as it splits it).
qsizetype listed(const QString& list) {
    return list.count(u',') + 1;
}

// Whether the driver reads as many hosts, host addresses and ports from the address as it writes:
// as many as it reads once each comma written %2C before the query is written as another character
// instead.
bool hostsAsWritten(const QString& address, const DriverReading& driver) {
    const qsizetype query = address.indexOf(u'?', address.indexOf(QLatin1String("://")) + 3);
    QString plain = query < 0 ? address : address.left(query);
    plain.replace(QLatin1String("%2C"), QLatin1String("%2D"), Qt::CaseInsensitive);
    const DriverReading asWritten =
        driverReading(plain + (query < 0 ? QString() : address.mid(query)));
    return listed(driver.host) == listed(asWritten.host) &&
           listed(driver.hostaddr) == listed(asWritten.hostaddr) &&
           listed(driver.port) == listed(asWritten.port);
}

// The characters that show nothing and the blanks.
bool showsNothing(char32_t c) {
    return QChar::isSpace(c) || fuzz::defaultIgnorable(c);
}

// Whether the driver reads a "?" of the address into its user name or password: its user
// information, up to the "@" its reader of URIs looks ahead for, holds one as written.
bool queryReadAsUser(const QString& address, const DriverReading& driver) {
    const qsizetype start = address.indexOf(QLatin1String("://")) + 3;
    const qsizetype query = address.indexOf(u'?', start);
    return query >= 0 && (driver.user + driver.password).contains(u'?') &&
           address.indexOf(u'@', start) > query && address.indexOf(u'/', start) > query;
}

// The words of a text as they may show: as they are, each mark that shows nothing written as its
// code, and as the eye reads them.
QString inEveryForm(const QString& text) {
    return text + QLatin1Char('\n') + fuzz::marksWritten(text) + QLatin1Char('\n') +
           fuzz::withoutMarks(text);
}

// Each text shown hides the pieces, as it is and as the eye reads it (its marks passed over).
void checkHiddenThroughMarks(const QString& shown, const QStringList& pieces, const char* what,
                             const QString& address) {
    checkHidden(shown, pieces, what, address);
    checkHidden(fuzz::withoutMarks(shown), pieces, what, address);
}

// The pieces of each secret, as it is and as the eye reads it.
QStringList piecesOf(const QStringList& secrets, const QString& publicText) {
    QStringList pieces;
    for (const QString& secret : secrets)
        pieces << secretPieces(secret, publicText)
               << secretPieces(fuzz::withoutMarks(secret), publicText);
    pieces.removeDuplicates();
    return pieces;
}

// Everything shown about an address, with the driver's own words about it. `written`: where the
// structured input wrote its password (start, length), or nothing for an address as it stands.
void checkAddress(const QString& address, std::optional<std::pair<qsizetype, qsizetype>> written) {
    const bool server = db::Connection::isServerLocation(address);
    const QString shown = db::Connection::displayLocation(address);
    const QString problem = db::Connection::serverLocationProblem(address);
    // An address is known by its scheme as the eye reads it, whatever shows nothing before it or
    // in it, and is read from its first character that shows.
    const QString seen = fuzz::withoutMarks(address);
    qsizetype lead = 0;
    while (lead < seen.size() && seen[lead].isSpace())
        ++lead;
    const QList<std::pair<qsizetype, qsizetype>> seenSchemes = fuzz::schemesWritten(seen);
    if (!seenSchemes.isEmpty() && seenSchemes.first().first == lead)
        fuzz::check(server,
                    "an address is known by its scheme as the eye reads it, whatever shows nothing "
                    "before it or in it",
                    address);
    qsizetype first = 0;
    for (const char32_t c : address.toUcs4()) {
        if (!showsNothing(c))
            break;
        first += QChar::requiresSurrogates(c) ? 2 : 1;
    }
    QString trimmed = server ? address.mid(first) : address.trimmed();
    while (!trimmed.isEmpty() && trimmed.back().isSpace())
        trimmed.chop(1);
    // The driver reads the address as written, where its scheme and "://" stand whole (`read`);
    // the eye reads it without its marks (`meant`). An address of another scheme is shown as if it
    // were the driver's, and the password of that reading is hidden as well.
    const QList<std::pair<qsizetype, qsizetype>> schemes = fuzz::schemesWritten(trimmed);
    const bool wholeScheme = server && !schemes.isEmpty() && schemes.first().first == 0;
    const QString read = wholeScheme
                             ? QStringLiteral("postgresql") + trimmed.mid(schemes.first().second)
                             : QString();
    const DriverReading driver = wholeScheme ? driverReading(read) : DriverReading{};
    QList<qsizetype> meantAt; // where each character of meantText stands in trimmed
    const QString meantText = fuzz::withoutMarks(trimmed, &meantAt);
    const QList<std::pair<qsizetype, qsizetype>> meantSchemes = fuzz::schemesWritten(meantText);
    const QString meant =
        server && !meantSchemes.isEmpty()
            ? QStringLiteral("postgresql") + meantText.mid(meantSchemes.first().second)
            : QString();
    const DriverReading driverMeant = meant.isEmpty() ? DriverReading{} : driverReading(meant);
    // The program logs on only with an address it has no problem with: only then do the
    // driver's words quote it, and only one the driver takes as written for an address, for as
    // many servers as it writes, whose every mark that shows nothing stands in its password (the
    // driver reads a mark anywhere else as part of a name: another than the one shown).
    if (server && problem.isEmpty()) {
        fuzz::check(fuzz::driverTakesAsConnectionString(trimmed),
                    "an address the program logs on with is one the driver reads as one", address);
        fuzz::check(hostsAsWritten(read, driver),
                    "an address the program logs on with names as many servers as it writes",
                    QStringLiteral("%1: hosts \"%2\", host addresses \"%3\", ports \"%4\"")
                        .arg(address, driver.host, driver.hostaddr, driver.port));
        // Where the password stands: as the driver reads the address, or as it reads it without
        // its marks (which may be what it cannot read), the eye finding that password in it.
        QList<DriverPassword> inPassword = fuzz::driverPasswords(read);
        inPassword << fuzz::queryPasswords(read) << fuzz::driverPasswords(meant)
                   << fuzz::queryPasswords(meant);
        const QList<bool> covered = fuzz::coveredThroughMarks(read, inPassword);
        bool marksInNames = false;
        for (qsizetype i = 0; i < read.size(); ++i) {
            const bool pair =
                read[i].isHighSurrogate() && i + 1 < read.size() && read[i + 1].isLowSurrogate();
            const char32_t c =
                pair ? QChar::surrogateToUcs4(read[i], read[i + 1]) : read[i].unicode();
            marksInNames = marksInNames || (fuzz::defaultIgnorable(c) && !covered[i]);
            if (pair)
                ++i;
        }
        // Judged where the driver reads the address, with its marks or without them.
        if (driver.read || driverMeant.read)
            fuzz::check(!marksInNames,
                        "an address the program logs on with holds a mark that shows nothing only "
                        "in its password",
                        address);
    }
    QStringList words = {QStringLiteral("could not connect to server at"), address,
                         address.trimmed()};
    if (problem.isEmpty())
        words << driver.error << driver.values;
    const QString message = words.join(QLatin1Char('\n'));
    const QString masked = db::Connection::displayMessage(message, address);
    const QString warning = db::Connection::transportWarning(address);
    // Blanks around a location are no part of it; a folder is named by its absolute path.
    if (address == address.trimmed())
        fuzz::check(db::Connection::dataFolderOf(db::Connection::connectionStringFor(address)) ==
                        (server ? trimmed : QDir(address).absolutePath()),
                    "the connection string names the location", address);
    if (!server) {
        // A folder the driver would read as keyword = value pairs shows no password either, nor
        // one that holds an address (a mark before it that shows something, a folder's name),
        // written whole or with marks in its scheme and "://": whatever the text was taken for.
        QList<DriverReading> readings;
        if (address.contains(QLatin1Char('=')))
            readings << driverReading(address);
        for (const QString& text : {address, seen})
            for (const auto& [start, end] : fuzz::schemesWritten(text))
                readings << driverReading(QStringLiteral("postgresql") + text.mid(end));
        QStringList values;
        for (const DriverReading& r : std::as_const(readings))
            values << r.values;
        for (const DriverReading& r : std::as_const(readings)) {
            const QString& password = r.password;
            if (password.isEmpty())
                continue;
            const QString publicText = inEveryForm(QDir::currentPath() + QLatin1Char('/') +
                                                   withDecoded(without(address, password)) +
                                                   QLatin1Char('\n') + values.join(u'\n')) +
                                       QLatin1Char('\n') + fixedWords();
            checkHiddenThroughMarks(
                shown, piecesOf({password}, publicText),
                "displayLocation hides the password of a text taken for a folder", address);
        }
        return;
    }

    // The passwords: the driver's, the query's as a reader of URLs begins it, each as written
    // and as the eye reads the address, and the structured input's where one of them reads it.
    QList<DriverPassword> passwords;
    for (const DriverReading& r : {driver, driverReading(fuzz::queryOf(read)), driverMeant,
                                   driverReading(fuzz::queryOf(meant))})
        if (!r.password.isEmpty())
            passwords << DriverPassword{r.password, r.passwordBytes};
    QStringList all;
    QString rest = address;
    if (written) {
        const QString password = address.mid(written->first, written->second);
        const QString decoded = QUrl::fromPercentEncoding(password.toUtf8());
        if (std::any_of(passwords.cbegin(), passwords.cend(),
                        [&](const DriverPassword& p) { return p.text == decoded; })) {
            all << password << decoded;
            rest = address.left(written->first) + QLatin1Char('\n') +
                   address.mid(written->first + written->second);
        }
    }
    for (const DriverPassword& p : std::as_const(passwords)) {
        all << p.text;
        rest = without(rest, p.text);
    }
    QString known = fixedWords();
    QStringList stretches;
    for (const QString& r : {read, meant})
        if (!r.isEmpty())
            stretches << misreadStretch(r);
    stretches.removeAll(QString());
    for (const QString& stretch : std::as_const(stretches)) {
        all << stretch << QUrl::fromPercentEncoding(stretch.toUtf8());
        rest = without(rest, stretch);
    }
    if (stretches.isEmpty() && (read.isEmpty() || !queryReadAsUser(read, driver)) &&
        (meant.isEmpty() || !queryReadAsUser(meant, driverMeant))) {
        // What the driver reads as the server, the user and the database is theirs, not the
        // password's, however much of the password it repeats (unless it read a user name or
        // password into them, or the query into the user information).
        known += QLatin1Char('\n') + inEveryForm(driver.values.join(QLatin1Char('\n'))) +
                 QLatin1Char('\n') + inEveryForm(driverMeant.values.join(QLatin1Char('\n')));
    }
    known += QLatin1Char('\n') + inEveryForm(withDecoded(rest));
    const QStringList pieces = piecesOf(all, known);
    checkHiddenThroughMarks(shown, pieces, "displayLocation hides the password", address);
    checkHiddenThroughMarks(masked, pieces, "displayMessage hides the password", address);
    checkHiddenThroughMarks(problem, pieces, "serverLocationProblem hides the password", address);
    checkHiddenThroughMarks(warning, pieces, "transportWarning hides the password", address);

    // Every mark that shows nothing in its scheme and "://" is shown as its code, but where the eye
    // reads a password there (a password "//"), or the address holds a NUL (past it the program
    // reads on where the driver stops, and masks what it reads, wherever the eye sees it);
    // elsewhere, where the driver reads the address whole, every stretch no password covers is
    // shown so (below).
    QList<DriverPassword> secrets;
    for (const QString& secret : std::as_const(all))
        secrets << DriverPassword{secret, secret.toUtf8()};
    const QList<bool> secret = fuzz::coveredThroughMarks(trimmed, secrets);
    const qsizetype schemeEnd = meantSchemes.isEmpty() || address.contains(QChar(0))
                                    ? 0
                                    : meantAt.value(meantSchemes.first().second + 2) + 1;
    for (qsizetype i = 0; i < schemeEnd; ++i) {
        const bool pair = trimmed[i].isHighSurrogate() && i + 1 < trimmed.size() &&
                          trimmed[i + 1].isLowSurrogate();
        const QString character = trimmed.mid(i, pair ? 2 : 1);
        if (!secret[i] && fuzz::defaultIgnorable(character.toUcs4().value(0)))
            fuzz::check(shown.contains(fuzz::marksWritten(character)),
                        "displayLocation shows a mark that shows nothing in the scheme as its code",
                        QStringLiteral("address \"%1\": \"%2\"").arg(address, shown));
        if (pair)
            ++i;
    }

    // Nothing else is masked but what a password item of either gives (as the driver reads it,
    // or the eye), where the driver reads the address and its query whole (past a NUL the program
    // reads on, the driver does not).
    bool driverRead = false, queryRead = false;
    QList<DriverPassword> masks = fuzz::driverPasswords(read, &driverRead);
    masks << fuzz::queryPasswords(read, &queryRead);
    if (!wholeScheme || !driverRead || !queryRead || address.contains(QChar(0)))
        return;
    masks << fuzz::driverPasswords(meant) << fuzz::queryPasswords(meant);
    for (const QString& stretch : std::as_const(stretches))
        masks << DriverPassword{QUrl::fromPercentEncoding(stretch.toUtf8()), stretch.toUtf8()};
    QStringList runs = fuzz::uncoveredRuns(trimmed, fuzz::coveredThroughMarks(trimmed, masks));
    for (QString& run : runs)
        run = fuzz::marksWritten(run);
    const QString missing = fuzz::firstNotShown(shown, runs);
    fuzz::check(missing.isEmpty(), "displayLocation masks nothing but the passwords",
                QStringLiteral("address \"%1\": \"%2\" lacks \"%3\"").arg(address, shown, missing));
}

void judgeInput(const uint8_t* data, size_t size) {
    const QString t = fuzz::text(data, size);
    const QStringList parts = fuzz::lines(t, 8);
    const QString password = parts.value(0);
    const QString user = parts.value(1);
    const QString host = parts.value(2);
    const QString rest = parts.value(3);
    const QString scheme = parts.value(4).isEmpty() ? QStringLiteral("postgresql") : parts.value(4);
    const bool inQuery = parts.value(5).trimmed() == QLatin1String("query");
    const QString lead = parts.value(6);

    QString before, after;
    if (inQuery) {
        before = lead + scheme + QStringLiteral("://") +
                 (user.isEmpty() ? QString() : user + QLatin1Char('@')) + host + rest +
                 (rest.contains(QLatin1Char('?')) ? QStringLiteral("&password=")
                                                  : QStringLiteral("?password="));
    } else {
        before = lead + scheme + QStringLiteral("://") + user + QLatin1Char(':');
        after = QLatin1Char('@') + host + rest;
    }
    // The password where the structured input writes it.
    if (parts.size() > 1)
        checkAddress(before + password + after,
                     std::pair<qsizetype, qsizetype>{before.size(), password.size()});

    // The whole input as an address: its password is what the driver reads.
    checkAddress(t, std::nullopt);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::run(data, size, judgeInput);
}
