// Typed search text as a LIKE pattern (db::likeContaining, bound and read with ESCAPE '!'): the
// pattern matches a value exactly when the value holds the text, its "%", "_" and "!" plain
// characters. Judged by a reader of LIKE patterns written here from the standard's rules (any run
// of characters for "%", one character for "_", the escape character taking the next as it is;
// characters, not UTF-16 units) and by the embedded engine itself, in the form the searches use
// (upper(value) LIKE upper(pattern) ESCAPE '!'; the engine knows the case of ASCII letters only).
//
// Input: line 1 the typed text, every further line a value searched; the values with the text
// put inside them are searched too. Texts are characters (no lone half of a two-unit one); the
// engine is asked about those without a NUL, where it ends a text.

#include "FuzzSupport.h"

#include "platform/db/Connection.h"
#include "platform/db/Like.h"

#include <QDir>
#include <memory>

namespace {

// A text's characters (a character of two UTF-16 units as one).
QList<char32_t> characters(const QString& text) {
    QList<char32_t> out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out.append(QChar::surrogateToUcs4(text[i], text[i + 1]));
            ++i;
        } else {
            out.append(text[i].unicode());
        }
    }
    return out;
}

// Whether `value` from `v` on matches `pattern` from `p` on; nothing when the pattern ends in its
// escape character, which the server refuses.
std::optional<bool> likeMatches(const QList<char32_t>& value, qsizetype v,
                                const QList<char32_t>& pattern, qsizetype p) {
    for (; p < pattern.size(); ++p) {
        const char32_t c = pattern[p];
        if (c == U'%') {
            for (qsizetype rest = v; rest <= value.size(); ++rest) {
                const std::optional<bool> m = likeMatches(value, rest, pattern, p + 1);
                if (!m || *m)
                    return m;
            }
            return false;
        }
        if (c == U'!') {
            if (++p == pattern.size())
                return std::nullopt;
            if (v == value.size() || value[v] != pattern[p])
                return false;
            ++v;
            continue;
        }
        if (v == value.size() || (c != U'_' && value[v] != c))
            return false;
        ++v;
    }
    return v == value.size();
}

// The embedded engine, on a data folder of this process's own.
db::Connection& engine() {
    static const std::shared_ptr<db::Connection> connection = [] {
        const QString folder = fuzz::scratchFolder() + QStringLiteral("/like");
        QDir().mkpath(folder);
        return db::Connection::openFolder(folder);
    }();
    return *connection;
}

// The text with its ASCII letters in upper case, as the engine's upper() writes it.
QString asciiUpper(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return out;
}

void judgeInput(const uint8_t* data, size_t size) {
    fuzz::needCore();
    QStringList lines = fuzz::lines(fuzz::text(data, size), 12);
    const QString text = lines.takeFirst().left(200);
    // Text is characters: a lone half of a two-unit character is none (nor does a text box or a
    // database hold one).
    if (!fuzz::wellFormed(text))
        return;
    const QString pattern = db::likeContaining(text);
    const QList<char32_t> patternCharacters = characters(pattern);

    QStringList values;
    for (const QString& line : std::as_const(lines)) {
        const QString value = line.left(300);
        values << value << value.left(value.size() / 2) + text + value.mid(value.size() / 2);
    }
    values << text << QString() << QStringLiteral("%_!") + text.chopped(text.isEmpty() ? 0 : 1);
    for (const QString& value : std::as_const(values)) {
        if (!fuzz::wellFormed(value))
            continue;
        const bool holds = value.contains(text);
        const std::optional<bool> matches = likeMatches(characters(value), 0, patternCharacters, 0);
        fuzz::check(matches.has_value(), "the pattern does not end in its escape character",
                    pattern);
        fuzz::check(*matches == holds, "the pattern matches the values that hold the text",
                    QStringLiteral("text \"%1\", pattern \"%2\", value \"%3\": %4")
                        .arg(text, pattern, value)
                        .arg(*matches));
        if (value.contains(QChar(0)) || text.contains(QChar(0)))
            continue;
        const bool found =
            engine()
                .open(QStringLiteral("SELECT upper(?) LIKE upper(?) ESCAPE '!'"), {value, pattern})
                .value(0, 0)
                .toInt() == 1;
        fuzz::check(found == asciiUpper(value).contains(asciiUpper(text)),
                    "the engine finds the values that hold the text",
                    QStringLiteral("text \"%1\", value \"%2\": %3").arg(text, value).arg(found));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::run(data, size, judgeInput);
}
