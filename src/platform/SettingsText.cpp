#include "platform/SettingsText.h"

#include <QStringDecoder>
#include <algorithm>

namespace platform::settings {
namespace {

bool blank(char c) {
    return c == ' ' || c == '\t';
}

// C's isspace in the C locale: what Qt's reader leaves out around a name.
bool space(char16_t c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool lineBreak(char c) {
    return c == '\n' || c == '\r';
}

bool hexDigit(char16_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int digitValue(char16_t c, int base) {
    const int d = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : base;
    return d < base ? d : -1;
}

// UTF-8 as a value holds it: a U+FEFF at its start is a character of it, and a byte that is no
// character's (one cut short at the end too) is U+FFFD.
constexpr QStringDecoder::Flags kAsWritten =
    QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless;

QString utf8(QByteArrayView bytes) {
    return QStringDecoder(QStringDecoder::Utf8, kAsWritten)(bytes);
}

// One line as it is read: physical lines a "\" joins, up to the break that ends them.
struct Line {
    qsizetype start = 0;      // its first byte
    qsizetype text = 0;       // its first byte but blanks
    qsizetype contentEnd = 0; // its first ";" outside quotes (a section's name ends there), or
                              // its end
    qsizetype textEnd = 0;    // before its line break
    qsizetype end = 0;        // past its line break
    qsizetype equals = -1;    // the "=" that ends a key's name (nameEnd)
    bool comment = false;     // a comment alone
    bool openEscape = false;  // it ends the file in a "\" that escapes nothing
};

// How many bytes a "\" escapes from `at`, the byte after it: one, or a line break's two halves
// ("\r\n", "\n\r").
qsizetype escapedLength(QByteArrayView text, qsizetype at) {
    return at + 1 < text.size() && lineBreak(text[at]) && lineBreak(text[at + 1]) &&
                   text[at] != text[at + 1]
               ? 2
               : 1;
}

// A walk through a line's text as it reads: a "\" escapes the character after it (passed over,
// taken for the character read last), and a line break it escapes reads as nothing (the lines
// are one). `stop` is given every other character's place and the character read before it (a
// blank before the first); the walk ends where it gives true, or at the text's end.
template <typename Stop> qsizetype walk(QByteArrayView text, Stop stop) {
    char before = ' ';
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            if (i + 1 < text.size() && !lineBreak(text[i + 1]))
                before = text[i + 1];
            i += i + 1 < text.size() ? escapedLength(text, i + 1) : 0;
            continue;
        }
        if (stop(i, before))
            return i;
        before = text[i];
    }
    return text.size();
}

// Where a key's name ends in a line's text: at its first "=" outside quotes. A ";" outside quotes
// that begins the text or follows a blank begins a comment: the line sets nothing. One right after
// another character is the name's own ("Ward;3", which Qt's reader took for a comment's beginning,
// dropping the line). A quote that no quote closes on the line is a character like any other (a
// printer named `4x6" labels`; Qt's reader read the lines after it into the name). -1 where no "="
// ends a name.
qsizetype nameEnd(QByteArrayView text, qsizetype ignoredQuote = -1) {
    bool quoted = false;
    qsizetype opened = -1;
    const qsizetype end = walk(text, [&](qsizetype i, char before) {
        if (text[i] == '"' && i != ignoredQuote) {
            quoted = !quoted;
            opened = i;
            return false;
        }
        return !quoted && (text[i] == '=' || (text[i] == ';' && blank(before)));
    });
    if (end < text.size())
        return text[end] == '=' ? end : -1;
    return quoted && ignoredQuote < 0 ? nameEnd(text, opened) : -1;
}

QList<Line> linesOf(QByteArrayView file) {
    QList<Line> lines;
    const qsizetype n = file.size();
    qsizetype at = file.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < n) {
        Line line;
        line.start = at;
        qsizetype i = at;
        while (i < n && blank(file[i]))
            ++i;
        line.text = i;
        line.contentEnd = -1;
        if (i < n && file[i] == ';')
            line.comment = true;
        bool quoted = false;
        while (i < n && !lineBreak(file[i])) {
            const char c = file[i++];
            // After a ";" outside quotes nothing but a line break ends the line: Qt's reader took
            // the rest for a comment, "\" and all.
            if (line.comment || line.contentEnd >= 0)
                continue;
            if (c == '\\') {
                // The character after it is escaped, a line break too (with the other half of a
                // "\r\n" or "\n\r").
                if (i == n) {
                    line.openEscape = true;
                    break;
                }
                i += escapedLength(file, i);
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == ';' && !quoted) {
                line.contentEnd = i - 1;
            }
        }
        line.textEnd = i;
        if (line.contentEnd < 0)
            line.contentEnd = line.comment ? line.text : i;
        if (!line.comment)
            line.equals = nameEnd(file.sliced(line.text, line.textEnd - line.text));
        if (line.equals >= 0)
            line.equals += line.text;
        line.end = i;
        if (i < n)
            line.end += file[i] == '\r' && i + 1 < n && file[i + 1] == '\n' ? 2 : 1;
        lines.append(line);
        at = line.end;
    }
    return lines;
}

QByteArrayView withoutSpaces(QByteArrayView text) {
    while (!text.isEmpty() && space(uchar(text.front())))
        text = text.sliced(1);
    while (!text.isEmpty() && space(uchar(text.back())))
        text.chop(1);
    return text;
}

// The code Qt's reader of names takes from the digits after a "%": hexadecimal digits, perhaps
// after "0x" and a "+", blanks around them allowed.
std::optional<char16_t> codeOf(QStringView digits) {
    while (!digits.isEmpty() && space(digits.front().unicode()))
        digits = digits.sliced(1);
    while (!digits.isEmpty() && space(digits.back().unicode()))
        digits.chop(1);
    if (digits.startsWith(u'+'))
        digits = digits.sliced(1);
    if (digits.startsWith(u"0x") || digits.startsWith(u"0X"))
        digits = digits.sliced(2);
    if (digits.isEmpty())
        return std::nullopt;
    char32_t code = 0;
    for (const QChar c : digits) {
        const int d = digitValue(c.unicode(), 16);
        if (d < 0)
            return std::nullopt;
        code = code * 16 + char32_t(d);
    }
    return code <= 0xFFFF ? std::optional(char16_t(code)) : std::nullopt;
}

// A section's or key's name as written: "%" and two hex digits, or "%U" and four, are the
// character of that code; "\" is "/".
QString nameRead(QByteArrayView written) {
    const QString decoded = QString::fromUtf8(written);
    QString name;
    for (qsizetype i = 0; i < decoded.size();) {
        const QChar c = decoded[i];
        if (c == u'\\') {
            name += u'/';
            ++i;
            continue;
        }
        if (c == u'%' && i + 1 < decoded.size()) {
            const qsizetype digits = decoded[i + 1] == u'U' ? 4 : 2;
            const qsizetype first = i + 1 + (digits == 4 ? 1 : 0);
            if (first + digits <= decoded.size()) {
                if (const auto code = codeOf(QStringView(decoded).sliced(first, digits))) {
                    name += QChar(*code);
                    i = first + digits;
                    continue;
                }
            }
        }
        name += c;
        ++i;
    }
    return name;
}

// A name as Qt's writer wrote it: letters, digits, "_", "-" and "." as they are, "/" as "\",
// every other character as "%" and its code.
QByteArray nameWritten(const QString& name) {
    QByteArray written;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u == '/')
            written += '\\';
        else if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                 u == '_' || u == '-' || u == '.')
            written += char(u);
        else if (u <= 0xFF)
            written += '%' + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
        else
            written += "%U" + QByteArray::number(u, 16).rightJustified(4, '0').toUpper();
    }
    return written;
}

// The section a line beginning with "[" names.
QString sectionNamed(QByteArrayView file, const Line& line) {
    QByteArrayView text = file.sliced(line.text + 1, line.contentEnd - line.text - 1);
    if (const qsizetype close = text.indexOf(']'); close >= 0)
        text = text.first(close);
    text = withoutSpaces(text);
    if (text.compare("general", Qt::CaseInsensitive) == 0)
        return {};
    if (text.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(text.sliced(1));
    return nameRead(text);
}

bool namesSection(QByteArrayView file, const Line& line) {
    return !line.comment && line.text < line.textEnd && file[line.text] == '[';
}

// The line break of the line, or of the last line before it that has one, or of the first after
// it ("\n" where the file has none): the break of the lines around what is added.
QByteArray lineBreakNear(QByteArrayView file, const QList<Line>& lines, qsizetype at) {
    for (qsizetype i = std::min(at, lines.size() - 1); i >= 0; --i)
        if (lines[i].end > lines[i].textEnd)
            return file.sliced(lines[i].textEnd, lines[i].end - lines[i].textEnd).toByteArray();
    for (const Line& line : lines)
        if (line.end > line.textEnd)
            return file.sliced(line.textEnd, line.end - line.textEnd).toByteArray();
    return "\n";
}

// The value as Qt's INI reader reads it, item by item: quotes toggle, a comma outside them ends
// an item, "\" escapes, the blanks around an unquoted item left out.
QStringList itemsRead(QByteArrayView w) {
    static const QByteArray kEscapes = "a\ab\bf\fn\nr\rt\tv\v\"\"?\?''\\\\";
    QStringList items;
    QString item;
    bool inQuotes = false, quoted = false;
    qsizetype i = 0, keep = 0; // keep: the item's characters no trailing blank is taken from
    const auto skipBlanks = [&] {
        while (i < w.size() && blank(w[i]))
            ++i;
        keep = item.size();
    };
    const auto chopBlanks = [&] {
        while (item.size() > keep && (item.endsWith(u' ') || item.endsWith(u'\t')))
            item.chop(1);
    };
    // Digits of `base` from i on, as one character.
    const auto number = [&](char16_t value, int base) {
        for (int d; i < w.size() && (d = digitValue(uchar(w[i]), base)) >= 0; ++i)
            value = char16_t(value * base + d);
        item += QChar(value);
    };
    skipBlanks();
    while (i < w.size()) {
        const char c = w[i];
        if (c == '\\') {
            if (++i == w.size())
                return items << item; // a "\" at the very end: nothing taken off
            const char e = w[i++];
            if (const qsizetype code = kEscapes.indexOf(e); code >= 0 && code % 2 == 0) {
                item += QLatin1Char(kEscapes[code + 1]);
            } else if (e == 'x' && i < w.size() && hexDigit(uchar(w[i]))) {
                number(0, 16);
            } else if (digitValue(uchar(e), 8) >= 0) {
                number(char16_t(e - '0'), 8);
            } else if (lineBreak(e) && i < w.size() && lineBreak(w[i]) && w[i] != e) {
                ++i; // a line break escaped: the other half of "\r\n" or "\n\r" goes with it
            }
            // Any other escaped character is left out.
            keep = item.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
        } else if (c == ',' && !inQuotes) {
            if (!quoted)
                chopBlanks();
            items << item;
            item.clear();
            quoted = false;
            ++i;
            skipBlanks();
        } else {
            qsizetype end = i + 1;
            while (end < w.size() && w[end] != '\\' && w[end] != '"' && w[end] != ',')
                ++end;
            item += utf8(w.sliced(i, end - i));
            i = end;
        }
    }
    if (!quoted)
        chopBlanks();
    return items << item;
}

// How many arguments Qt's reader finds in "@Size(1 2)" and its kin (`open`: where the "(" is).
qsizetype argumentCount(const QString& text, qsizetype open) {
    return std::count_if(text.cbegin() + open + 1, text.cend(),
                         [](QChar c) { return c == u' ' || c == u')'; });
}

// A value of one item as text, after the forms Qt's writer gave values (nothing for those that
// are no text).
QString textOf(const QString& s) {
    if (!s.startsWith(u'@'))
        return s;
    if (s.endsWith(u')')) {
        if (s.startsWith(QLatin1String("@ByteArray(")))
            return QString::fromUtf8(QStringView(s).sliced(11).chopped(1).toLatin1());
        if (s.startsWith(QLatin1String("@String(")))
            return s.sliced(8).chopped(1);
        // Values packed as bytes (a colour, a font, a date and time) are no text.
        for (const char* packed : {"@Variant", "@DateTime"})
            if (s.startsWith(QString::fromLatin1(packed) + u'('))
                return {};
        if (s == QLatin1String("@Invalid()"))
            return {};
        if ((s.startsWith(QLatin1String("@Rect(")) && argumentCount(s, 5) == 4) ||
            (s.startsWith(QLatin1String("@Size(")) && argumentCount(s, 5) == 2) ||
            (s.startsWith(QLatin1String("@Point(")) && argumentCount(s, 6) == 2))
            return {};
    }
    return s.startsWith(QLatin1String("@@")) ? s.sliced(1) : s;
}

// The text as it stands: the lines a "\" continues joined, a "\" that ends the file (escaping the
// line break that is not there) left out, white space around it left out. After a ";" outside
// quotes a "\" escapes no line break: it stands.
QString asItStands(QByteArrayView written) {
    QByteArray joined;
    bool quoted = false, semicolon = false;
    for (qsizetype i = 0; i < written.size(); ++i) {
        const char c = written[i];
        if (c == '\\' && !semicolon) {
            if (i + 1 == written.size())
                break;
            if (lineBreak(written[i + 1])) {
                i += escapedLength(written, i + 1);
                continue;
            }
            joined += c;
            joined += written[++i];
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        else if (c == ';' && !quoted)
            semicolon = true;
        joined += c;
    }
    return utf8(joined).trimmed();
}

// Where the comment after a value begins (its ";"), else the value's end. In a value that begins
// with a quote, at a ";" outside quotes, as Qt's reader took it; in one without, at a ";" outside
// quotes that begins the value or follows a blank: one right after another character is the
// value's own ("/srv/lab;els"). A "\" escapes the character after it; lines it continues are one.
qsizetype commentStart(QByteArrayView w) {
    const bool quotedValue = asItStands(w).startsWith(u'"');
    bool quoted = false;
    return walk(w, [&](qsizetype i, char before) {
        quoted = quoted != (w[i] == '"');
        return w[i] == ';' && !quoted && (quotedValue || blank(before));
    });
}

} // namespace

QString valueRead(QByteArrayView written) {
    const QByteArrayView value = written.first(commentStart(written));
    const QString standing = asItStands(value);
    if (!standing.startsWith(u'"') && (standing.contains(u',') || standing.contains(u';')))
        return standing;
    const QStringList items = itemsRead(value);
    if (items.size() == 1)
        return textOf(items.first());
    // A list: of text only where no item is of another form.
    QStringList texts;
    for (const QString& item : items) {
        if (item.startsWith(u'@') && !item.startsWith(QLatin1String("@@")))
            return {};
        texts << (item.startsWith(u'@') ? item.sliced(1) : item);
    }
    return texts.join(u',');
}

QList<SettingLine> settingLines(QByteArrayView file) {
    QList<SettingLine> found;
    QString section;
    for (const Line& line : linesOf(file)) {
        if (namesSection(file, line)) {
            section = sectionNamed(file, line);
            continue;
        }
        if (line.comment || line.equals < 0)
            continue;
        const QString key =
            nameRead(withoutSpaces(file.sliced(line.text, line.equals - line.text)));
        if (key.isEmpty())
            continue;
        SettingLine setting;
        setting.section = section;
        setting.key = key;
        setting.start = line.start;
        setting.end = line.end;
        const QByteArrayView written = file.sliced(line.equals + 1, line.textEnd - line.equals - 1);
        setting.value = valueRead(written);
        qsizetype value = line.equals + 1;
        while (value < line.textEnd && blank(file[value]))
            ++value;
        setting.valueStart = value;
        const qsizetype comment = line.equals + 1 + commentStart(written);
        setting.commentAfter = comment < line.textEnd;
        setting.valueEnd = comment;
        while (setting.commentAfter && setting.valueEnd > value &&
               blank(file[setting.valueEnd - 1]))
            --setting.valueEnd;
        setting.textEnd = line.textEnd;
        found.append(setting);
    }
    return found;
}

std::optional<SettingLine> lineSetting(QByteArrayView file, const QString& section,
                                       const QString& key) {
    std::optional<SettingLine> last;
    for (const SettingLine& line : settingLines(file))
        if (line.section == section && line.key == key)
            last = line;
    return last;
}

QByteArray valueWritten(const QString& value, QByteArrayView after) {
    const QByteArray asItIs = value.toUtf8();
    const bool plain = std::none_of(value.cbegin(), value.cend(), [](QChar c) {
        return c.unicode() < 0x20 || c == u',' || c == u';' || c == QChar(0xFEFF);
    });
    if (plain && (asItIs.isEmpty() || !blank(asItIs.front())) &&
        valueRead(asItIs + after.toByteArray()) == value)
        return asItIs;
    // In quotes, every character that would read otherwise escaped, and a U+FEFF, which Qt's
    // reader could take for a byte order mark. A number escape takes every hex digit that follows
    // it: a digit after one is escaped too.
    static const QByteArray kNamed = "\aa\bb\ff\nn\rr\tt\vv\"\"\\\\";
    QByteArray written = "\"";
    if (value.startsWith(u'@'))
        written += '@';
    qsizetype plainFrom = 0; // where the characters written as they are begin
    bool afterNumber = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t u = value[i].unicode();
        const qsizetype named = u < 0x80 ? kNamed.indexOf(char(u)) : -1;
        const bool escaped = (afterNumber && hexDigit(u)) || (named >= 0 && named % 2 == 0) ||
                             u < 0x20 || u == 0xFEFF;
        if (!escaped) {
            afterNumber = false;
            continue;
        }
        written += QStringView(value).sliced(plainFrom, i - plainFrom).toUtf8();
        plainFrom = i + 1;
        if (named >= 0 && named % 2 == 0) {
            written += '\\';
            written += kNamed[named + 1];
            afterNumber = false;
        } else {
            written += "\\x" + QByteArray::number(u, 16);
            afterNumber = true;
        }
    }
    return written + QStringView(value).sliced(plainFrom).toUtf8() + '"';
}

QByteArray withValue(QByteArrayView file, const QString& section, const QString& key,
                     const std::optional<QString>& value) {
    const QList<SettingLine> lines = settingLines(file);
    QByteArray text = file.toByteArray();
    if (!value) {
        for (qsizetype i = lines.size() - 1; i >= 0; --i)
            if (lines[i].section == section && lines[i].key == key)
                text.remove(lines[i].start, lines[i].end - lines[i].start);
        return text;
    }
    if (const std::optional<SettingLine> line = lineSetting(file, section, key))
        return text.replace(
            line->valueStart, line->valueEnd - line->valueStart,
            valueWritten(*value, file.sliced(line->valueEnd, line->textEnd - line->valueEnd)));

    // A line of its own after the last setting of the section's last occurrence (its heading
    // where it holds none).
    const QByteArray setting = nameWritten(key) + '=' + valueWritten(*value);
    const QList<Line> read = linesOf(file);
    qsizetype after = -1;
    QString current;
    for (qsizetype i = 0; i < read.size(); ++i) {
        const bool heading = namesSection(file, read[i]);
        if (heading)
            current = sectionNamed(file, read[i]);
        const bool setsOne = std::any_of(lines.cbegin(), lines.cend(), [&](const SettingLine& l) {
            return l.start == read[i].start && l.section == section;
        });
        if ((heading && current == section) || setsOne)
            after = i;
    }
    const QByteArray lineBreak = lineBreakNear(file, read, after < 0 ? read.size() : after);
    if (after >= 0) {
        const Line& line = read[after];
        if (line.end > line.textEnd)
            return text.insert(line.end, setting + lineBreak);
        // The last line of the file: a break of its own first (two where a "\" would take the
        // first into it).
        return text.insert(line.end,
                           (line.openEscape ? lineBreak + lineBreak : lineBreak) + setting);
    }
    if (section.isEmpty())
        return text.insert(file.startsWith("\xEF\xBB\xBF") ? 3 : 0, setting + lineBreak);
    // A section not there yet goes at the end of the file, after a blank line.
    if (!read.isEmpty() && read.last().end == read.last().textEnd)
        text += lineBreak;
    if (!read.isEmpty() && read.last().text < read.last().textEnd)
        text += lineBreak;
    // Qt's reader takes a section named "General" for the one above the first.
    const QByteArray name = section.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0
                                ? '%' + section.toLatin1()
                                : nameWritten(section);
    return text + '[' + name + ']' + lineBreak + setting + lineBreak;
}

} // namespace platform::settings
