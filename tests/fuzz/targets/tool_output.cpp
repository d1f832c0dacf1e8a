// pharmacy-db's output filter, driven through tool::out() as the tool writes: given a command line
// that carries a server's address with a password, what it writes never holds a piece of the
// password the driver would use, whether the text quotes the address, the password as the address
// writes it or as the driver reads it; the words around them stand as they were, and so does
// every part of the address that no password covers; no control character but a line break
// reaches the terminal.
//
// The address is written here by the driver's documented rules, the password in one of the forms
// they allow: in the user information (postgresql://user:password@host/database) or as the
// query's "password" item (?password=...), percent-encoded where the rules give a character a
// meaning there (or everywhere, or nowhere where nothing has one); or as keyword = value pairs,
// the value in single quotes with \' and \\ (or bare where it holds no blank, quote or
// backslash). Every other part is percent-encoded or quoted whole, so that the password written
// is the one the driver reads (the driver's own reader confirms it before anything is judged).
// The query may also follow the server at once, without a user or a database
// (postgresql://host?password=...), its password encoded as a query's: an "@" left as it is there
// is where the driver's reader of the user information stops, so that it reads the query as a
// user name and the rest as the server; the program must refuse such an address, and mask the
// password as written all the same.
//
// Input: line 1 the password, line 2 the user, line 3 the host, line 4 the database; line 5 picks,
// by its characters: the form (u user information, q query, n query right after the server, k
// keyword = value), how the password is written (a encoded whole, r as it is where it may be,
// else encoded where needed), and how the address is given (= as --server=ADDRESS, f as a data
// folder, i inside an argument, else --server ADDRESS). The rest is the text written, in which
// {a} stands for the address as given, {w} for the password as written there and {p} for the
// password.

#include "AddressOracle.h"
#include "FuzzSupport.h"

#include "pharmacydb/ToolOutput.h"
#include "platform/Printable.h"
#include "platform/db/Connection.h"

#include <QFile>
#include <QStringDecoder>
#include <cstdio>
#include <fcntl.h>
#include <libpq-fe.h>
#include <unistd.h>

namespace {

// A URI's characters that mean nothing in any part ("unreserved").
bool unreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// `text` percent-encoded but for the bytes `keep` allows.
QString percentEncoded(const QString& text, bool (*keep)(char)) {
    QString written;
    for (const char c : text.toUtf8()) {
        if (keep(c))
            written += QLatin1Char(c);
        else
            written += QStringLiteral("%%1").arg(uint(uchar(c)), 2, 16, QLatin1Char('0')).toUpper();
    }
    return written;
}

bool nothing(char) {
    return false;
}
// A password in the user information: what the rules give no meaning there (the user name ends
// at the first ":", the password at the "@", and a "/" or "%" would be read otherwise).
bool keptInUserInformation(char c) {
    return unreserved(c) || QByteArrayView("!$&'()*+,;=:").contains(c);
}
// A query item's value: the rules end it at "&" and decode "%"; a second "=" is refused.
bool keptInQuery(char c) {
    return unreserved(c) || QByteArrayView("!$'()*+,;:@/?").contains(c);
}

struct Given {
    QString address;
    qsizetype writtenAt = 0; // where the password is written in the address
    QString written;
};

// The address, as `form` and `writing` ask, with the password written where it says.
Given addressOf(const QString& password, const QString& user, const QString& host,
                const QString& database, QChar form, QChar writing) {
    Given given;
    const QString encodedUser = percentEncoded(user, unreserved);
    const QString encodedHost = percentEncoded(host, unreserved);
    const QString encodedDatabase = percentEncoded(database, unreserved);
    if (form == u'k') {
        const auto quoted = [](const QString& value) {
            QString q = value;
            q.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                .replace(QLatin1Char('\''), QStringLiteral("\\'"));
            return q;
        };
        const bool bare = writing == u'r' && !password.isEmpty() &&
                          std::none_of(password.cbegin(), password.cend(), [](QChar c) {
                              return QStringView(u" \t\n\v\f\r'\\").contains(c);
                          });
        QString value;
        if (bare)
            value = password;
        else if (writing == u'a')
            for (const char32_t c : password.toUcs4())
                value += QLatin1Char('\\') + QString::fromUcs4(&c, 1);
        else
            value = quoted(password);
        given.address = QStringLiteral("host='%1' dbname='%2' user='%3' password=%4")
                            .arg(quoted(host), quoted(database), quoted(user),
                                 bare ? QString() : QStringLiteral("'"));
        given.writtenAt = given.address.size();
        given.written = value;
        given.address += value + (bare ? QString() : QStringLiteral("'"));
        return given;
    }
    const bool query = form == u'q' || form == u'n';
    bool (*keep)(char) = query ? keptInQuery : keptInUserInformation;
    const QString asItIs = password;
    const bool mayStandAsItIs = writing == u'r' && !asItIs.contains(u'%') &&
                                (query ? !asItIs.contains(u'&') && !asItIs.contains(u'=')
                                       : !asItIs.contains(u'@') && !asItIs.contains(u'/'));
    given.written = writing == u'a'  ? percentEncoded(password, nothing)
                    : mayStandAsItIs ? asItIs
                                     : percentEncoded(password, keep);
    if (query) {
        const QString keyword = writing == u'a'
                                    ? percentEncoded(QStringLiteral("password"), nothing)
                                    : QStringLiteral("password");
        given.address = form == u'n'
                            ? QStringLiteral("postgresql://%1?%2=").arg(encodedHost, keyword)
                            : QStringLiteral("postgresql://%1/%2?user=%3&%4=")
                                  .arg(encodedHost, encodedDatabase, encodedUser, keyword);
        given.writtenAt = given.address.size();
        given.address += given.written;
    } else {
        given.address = QStringLiteral("postgresql://%1:").arg(encodedUser);
        given.writtenAt = given.address.size();
        given.address += given.written + QStringLiteral("@%1/%2").arg(encodedHost, encodedDatabase);
    }
    return given;
}

// The password the driver reads from the address, by its own reader.
QString driversPassword(const QString& address) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(address.toUtf8().constData(), &error);
    if (error)
        PQfreemem(error);
    QString password;
    for (const PQconninfoOption* o = options; o && o->keyword; ++o)
        if (qstrcmp(o->keyword, "password") == 0 && o->val)
            password = QStringDecoder(QStringDecoder::Utf8,
                                      QStringDecoder::Flag::ConvertInitialBom)(o->val);
    PQconninfoFree(options);
    return password;
}

// What tool::out() writes of `text` on the standard output.
QString writtenThroughOut(const QString& text) {
    static const QByteArray path = QFile::encodeName(fuzz::scratchFolder() + "/written");
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    fuzz::require(saved >= 0 && file >= 0 && ::dup2(file, STDOUT_FILENO) >= 0,
                  "the standard output into a scratch file");
    ::close(file);
    tool::out() << text;
    tool::out().flush();
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    QFile written(QFile::decodeName(path));
    fuzz::require(written.open(QIODevice::ReadOnly), "the scratch file read back");
    return QStringDecoder(QStringDecoder::Utf8,
                          QStringDecoder::Flag::ConvertInitialBom)(written.readAll());
}

// Text as the filter writes it: each line's tabs four blanks, its other control characters
// escaped.
QString asShown(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = platform::printable(QString(line).replace(QLatin1Char('\t'), QLatin1String("    ")));
    return lines.join(QLatin1Char('\n'));
}

// The pieces of a secret that must not show: the whole of it when short, else every run of four
// of its characters, less those that the public text holds anyway.
QStringList secretPieces(const QString& secret, const QString& publicText) {
    QStringList pieces;
    const qsizetype run = std::min<qsizetype>(4, secret.size());
    for (qsizetype i = 0; run > 0 && i + run <= secret.size(); ++i) {
        const QString piece = secret.mid(i, run);
        if (!publicText.contains(piece))
            pieces << piece;
    }
    return pieces;
}

struct Segment {
    QString text;
    QString shown; // what may show of it: a literal as it is, a secret not at all
    bool literal = true;
    qsizetype at = 0; // where it stands in the text written
};

void judgeInput(const uint8_t* data, size_t size) {
    fuzz::needCore();
    const QStringList parts = fuzz::lines(fuzz::text(data, size), 6);
    // Each part is a C string to the driver, and well-formed text.
    const auto part = [&](int i) {
        return QString::fromUtf8(parts.value(i).toUtf8()).remove(QChar(0));
    };
    const QString password = part(0);
    const QString choice = parts.value(4);
    const auto picked = [&](int i) { return i < choice.size() ? choice.at(i) : QChar(); };
    const QChar form = picked(0), writing = picked(1), how = picked(2);
    const Given given = addressOf(password, part(1), part(2), part(3), form, writing);
    const bool taken = db::Connection::serverLocationProblem(given.address).isEmpty();
    if (form == u'n')
        fuzz::check(!taken || driversPassword(given.address) == password,
                    "an address the program takes gives the driver the password written",
                    given.address);
    else if (!password.isEmpty())
        fuzz::require(driversPassword(given.address) == password,
                      "the driver reads the password the address was written with", given.address);

    QStringList arguments{QStringLiteral("check")};
    if (how == u'=')
        arguments << QStringLiteral("--server=") + given.address;
    else if (how == u'f')
        arguments << given.address;
    else if (how == u'i')
        arguments << QStringLiteral("x ") + given.address;
    else
        arguments << QStringLiteral("--server") << given.address;
    tool::addressesGiven().clear();
    tool::maskPasswordsOf(arguments);

    // The text, its literal words and the secrets put among them.
    const QString shownAddress = given.address.left(given.writtenAt) + QChar(0xFFFF) +
                                 given.address.mid(given.writtenAt + given.written.size());
    QList<Segment> segments;
    const QString templ = parts.value(5);
    QString text;
    for (qsizetype at = 0; at < templ.size();) {
        const QStringView rest = QStringView(templ).mid(at);
        const struct {
            const char* mark;
            QString text, shown;
        } secrets[] = {{"{a}", given.address, shownAddress},
                       {"{w}", given.written, QString(QChar(0xFFFF))},
                       {"{p}", password, QString(QChar(0xFFFF))}};
        bool placed = false;
        for (const auto& s : secrets)
            if (rest.startsWith(QLatin1String(s.mark))) {
                segments.append({s.text, s.shown, false, text.size()});
                text += s.text;
                at += 3;
                placed = true;
                break;
            }
        if (placed)
            continue;
        if (segments.isEmpty() || !segments.last().literal)
            segments.append({QString(), QString(), true, text.size()});
        segments.last().text += templ.at(at);
        segments.last().shown += templ.at(at);
        text += templ.at(at++);
    }
    const QString shown = writtenThroughOut(text);

    // No control character reaches the terminal but a line break.
    const auto control = std::find_if(shown.cbegin(), shown.cend(), [](QChar c) {
        return c != u'\n' && (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F));
    });
    fuzz::check(control == shown.cend(), "no control character is written as it is",
                QStringLiteral("U+%1 in \"%2\"")
                    .arg(control == shown.cend() ? 0 : control->unicode(), 4, 16, QLatin1Char('0'))
                    .arg(shown));

    // No piece of the password, as written or as read, escaped or not.
    QString publicText;
    for (const Segment& s : std::as_const(segments))
        publicText += s.shown;
    publicText += QLatin1Char('\n') + asShown(publicText) + QLatin1Char('\n') + shownAddress +
                  QLatin1Char('\n') + asShown(shownAddress);
    // What is written is read as the eye reads it too, marks that show nothing passed over, in
    // the password and in the words around it.
    publicText += QLatin1Char('\n') + fuzz::withoutMarks(publicText);
    QStringList pieces;
    for (const QString& passwordForm :
         {password, given.written, asShown(password), asShown(given.written),
          fuzz::withoutMarks(password), fuzz::withoutMarks(given.written)})
        pieces << secretPieces(passwordForm, publicText);
    QString seen = shown;
    // Taken for characters no piece holds.
    char16_t outside = 0xFFFF;
    while (pieces.join(QString()).contains(QChar(outside)))
        --outside;
    seen.replace(QStringLiteral("****"), QString(4, QChar(outside)));
    for (const QString& piece : std::as_const(pieces))
        for (const QString& read : {seen, fuzz::withoutMarks(seen)})
            fuzz::check(
                !read.contains(piece), "no piece of the password shows",
                QStringLiteral("%1 -> \"%2\" shows \"%3\"").arg(given.address, shown, piece));

    // The words around them stand as they were: each literal that no password or address
    // overlaps is written whole, in its place among the others; and so is every stretch of the
    // text, the address's included, that no password covers (as written, as the driver reads
    // them, and as the query a reader of URLs begins at the address's first "?" reads it; where
    // the eye reads them, marks that show nothing passed over, too).
    if (!fuzz::wellFormed(text))
        return;
    bool driverRead = false, queryRead = false;
    QList<fuzz::DriverPassword> masks = fuzz::driverPasswords(given.address, &driverRead);
    if (form != u'k')
        masks << fuzz::queryPasswords(given.address, &queryRead);
    else
        queryRead = true;
    masks << fuzz::DriverPassword{password, password.toUtf8()}
          << fuzz::DriverPassword{given.written, given.written.toUtf8()};
    if (driverRead && queryRead) {
        QStringList runs = fuzz::uncoveredRuns(text, fuzz::coveredThroughMarks(text, masks));
        for (QString& run : runs)
            run = asShown(run);
        const QString missing = fuzz::firstNotShown(shown, runs);
        fuzz::check(missing.isEmpty(), "the filter masks nothing but the passwords",
                    QStringLiteral("%1 -> \"%2\" lacks \"%3\"").arg(given.address, shown, missing));
    }
    QList<fuzz::DriverPassword> secrets;
    for (const QString& secret : {given.address, given.written, password})
        if (!secret.isEmpty())
            secrets << fuzz::DriverPassword{secret, secret.toUtf8()};
    const QList<bool> covered = fuzz::coveredThroughMarks(text, secrets);
    qsizetype from = 0;
    for (const Segment& s : std::as_const(segments)) {
        if (!s.literal ||
            std::any_of(covered.cbegin() + s.at, covered.cbegin() + s.at + s.text.size(),
                        [](bool c) { return c; }))
            continue;
        const qsizetype found = shown.indexOf(asShown(s.text), from);
        fuzz::check(found >= 0, "the words around a password stand as they were",
                    QStringLiteral("\"%1\" not in \"%2\"").arg(s.text, shown.mid(from)));
        from = found + asShown(s.text).size();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::run(data, size, judgeInput);
}
