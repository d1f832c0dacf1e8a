// A report definition's query text as the database server reads it. The report sends its query
// (its table references already locations, its parameter references "?") to the connection, which
// on a server rewrites it before the server reads it: the server's name forms made plain
// (normalizeNames), the hospital's functions called by their full names
// (sqltext::qualifiedCalls), "?" numbered "$1", "$2", ... (sqltext::numberedPlaceholders); and
// keeps the spellings of its names for the columns the server names (sqltext::spellings).
//
// A reference reader written here from the server's lexical rules (literals, E'...' with
// backslash escapes, dollar quotes, quoted names, nested comments, a line comment's end at a line
// break or carriage return, names of letters, digits, "_", "$" and every character outside ASCII,
// numbers and parameters that take no letter after them) reads the query and the statement the
// server gets. For a query the server reads at all, the statement reads as the query does, piece
// for piece: every "?" the query holds outside literals and comments a parameter, numbered in
// order and as many as the program counts; a call of a hospital function outside them with its
// schema in front, and nothing else changed. Every name the query holds has its spelling kept
// under the name the server gives it.
//
// Input: the query text (one holding a NUL or a lone half of a two-unit character is not judged:
// the engines read a statement only as far as a NUL, and as UTF-8).

#include "FuzzSupport.h"

#include "platform/db/Backend.h"

#include <QSet>
#include <optional>

namespace {

enum class Kind {
    Blank,
    Comment,
    Literal,
    QuotedName,
    Name,
    Number,
    Parameter,
    Placeholder,
    Other
};

struct Piece {
    Kind kind;
    QString text;
    friend bool operator==(const Piece&, const Piece&) = default;
};

bool asciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool digit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool nameStart(QChar c) {
    return asciiLetter(c) || c == u'_' || c.unicode() > 0x7F;
}
bool namePart(QChar c) {
    return nameStart(c) || digit(c) || c == u'$';
}
bool blank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// The pieces the server reads a text as; nothing when it refuses the text as it reads it (a
// literal, quoted name or comment never closed, an empty quoted name, letters stuck to a number
// or a parameter). With `placeholders` a "?" is the program's placeholder, else an operator.
std::optional<QList<Piece>> serverPieces(const QString& t, bool placeholders) {
    QList<Piece> out;
    const qsizetype n = t.size();
    const auto at = [&](qsizetype i) { return i >= 0 && i < n ? t[i] : QChar(); };
    qsizetype i = 0;
    // A literal or quoted name whose opening quote stands at `q`: where it ends (past its closing
    // quote), or -1 when it never closes.
    const auto closing = [&](qsizetype q, bool escapes) -> qsizetype {
        const QChar quote = t[q];
        for (qsizetype j = q + 1; j < n; ++j) {
            if (escapes && t[j] == u'\\')
                ++j;
            else if (t[j] == quote && at(j + 1) == quote)
                ++j;
            else if (t[j] == quote)
                return j + 1;
        }
        return -1;
    };
    while (i < n) {
        const qsizetype start = i;
        const QChar c = t[i];
        Kind kind = Kind::Other;
        if (blank(c)) {
            while (i < n && blank(t[i]))
                ++i;
            kind = Kind::Blank;
        } else if (c == u'-' && at(i + 1) == u'-') {
            while (i < n && t[i] != u'\n' && t[i] != u'\r')
                ++i;
            kind = Kind::Comment;
        } else if (c == u'/' && at(i + 1) == u'*') {
            int depth = 0;
            do {
                if (i >= n)
                    return std::nullopt;
                if (t[i] == u'/' && at(i + 1) == u'*') {
                    ++depth;
                    i += 2;
                } else if (t[i] == u'*' && at(i + 1) == u'/') {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            } while (depth > 0);
            kind = Kind::Comment;
        } else if (c == u'\'' || c == u'"') {
            i = closing(i, false);
            if (i < 0 || (c == u'"' && i == start + 2))
                return std::nullopt;
            kind = c == u'"' ? Kind::QuotedName : Kind::Literal;
        } else if ((c == u'e' || c == u'E') && at(i + 1) == u'\'') {
            i = closing(i + 1, true);
            if (i < 0)
                return std::nullopt;
            kind = Kind::Literal;
        } else if ((c == u'b' || c == u'B' || c == u'x' || c == u'X' || c == u'n' || c == u'N') &&
                   at(i + 1) == u'\'') {
            i = closing(i + 1, false);
            if (i < 0)
                return std::nullopt;
            kind = Kind::Literal;
        } else if ((c == u'u' || c == u'U') && at(i + 1) == u'&' &&
                   (at(i + 2) == u'\'' || at(i + 2) == u'"')) {
            i = closing(i + 2, false);
            if (i < 0 || (at(start + 2) == u'"' && i == start + 4))
                return std::nullopt;
            kind = at(start + 2) == u'"' ? Kind::QuotedName : Kind::Literal;
        } else if (c == u'$' && digit(at(i + 1))) {
            for (++i; digit(at(i));)
                ++i;
            if (nameStart(at(i)))
                return std::nullopt;
            kind = Kind::Parameter;
        } else if (c == u'$') {
            // A dollar quote: "$", a tag of letters, digits and "_" (not a digit first), "$".
            qsizetype j = i + 1;
            if (nameStart(at(j)))
                while (nameStart(at(j)) || digit(at(j)))
                    ++j;
            if (at(j) == u'$') {
                const QString tag = t.mid(i, j + 1 - i);
                const qsizetype end = t.indexOf(tag, j + 1);
                if (end < 0)
                    return std::nullopt;
                i = end + tag.size();
                kind = Kind::Literal;
            } else {
                ++i;
            }
        } else if (digit(c) || (c == u'.' && digit(at(i + 1)))) {
            while (digit(at(i)))
                ++i;
            if (at(i) == u'.' && at(i + 1) != u'.') {
                ++i;
                while (digit(at(i)))
                    ++i;
            }
            if (at(i) == u'e' || at(i) == u'E') {
                qsizetype j = i + 1;
                if (at(j) == u'+' || at(j) == u'-')
                    ++j;
                if (!digit(at(j)))
                    return std::nullopt; // letters stuck to the number, or an exponent unfinished
                for (i = j; digit(at(i));)
                    ++i;
            }
            if (nameStart(at(i)))
                return std::nullopt;
            kind = Kind::Number;
        } else if (nameStart(c)) {
            while (namePart(at(i)))
                ++i;
            kind = Kind::Name;
        } else {
            ++i;
            kind = c == u'?' && placeholders ? Kind::Placeholder : Kind::Other;
        }
        out.append({kind, t.mid(start, i - start)});
    }
    return out;
}

bool isOther(const QList<Piece>& pieces, qsizetype i, QChar c) {
    return i >= 0 && i < pieces.size() && pieces[i].kind == Kind::Other &&
           pieces[i].text == QString(c);
}

// The name the server gives a name: unquoted, its ASCII letters in lower case; quoted, as written
// between the quotes (a doubled quote single); either cut to its first 63 bytes of UTF-8, a
// character whole.
QString nameAsWritten(const Piece& p) {
    if (p.kind == Kind::Name)
        return p.text;
    QString inner = p.text.mid(p.text.indexOf(u'"') + 1);
    inner.chop(1);
    return inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

QString serverNameOf(const Piece& p) {
    QString name = nameAsWritten(p);
    if (p.kind == Kind::Name)
        for (QChar& c : name)
            if (c >= u'A' && c <= u'Z')
                c = c.toLower();
    QByteArray bytes;
    QString kept;
    for (qsizetype i = 0; i < name.size(); ++i) {
        QString character(name[i]);
        if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate())
            character += name[++i];
        bytes += character.toUtf8();
        if (bytes.size() > 63)
            break;
        kept += character;
    }
    return kept;
}

const QSet<QString>& hospitalFunctions() {
    static const QSet<QString> functions = {QStringLiteral("getdate"), QStringLiteral("host_id"),
                                            QStringLiteral("fn_day")};
    return functions;
}

QString describe(const QList<Piece>& pieces) {
    QStringList out;
    for (const Piece& p : pieces)
        out << QStringLiteral("%1:%2").arg(int(p.kind)).arg(p.text.left(40));
    return out.join(QLatin1Char(' '));
}

// What the server must read: the query's pieces with the server's name forms made plain, the
// hospital's calls given their schema and the placeholders numbered.
QList<Piece> expectedStatement(const QList<Piece>& query) {
    // "Database..Table" and "Database.dbo.Table", names on both sides, lose "." and "dbo.".
    const auto isName = [&](qsizetype i) {
        return i >= 0 && i < query.size() &&
               (query[i].kind == Kind::Name || query[i].kind == Kind::QuotedName);
    };
    QList<Piece> plain;
    for (qsizetype k = 0; k < query.size(); ++k) {
        plain.append(query[k]);
        if (!isOther(query, k, u'.') || !isName(k - 1))
            continue;
        if (isOther(query, k + 1, u'.') && isName(k + 2))
            ++k;
        else if (k + 3 < query.size() && query[k + 1].kind == Kind::Name &&
                 query[k + 1].text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0 &&
                 isOther(query, k + 2, u'.') && isName(k + 3))
            k += 2;
    }
    QList<Piece> out;
    int number = 0;
    const auto significant = [](const Piece& p) {
        return p.kind != Kind::Blank && p.kind != Kind::Comment;
    };
    for (qsizetype k = 0; k < plain.size(); ++k) {
        const Piece& p = plain[k];
        if (p.kind == Kind::Placeholder) {
            out.append({Kind::Parameter, QStringLiteral("$%1").arg(++number)});
            continue;
        }
        if ((p.kind == Kind::Name || p.kind == Kind::QuotedName) &&
            hospitalFunctions().contains(serverNameOf(p))) {
            qsizetype next = k + 1, before = k - 1;
            while (next < plain.size() && !significant(plain[next]))
                ++next;
            while (before >= 0 && !significant(plain[before]))
                --before;
            if (isOther(plain, next, u'(') && !isOther(plain, before, u'.')) {
                out.append({Kind::Name, QStringLiteral("public")});
                out.append({Kind::Other, QStringLiteral(".")});
            }
        }
        out.append(p);
    }
    return out;
}

QList<Piece> withoutBlanks(QList<Piece> pieces) {
    pieces.removeIf([](const Piece& p) { return p.kind == Kind::Blank; });
    return pieces;
}

void judgeInput(const uint8_t* data, size_t size) {
    const QString query = fuzz::text(data, size).left(4000);
    // The engines read a statement only as far as a NUL, and as UTF-8, which holds no lone half
    // of a two-unit character (nor does a definition file).
    if (query.contains(QChar(0)) || !fuzz::wellFormed(query))
        return;
    const std::optional<QList<Piece>> read = serverPieces(query, true);
    // A query the server refuses as it reads it is refused by it whatever the rewrites do.
    if (!read)
        return;
    // A "$1" of the query's own would meet the program's numbers; no query holds one.
    for (const Piece& p : *read)
        if (p.kind == Kind::Parameter)
            return;

    int count = -1;
    const QString statement = db::sqltext::numberedPlaceholders(
        db::sqltext::qualifiedCalls(db::normalizeNames(query), hospitalFunctions(),
                                    QStringLiteral("public")),
        &count);
    const std::optional<QList<Piece>> sent = serverPieces(statement, false);
    fuzz::check(sent.has_value(), "the server reads the statement as it reads the query",
                QStringLiteral("query \"%1\", statement \"%2\"").arg(query, statement));
    const QList<Piece> expected = withoutBlanks(expectedStatement(*read));
    const QList<Piece> got = withoutBlanks(*sent);
    fuzz::check(got == expected,
                "the statement is the query with its names, calls and "
                "placeholders rewritten, nothing else",
                QStringLiteral("query \"%1\", statement \"%2\"\nexpected %3\nread     %4")
                    .arg(query, statement, describe(expected), describe(got)));
    const qsizetype placeholders = std::count_if(
        read->cbegin(), read->cend(), [](const Piece& p) { return p.kind == Kind::Placeholder; });
    fuzz::check(count == placeholders, "as many parameters as the query holds placeholders",
                QStringLiteral("query \"%1\": %2 counted, %3 held")
                    .arg(query)
                    .arg(count)
                    .arg(placeholders));

    QHash<QString, QString> names;
    for (const Piece& p : *read)
        if ((p.kind == Kind::Name || p.kind == Kind::QuotedName) &&
            !names.contains(serverNameOf(p)))
            names.insert(serverNameOf(p), nameAsWritten(p));
    const QHash<QString, QString> spellings = db::sqltext::spellings(query);
    fuzz::check(spellings == names,
                "every name keeps its first spelling under the name the server gives it",
                QStringLiteral("query \"%1\": %2 names kept, %3 expected")
                    .arg(query)
                    .arg(spellings.size())
                    .arg(names.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::run(data, size, judgeInput);
}
