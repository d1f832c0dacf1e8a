#pragma once

// A reference reading of server addresses for the address targets: what the driver itself
// (libpq's PQconninfoParse and its log-on) reads from one, and where in an address a password
// stands, sharing no code with the program's readers.

#include "FuzzSupport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cctype>
#include <libpq-fe.h>

namespace fuzz {

// What the driver's parser reads from a connection string.
struct DriverReading {
    bool read = false; // without an error
    QString error;
    QString password;
    QByteArray passwordBytes; // as the driver holds it, before any reading as UTF-8
    QString user;
    QString host, hostaddr, port; // the lists of hosts, their addresses and ports, as the driver
                                  // splits them at commas
    QStringList values; // every value but the password, "keyword \"value\"", as its messages
                        // may quote them
};

inline DriverReading driverReading(const QString& text) {
    DriverReading r;
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(text.toUtf8().constData(), &error);
    if (error) {
        r.error = QString::fromUtf8(error);
        PQfreemem(error);
    }
    r.read = options != nullptr;
    for (const PQconninfoOption* o = options; o && o->keyword; ++o) {
        if (!o->val)
            continue;
        const QString value = QString::fromUtf8(o->val);
        if (qstrcmp(o->keyword, "password") == 0) {
            r.password = value;
            r.passwordBytes = o->val;
        } else {
            if (qstrcmp(o->keyword, "user") == 0)
                r.user = value;
            if (qstrcmp(o->keyword, "host") == 0)
                r.host = value;
            if (qstrcmp(o->keyword, "port") == 0)
                r.port = value;
            if (qstrcmp(o->keyword, "hostaddr") == 0)
                r.hostaddr = value;
            r.values << QStringLiteral("%1 \"%2\"").arg(QLatin1String(o->keyword), value);
        }
    }
    PQconninfoFree(options);
    return r;
}

// A password the driver reads, as text and as its bytes.
struct DriverPassword {
    QString text;
    QByteArray bytes;
    bool operator==(const DriverPassword&) const = default;
};

// Every password the driver reads from an address, each item that gives one: the driver keeps
// the last, so the address is read again as far as each "?" and "&" after its "://" (which
// finds a piece of a password holding one too: what may be masked, not what must). Whether the
// whole address was read goes into `allRead`.
inline QList<DriverPassword> driverPasswords(const QString& address, bool* allRead = nullptr) {
    QList<DriverPassword> passwords;
    const qsizetype start = address.indexOf(QLatin1String("://"));
    QList<qsizetype> ends;
    for (qsizetype i = start < 0 ? address.size() : start + 3; i < address.size(); ++i)
        if (address[i] == u'?' || address[i] == u'&')
            ends << i;
    ends << address.size();
    if (allRead)
        *allRead = driverReading(address).read;
    for (const qsizetype end : std::as_const(ends)) {
        const DriverReading r = driverReading(address.left(end));
        const DriverPassword p{r.password, r.passwordBytes};
        if (!r.password.isEmpty() && !passwords.contains(p))
            passwords << p;
    }
    return passwords;
}

// The query that a reader of URLs begins at the address's first "?" after its "://", as an
// address the driver reads it from ("postgresql:///?..."); empty where there is none.
inline QString queryOf(const QString& address) {
    const qsizetype start = address.indexOf(QLatin1String("://"));
    const qsizetype query = start < 0 ? -1 : address.indexOf(u'?', start + 3);
    return query < 0 ? QString() : QStringLiteral("postgresql:///?") + address.mid(query + 1);
}

// The passwords of that query, read as the driver reads a query, each item's. Whether the
// driver read it goes into `read`.
inline QList<DriverPassword> queryPasswords(const QString& address, bool* read = nullptr) {
    if (read)
        *read = true;
    const QString query = queryOf(address);
    return query.isEmpty() ? QList<DriverPassword>() : driverPasswords(query, read);
}

// Whether the driver, handed the text as the program logs on with it (as the database's name,
// which the driver reads as a connection string where it is one), takes it for an address or
// keyword = value pairs rather than for the name of a database on the server it reaches by
// default. Nothing is connected: a channel binding no driver knows stops it once it has read
// what it was given.
inline bool driverTakesAsConnectionString(const QString& text) {
    const QByteArray dbname = text.toUtf8();
    const char* keys[] = {"dbname", "channel_binding", nullptr};
    const char* values[] = {dbname.constData(), "not-a-binding", nullptr};
    PGconn* probe = PQconnectStartParams(keys, values, 1);
    if (!probe)
        return true;
    bool asName = false;
    if (PQconninfoOption* options = PQconninfo(probe)) {
        for (const PQconninfoOption* o = options; o->keyword; ++o)
            if (qstrcmp(o->keyword, "dbname") == 0 && o->val && dbname == o->val)
                asName = true;
        PQconninfoFree(options);
    }
    PQfinish(probe);
    return !asName;
}

// The characters of `text` that a password covers: every stretch that holds it, as it is or
// percent-encoded (read as the driver reads that), or its bytes; a character partly covered is
// covered whole.
inline QList<bool> coveredByPasswords(const QString& text, const QList<DriverPassword>& passwords) {
    const QByteArray bytes = text.toUtf8();
    QList<bool> cut(bytes.size(), false);
    for (const DriverPassword& p : passwords) {
        for (const QByteArray& wanted : {p.text.toUtf8(), p.bytes}) {
            if (wanted.isEmpty())
                continue;
            for (qsizetype start = 0; start < bytes.size(); ++start) {
                QByteArray decoded;
                qsizetype end = start;
                while (end < bytes.size() && decoded.size() < wanted.size()) {
                    if (bytes[end] == '%' && end + 2 < bytes.size() &&
                        std::isxdigit(static_cast<unsigned char>(bytes[end + 1])) &&
                        std::isxdigit(static_cast<unsigned char>(bytes[end + 2]))) {
                        decoded += char(bytes.mid(end + 1, 2).toInt(nullptr, 16));
                        end += 3;
                    } else {
                        decoded += bytes[end++];
                    }
                }
                if (decoded == wanted)
                    std::fill(cut.begin() + start, cut.begin() + end, true);
                if (bytes.sliced(start).startsWith(wanted))
                    std::fill(cut.begin() + start, cut.begin() + start + wanted.size(), true);
            }
        }
    }
    // Back to the text's characters.
    QList<bool> covered;
    for (qsizetype b = 0, c = 0; c < text.size(); ++c) {
        const QChar ch = text[c];
        const qsizetype length =
            ch.isHighSurrogate() && c + 1 < text.size() && text[c + 1].isLowSurrogate()
                ? 4
                : QString(ch).toUtf8().size();
        const bool any =
            std::any_of(cut.cbegin() + b, cut.cbegin() + b + length, [](bool x) { return x; });
        covered << any;
        if (length == 4) {
            covered << any;
            ++c;
        }
        b += length;
    }
    return covered;
}

// The text without the characters that show nothing (fuzz::defaultIgnorable), as the eye reads
// it; where each character kept stood in `text` goes into `at`, when given.
inline QString withoutMarks(const QString& text, QList<qsizetype>* at = nullptr) {
    QString kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        if (!defaultIgnorable(c)) {
            for (qsizetype k = i; k <= i + (pair ? 1 : 0); ++k) {
                kept += text[k];
                if (at)
                    at->append(k);
            }
        }
        if (pair)
            ++i;
    }
    return kept;
}

// The text with each character that shows nothing written as its code in angle brackets, in
// capitals, four digits at least ("<U+200B>"), as the program's messages show it.
inline QString marksWritten(const QString& text) {
    QString written;
    for (const char32_t c : text.toUcs4()) {
        if (defaultIgnorable(c))
            written += QStringLiteral("<U+%1>").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
        else
            written += QString::fromUcs4(&c, 1);
    }
    return written;
}

// The characters of `text` that a password covers as coveredByPasswords says, or where the eye
// reads one: the password without its marks in the text without its marks (the marks between
// covered too).
inline QList<bool> coveredThroughMarks(const QString& text,
                                       const QList<DriverPassword>& passwords) {
    QList<bool> covered = coveredByPasswords(text, passwords);
    QList<qsizetype> at;
    const QString seen = withoutMarks(text, &at);
    QList<DriverPassword> seenPasswords;
    for (const DriverPassword& p : passwords) {
        const QString eye = withoutMarks(p.text);
        seenPasswords << DriverPassword{eye, eye.toUtf8()};
    }
    const QList<bool> seenCovered = coveredByPasswords(seen, seenPasswords);
    for (qsizetype i = 0; i < seen.size(); ++i)
        if (seenCovered[i]) {
            const qsizetype from = i > 0 && seenCovered[i - 1] ? at[i - 1] + 1 : at[i];
            std::fill(covered.begin() + from, covered.begin() + at[i] + 1, true);
        }
    return covered;
}

// Where addresses are written in a text: every scheme (a letter, then letters, digits, "+", "-"
// or "."; two characters at least, as one is a drive's letter) followed by "://", as where the
// scheme begins and where its "://" does.
inline QList<std::pair<qsizetype, qsizetype>> schemesWritten(const QString& text) {
    const auto schemeCharacter = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'+' || c == u'-' || c == u'.';
    };
    QList<std::pair<qsizetype, qsizetype>> schemes;
    for (qsizetype end = text.indexOf(QLatin1String("://")); end >= 0;
         end = text.indexOf(QLatin1String("://"), end + 1)) {
        qsizetype start = end;
        while (start > 0 && schemeCharacter(text[start - 1]))
            --start;
        // It begins at the first letter of that run.
        while (start < end && !(text[start].isLetter() && text[start].unicode() < 0x80))
            ++start;
        if (end - start >= 2)
            schemes.append({start, end});
    }
    return schemes;
}

// The stretches of `text` that no password covers, in order.
inline QStringList uncoveredRuns(const QString& text, const QList<bool>& covered) {
    QStringList runs;
    QString run;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!covered[i]) {
            run += text[i];
        } else if (!run.isEmpty()) {
            runs << run;
            run.clear();
        }
    }
    if (!run.isEmpty())
        runs << run;
    return runs;
}

// Whether `shown` holds each run, in order; the first it does not, otherwise.
inline QString firstNotShown(const QString& shown, const QStringList& runs) {
    qsizetype from = 0;
    for (const QString& run : runs) {
        const qsizetype found = shown.indexOf(run, from);
        if (found < 0)
            return run;
        from = found + run.size();
    }
    return {};
}

} // namespace fuzz
