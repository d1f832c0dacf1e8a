#include "platform/db/AddressPasswords.h"

#include "platform/ShowsNothing.h"
#include "platform/db/Connection.h"

#include <QStringDecoder>
#include <QStringView>
#include <cctype>

namespace db {
namespace {

// The driver's blanks: C's isspace in the C locale.
bool blank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// Whether a keyword reads "password" to the eye: the driver refuses one holding a mark that shows
// nothing, but what follows it is the password that was meant.
bool isPasswordKeyword(const QString& keyword) {
    return platform::withoutWhatShowsNothing(keyword) == QLatin1String("password");
}

// A part of an address as the driver decodes it: "%" and two hex digits is the byte they
// write (a "%" without them is kept, where the driver stops).
QString percentDecoded(QStringView written) {
    const QByteArray bytes = written.toUtf8();
    QByteArray decoded;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '%' && i + 2 < bytes.size() &&
            std::isxdigit(static_cast<unsigned char>(bytes.at(i + 1))) &&
            std::isxdigit(static_cast<unsigned char>(bytes.at(i + 2)))) {
            decoded += char(bytes.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            decoded += bytes.at(i);
        }
    }
    // A value the driver reads is as it is: a U+FEFF before it is one of its characters.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return utf8(decoded);
}

struct AddressReading {
    QList<WrittenPassword> passwords;
    qsizetype lastMisreadAt = -1; // the last "@" read into a host, a port or the database
    qsizetype queryInUser = -1;   // a "?" read into the user information
    bool encodedComma = false;    // a host or port holding "%2C"
};

// An address from just past its "://", as the driver's reader of URIs goes.
AddressReading readAddress(const QString& text, qsizetype from) {
    AddressReading reading;
    const qsizetype n = text.size();
    const auto password = [&](qsizetype start, qsizetype end) {
        reading.passwords.append(
            {start, end - start, percentDecoded(QStringView(text).mid(start, end - start))});
    };
    const auto readIntoServer = [&](qsizetype start, qsizetype end) {
        for (qsizetype i = start; i < end; ++i)
            if (text.at(i) == u'@')
                reading.lastMisreadAt = i;
    };
    // The driver decodes the list of hosts, and of ports, before it splits it at its commas.
    const auto hostsOrPorts = [&](qsizetype start, qsizetype end) {
        readIntoServer(start, end);
        if (QStringView(text).sliced(start, end - start).contains(u"%2C", Qt::CaseInsensitive))
            reading.encodedComma = true;
    };
    const auto scanTo = [&](qsizetype at, QStringView stops) {
        while (at < n && !stops.contains(text.at(at)))
            ++at;
        return at;
    };
    // The query: items separated by "&", each a keyword, "=" and its value (the driver refuses
    // a second "="; its value is all after the first).
    const auto readQuery = [&](qsizetype at) {
        while (at < n) {
            const qsizetype end = scanTo(at, u"&");
            const qsizetype equals = scanTo(at, u"=&");
            if (equals < end &&
                isPasswordKeyword(percentDecoded(QStringView(text).mid(at, equals - at))))
                password(equals + 1, end);
            at = end + 1;
        }
    };
    qsizetype at = from;
    // The user information ends at the first "@", unless a "/" comes first; its password follows
    // the first ":". A "?" before that "@" is where a reader of URLs begins the query: its
    // passwords are read so too.
    if (const qsizetype end = scanTo(at, u"@/"); end < n && text.at(end) == u'@') {
        if (const qsizetype colon = scanTo(at, u":@"); colon < end)
            password(colon + 1, end);
        if (const qsizetype query = scanTo(at, u"?@"); query < end) {
            reading.queryInUser = query;
            readQuery(query + 1);
        }
        at = end + 1;
    }
    // Hosts, each with its port, separated by commas; a host in brackets may hold ":". A bracket
    // the driver finds unclosed, or followed by anything else, stops it: read on as a name.
    for (;;) {
        const qsizetype host = at;
        if (at < n && text.at(at) == u'[') {
            if (const qsizetype close = text.indexOf(u']', at); close >= 0)
                at = close + 1;
        }
        at = scanTo(at, u":/?,");
        hostsOrPorts(host, at);
        if (at < n && text.at(at) == u':') {
            const qsizetype port = ++at;
            at = scanTo(at, u"/?,");
            hostsOrPorts(port, at);
        }
        if (at < n && text.at(at) == u',') {
            ++at;
            continue;
        }
        break;
    }
    if (at < n && text.at(at) == u'/') {
        const qsizetype database = ++at;
        at = scanTo(at, u"?");
        readIntoServer(database, at);
    }
    readQuery(at + 1);
    return reading;
}

// Where the driver's reader of URIs begins (just past "://", whatever marks that show nothing stand
// in it), or -1 when the text is no address.
qsizetype addressStart(const QString& text) {
    if (!Connection::isServerLocation(text))
        return -1;
    return addressesWrittenIn(text).value(0).reader;
}

// A string of keyword = value pairs, as the driver's reader of them goes.
QList<WrittenPassword> readKeywords(const QString& text) {
    QList<WrittenPassword> passwords;
    const qsizetype n = text.size();
    for (qsizetype at = 0; at < n;) {
        if (blank(text.at(at))) {
            ++at;
            continue;
        }
        const qsizetype keyword = at;
        while (at < n && text.at(at) != u'=' && !blank(text.at(at)))
            ++at;
        const qsizetype keywordEnd = at;
        while (at < n && blank(text.at(at)))
            ++at;
        // A word without "=" stops the driver: read on from what follows it.
        if (at == n || text.at(at) != u'=')
            continue;
        ++at;
        while (at < n && blank(text.at(at)))
            ++at;
        const bool quoted = at < n && text.at(at) == u'\'';
        if (quoted)
            ++at;
        const qsizetype start = at;
        QString value;
        while (at < n && (quoted ? text.at(at) != u'\'' : !blank(text.at(at)))) {
            if (text.at(at) == u'\\' && ++at == n)
                break;
            value += text.at(at++);
        }
        if (isPasswordKeyword(text.mid(keyword, keywordEnd - keyword)))
            passwords.append({start, at - start, value});
        if (quoted && at < n)
            ++at;
    }
    return passwords;
}

} // namespace

namespace {

// The passwords of the address whose reader begins at `start`, and what stands between its first
// ":" and an "@" the driver reads into the server's name, port or database.
QList<WrittenPassword> addressPasswords(const QString& text, qsizetype start) {
    AddressReading reading = readAddress(text, start);
    if (reading.lastMisreadAt >= 0) {
        if (const qsizetype colon = text.indexOf(u':', start);
            colon >= 0 && colon < reading.lastMisreadAt)
            reading.passwords.append({colon + 1, reading.lastMisreadAt - colon - 1,
                                      percentDecoded(QStringView(text).mid(
                                          colon + 1, reading.lastMisreadAt - colon - 1))});
    }
    return reading.passwords;
}

QList<WrittenPassword> passwordsRead(const QString& text) {
    if (const qsizetype start = addressStart(text); start >= 0)
        return addressPasswords(text, start);
    // Not an address, but it may hold one (after something that is no blank, a folder before
    // it): its passwords are as secret where the text is taken for a folder.
    QList<WrittenPassword> passwords =
        text.contains(u'=') ? readKeywords(text) : QList<WrittenPassword>();
    for (const WrittenAddress& address : addressesWrittenIn(text))
        passwords << addressPasswords(text, address.reader);
    return passwords;
}

} // namespace

QList<WrittenAddress> addressesWrittenIn(const QString& text) {
    // A scheme: a letter, then letters, digits, "+", "-" or "." (read by hand: a text may hold a
    // lone half of a two-unit character, on which a regular expression matches nothing).
    const auto inScheme = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'+' || c == u'-' || c == u'.';
    };
    const auto letter = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    };
    QList<qsizetype> at;
    const QString seen = platform::withoutWhatShowsNothing(text, &at);
    QList<WrittenAddress> found;
    qsizetype after = 0; // where the last address found ends
    for (qsizetype slashes = seen.indexOf(QLatin1String("://")); slashes >= 0;
         slashes = seen.indexOf(QLatin1String("://"), slashes + 1)) {
        qsizetype scheme = slashes;
        while (scheme > after && inScheme(seen.at(scheme - 1)))
            --scheme;
        while (scheme < slashes && !letter(seen.at(scheme)))
            ++scheme;
        // Two characters at least: one is a drive's letter.
        if (slashes - scheme < 2)
            continue;
        // The reader begins just past the last "/", whatever marks follow it.
        found.append({at.at(scheme), at.at(slashes + 2) + 1});
        after = slashes + 3;
    }
    return found;
}

QList<WrittenPassword> writtenPasswords(const QString& text) {
    // The driver reads a string only as far as a NUL, which may end a password written further
    // on sooner, or a user name as one; read both ways.
    QList<WrittenPassword> passwords = passwordsRead(text);
    if (const qsizetype nul = text.indexOf(QChar(0)); nul >= 0)
        passwords << passwordsRead(text.left(nul));
    return passwords;
}

bool misreadAt(const QString& address) {
    const qsizetype start = addressStart(address);
    return start >= 0 && readAddress(address, start).lastMisreadAt >= 0;
}

bool encodedComma(const QString& address) {
    const qsizetype start = addressStart(address);
    return start >= 0 && readAddress(address, start).encodedComma;
}

bool misreadQuery(const QString& address) {
    const qsizetype start = addressStart(address);
    return start >= 0 && readAddress(address, start).queryInUser >= 0;
}

} // namespace db
