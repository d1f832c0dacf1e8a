#include "platform/db/Backend.h"

namespace db::sqltext {
namespace {

// The pieces the server reads SQL text as. Only what the rewrites below need is told apart; the
// rest goes through as it is, a character at a time.
struct Token {
    enum class Kind {
        Blank,
        Comment,
        Literal,     // '...', E'...' (backslash escapes), U&'...', B'...', X'...', N'...',
                     // $tag$...$tag$
        QuotedName,  // "..." and U&"..."
        Name,        // a name or a key word
        Number,      // digits, a point, an exponent
        Parameter,   // $1: written so already
        Placeholder, // ?
        Other,
    };
    Kind kind;
    qsizetype start;
    qsizetype length;
};

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
// The server takes every character outside ASCII for a letter of a name.
bool startsName(QChar c) {
    return isAsciiLetter(c) || c == u'_' || c.unicode() >= 0x80;
}
bool continuesName(QChar c) {
    return startsName(c) || isDigit(c) || c == u'$';
}
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Where a quoted piece that began at `i` (its opening quote) ends: past the closing quote, a
// doubled quote standing for one; with `backslashes` a backslash takes the next character as it
// is. The end of the text when it is never closed.
qsizetype quotedEnd(const QString& sql, qsizetype i, QChar quote, bool backslashes) {
    const qsizetype n = sql.size();
    for (++i; i < n; ++i) {
        if (backslashes && sql.at(i) == u'\\') {
            ++i;
        } else if (sql.at(i) == quote) {
            if (i + 1 < n && sql.at(i + 1) == quote)
                ++i;
            else
                return i + 1;
        }
    }
    return n;
}

// The tag of a dollar quote ("$$", "$body$") that begins at `i`; empty when none does.
QStringView dollarTag(const QString& sql, qsizetype i) {
    qsizetype j = i + 1;
    if (j < sql.size() && startsName(sql.at(j)))
        while (j < sql.size() && continuesName(sql.at(j)) && sql.at(j) != u'$')
            ++j;
    if (j < sql.size() && sql.at(j) == u'$')
        return QStringView(sql).mid(i, j + 1 - i);
    return {};
}

QList<Token> tokens(const QString& sql) {
    using Kind = Token::Kind;
    QList<Token> out;
    const qsizetype n = sql.size();
    const auto at = [&](qsizetype i) { return i < n ? sql.at(i) : QChar(); };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        const qsizetype start = i;
        Kind kind = Kind::Other;
        if (isBlank(c)) {
            while (i < n && isBlank(sql.at(i)))
                ++i;
            kind = Kind::Blank;
        } else if (c == u'-' && at(i + 1) == u'-') {
            while (i < n && sql.at(i) != u'\n' && sql.at(i) != u'\r')
                ++i;
            kind = Kind::Comment;
        } else if (c == u'/' && at(i + 1) == u'*') {
            // Comments nest.
            int depth = 0;
            while (i < n) {
                if (sql.at(i) == u'/' && at(i + 1) == u'*') {
                    ++depth;
                    i += 2;
                } else if (sql.at(i) == u'*' && at(i + 1) == u'/') {
                    i += 2;
                    if (--depth == 0)
                        break;
                } else {
                    ++i;
                }
            }
            kind = Kind::Comment;
        } else if (c == u'\'') {
            i = quotedEnd(sql, i, u'\'', false);
            kind = Kind::Literal;
        } else if (c == u'"') {
            i = quotedEnd(sql, i, u'"', false);
            kind = Kind::QuotedName;
        } else if ((c == u'e' || c == u'E') && at(i + 1) == u'\'') {
            i = quotedEnd(sql, i + 1, u'\'', true);
            kind = Kind::Literal;
        } else if (QStringLiteral("bBxXnN").contains(c) && at(i + 1) == u'\'') {
            i = quotedEnd(sql, i + 1, u'\'', false);
            kind = Kind::Literal;
        } else if ((c == u'u' || c == u'U') && at(i + 1) == u'&' &&
                   (at(i + 2) == u'\'' || at(i + 2) == u'"')) {
            const QChar quote = at(i + 2);
            i = quotedEnd(sql, i + 2, quote, false);
            kind = quote == u'"' ? Kind::QuotedName : Kind::Literal;
        } else if (c == u'$' && isDigit(at(i + 1))) {
            for (++i; i < n && isDigit(sql.at(i));)
                ++i;
            kind = Kind::Parameter;
        } else if (const QStringView tag = c == u'$' ? dollarTag(sql, i) : QStringView();
                   !tag.isEmpty()) {
            const qsizetype close = sql.indexOf(tag, i + tag.size());
            i = close < 0 ? n : close + tag.size();
            kind = Kind::Literal;
        } else if (isDigit(c) || (c == u'.' && isDigit(at(i + 1)))) {
            while (i < n && isDigit(sql.at(i)))
                ++i;
            if (at(i) == u'.' && at(i + 1) != u'.')
                for (++i; i < n && isDigit(sql.at(i));)
                    ++i;
            const qsizetype sign = at(i + 1) == u'+' || at(i + 1) == u'-' ? 1 : 0;
            if ((at(i) == u'e' || at(i) == u'E') && isDigit(at(i + 1 + sign)))
                for (i += 1 + sign; i < n && isDigit(sql.at(i));)
                    ++i;
            kind = Kind::Number;
        } else if (startsName(c)) {
            while (i < n && continuesName(sql.at(i)))
                ++i;
            kind = Kind::Name;
        } else {
            ++i;
            kind = c == u'?' ? Kind::Placeholder : Kind::Other;
        }
        out.append({kind, start, i - start});
    }
    return out;
}

bool significant(const Token& t) {
    return t.kind != Token::Kind::Blank && t.kind != Token::Kind::Comment;
}

// A name as written: a quoted name without its quotes, a doubled quote in it single.
QString writtenName(QStringView text, bool quoted) {
    if (!quoted)
        return text.toString();
    const qsizetype open = text.indexOf(u'"');
    const bool closed = text.size() > open + 1 && text.back() == u'"';
    QString name = text.mid(open + 1, text.size() - open - 1 - (closed ? 1 : 0)).toString();
    name.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return name;
}

// A name as the server spells it: ASCII letters in lower case unless quoted, cut to the 63 bytes
// a name holds, a character never split.
QString serverName(const QString& written, bool quoted) {
    QString name = written;
    if (!quoted)
        for (QChar& c : name)
            if (c >= u'A' && c <= u'Z')
                c = QChar(c.unicode() + (u'a' - u'A'));
    constexpr qsizetype kNameBytes = 63;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const bool pair =
            name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate();
        const char32_t code =
            pair ? QChar::surrogateToUcs4(name.at(i), name.at(i + 1)) : name.at(i).unicode();
        const int length = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        if (bytes + length > kNameBytes)
            return name.left(i);
        bytes += length;
        i += pair ? 1 : 0;
    }
    return name;
}

} // namespace

QString numberedPlaceholders(const QString& sql, int* count) {
    QString out;
    out.reserve(sql.size() + 16);
    int number = 0;
    for (const Token& t : tokens(sql)) {
        if (t.kind != Token::Kind::Placeholder) {
            out += QStringView(sql).mid(t.start, t.length);
            continue;
        }
        // "$1" takes a digit or a letter beside it into itself: a blank keeps them apart.
        if (!out.isEmpty() && continuesName(out.back()))
            out += u' ';
        out += u'$' + QString::number(++number);
        if (t.start + 1 < sql.size() && continuesName(sql.at(t.start + 1)))
            out += u' ';
    }
    if (count)
        *count = number;
    return out;
}

QHash<QString, QString> spellings(const QString& sql) {
    QHash<QString, QString> names;
    for (const Token& t : tokens(sql)) {
        if (t.kind != Token::Kind::Name && t.kind != Token::Kind::QuotedName)
            continue;
        const bool quoted = t.kind == Token::Kind::QuotedName;
        const QString written = writtenName(QStringView(sql).mid(t.start, t.length), quoted);
        const QString name = serverName(written, quoted);
        if (!names.contains(name))
            names.insert(name, written);
    }
    return names;
}

QString qualifiedCalls(const QString& sql, const QSet<QString>& functions, const QString& schema) {
    const QList<Token> list = tokens(sql);
    QString out;
    out.reserve(sql.size() + 32);
    for (qsizetype k = 0; k < list.size(); ++k) {
        const Token& t = list.at(k);
        const QStringView text = QStringView(sql).mid(t.start, t.length);
        const bool quoted = t.kind == Token::Kind::QuotedName;
        if ((t.kind == Token::Kind::Name || quoted) &&
            functions.contains(serverName(writtenName(text, quoted), quoted))) {
            qsizetype next = k + 1;
            while (next < list.size() && !significant(list.at(next)))
                ++next;
            qsizetype before = k - 1;
            while (before >= 0 && !significant(list.at(before)))
                --before;
            const auto is = [&](qsizetype i, QChar c) {
                return i >= 0 && i < list.size() && list.at(i).length == 1 &&
                       list.at(i).kind == Token::Kind::Other && sql.at(list.at(i).start) == c;
            };
            if (is(next, u'(') && !is(before, u'.')) {
                // A name written against a word, a number or a literal before it
                // ("B\"getdate\"()") keeps a blank from it, or the schema would join it.
                const Token::Kind against = k > 0 ? list.at(k - 1).kind : Token::Kind::Blank;
                if (against != Token::Kind::Other && against != Token::Kind::Blank &&
                    against != Token::Kind::Comment)
                    out += u' ';
                out += schema + u'.';
            }
        }
        out += text;
    }
    return out;
}

} // namespace db::sqltext

namespace db {

QString normalizeNames(const QString& sql) {
    using sqltext::Token;
    const QList<Token> list = sqltext::tokens(sql);
    const auto dot = [&](qsizetype i) {
        return i < list.size() && list.at(i).kind == Token::Kind::Other &&
               sql.at(list.at(i).start) == u'.';
    };
    const auto name = [&](qsizetype i) {
        return i >= 0 && i < list.size() &&
               (list.at(i).kind == Token::Kind::Name || list.at(i).kind == Token::Kind::QuotedName);
    };
    const auto dbo = [&](qsizetype i) {
        return i < list.size() && list.at(i).kind == Token::Kind::Name &&
               QStringView(sql)
                       .mid(list.at(i).start, list.at(i).length)
                       .compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0;
    };
    QString out;
    out.reserve(sql.size());
    for (qsizetype k = 0; k < list.size(); ++k) {
        const Token& t = list.at(k);
        out += QStringView(sql).mid(t.start, t.length);
        // A name, then "..X" or ".dbo.X" with X a name: "Inventory..X" and "Inventory.dbo.X" are
        // "Inventory.X".
        if (!dot(k) || !name(k - 1))
            continue;
        if (dot(k + 1) && name(k + 2))
            ++k;
        else if (dbo(k + 1) && dot(k + 2) && name(k + 3))
            k += 2;
    }
    return out;
}

} // namespace db
