#include "platform/SettingsText.h"

#include <QStringDecoder>
#include <algorithm>

namespace platform::settings {
namespace {

bool blank(char c) {
    return c == ' ' || c == '\t';
}

bool hexDigit(char16_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int digitValue(char c, int base) {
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

// One physical line: where it begins, where its text ends and where the next begins.
struct Line {
    qsizetype start, textEnd, end;
};

QList<Line> linesOf(QByteArrayView file) {
    QList<Line> lines;
    qsizetype at = file.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < file.size()) {
        qsizetype textEnd = at;
        while (textEnd < file.size() && file[textEnd] != '\n' && file[textEnd] != '\r')
            ++textEnd;
        qsizetype end = textEnd;
        if (end < file.size())
            end += file[end] == '\r' && end + 1 < file.size() && file[end + 1] == '\n' ? 2 : 1;
        lines.append({at, textEnd, end});
        at = end;
    }
    return lines;
}

// The line's text from its first non-blank character.
QByteArrayView textOf(QByteArrayView file, const Line& line) {
    qsizetype at = line.start;
    while (at < line.textEnd && blank(file[at]))
        ++at;
    return file.sliced(at, line.textEnd - at);
}

std::optional<QString> sectionNamed(QByteArrayView text) {
    if (!text.startsWith('['))
        return std::nullopt;
    const qsizetype close = text.indexOf(']');
    return utf8(text.sliced(1, (close < 0 ? text.size() : close) - 1)).trimmed();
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
        for (int d; i < w.size() && (d = digitValue(w[i], base)) >= 0; ++i)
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
            } else if (digitValue(e, 8) >= 0) {
                number(char16_t(e - '0'), 8);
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

} // namespace

QList<SettingLine> settingLines(QByteArrayView file) {
    QList<SettingLine> found;
    QString section;
    for (const Line& line : linesOf(file)) {
        const QByteArrayView text = textOf(file, line);
        if (const std::optional<QString> named = sectionNamed(text)) {
            section = *named;
            continue;
        }
        const qsizetype equals = text.indexOf('=');
        if (text.startsWith(';') || equals < 0)
            continue;
        const QString key = utf8(text.first(equals)).trimmed();
        if (key.isEmpty())
            continue;
        qsizetype value = line.textEnd - text.size() + equals + 1;
        while (value < line.textEnd && blank(file[value]))
            ++value;
        found.append({section, key, line.start, value, line.textEnd, line.end});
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

QString valueRead(QByteArrayView written) {
    const QString asItStands = utf8(written).trimmed();
    if (!asItStands.startsWith(u'"') && (asItStands.contains(u',') || asItStands.contains(u';')))
        return asItStands;
    QStringList items = itemsRead(written);
    for (QString& item : items)
        if (item.startsWith(QLatin1String("@@")))
            item.remove(0, 1);
    return items.join(u',');
}

QByteArray valueWritten(const QString& value) {
    const QByteArray asItIs = value.toUtf8();
    if (!asItIs.contains('\n') && !asItIs.contains('\r') &&
        (asItIs.isEmpty() || !blank(asItIs.front())) && valueRead(asItIs) == value)
        return asItIs;
    // In quotes, every character that would read otherwise escaped. A number escape takes every
    // hex digit that follows it: a digit after one is escaped too.
    static const QByteArray kNamed = "\aa\bb\ff\nn\rr\tt\vv\"\"\\\\";
    QByteArray written = "\"";
    if (value.startsWith(u'@'))
        written += '@';
    qsizetype plain = 0; // where the characters written as they are begin
    bool afterNumber = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t u = value[i].unicode();
        const qsizetype named = u < 0x80 ? kNamed.indexOf(char(u)) : -1;
        const bool escaped =
            (afterNumber && hexDigit(u)) || (named >= 0 && named % 2 == 0) || u < 0x20;
        if (!escaped) {
            afterNumber = false;
            continue;
        }
        written += QStringView(value).sliced(plain, i - plain).toUtf8();
        plain = i + 1;
        if (named >= 0 && named % 2 == 0) {
            written += '\\';
            written += kNamed[named + 1];
            afterNumber = false;
        } else {
            written += "\\x" + QByteArray::number(u, 16);
            afterNumber = true;
        }
    }
    return written + QStringView(value).sliced(plain).toUtf8() + '"';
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
    const QByteArray written = valueWritten(*value);
    if (const std::optional<SettingLine> line = lineSetting(file, section, key))
        return text.replace(line->valueStart, line->valueEnd - line->valueStart, written);

    // A line of its own after the last setting of the section's last occurrence (its heading
    // where it holds none).
    const QByteArray setting = key.toUtf8() + '=' + written;
    const QList<Line> physical = linesOf(file);
    qsizetype after = -1;
    for (qsizetype i = 0; i < physical.size(); ++i) {
        const std::optional<QString> named = sectionNamed(textOf(file, physical[i]));
        const bool setsOne = std::any_of(lines.cbegin(), lines.cend(), [&](const SettingLine& l) {
            return l.start == physical[i].start && l.section == section;
        });
        if ((named && *named == section) || setsOne)
            after = i;
    }
    const QByteArray lineBreak = lineBreakNear(file, physical, after < 0 ? physical.size() : after);
    if (after >= 0) {
        const Line& line = physical[after];
        const bool broken = line.end > line.textEnd;
        return text.insert(line.end, broken ? setting + lineBreak : lineBreak + setting);
    }
    if (section.isEmpty())
        return text.insert(file.startsWith("\xEF\xBB\xBF") ? 3 : 0, setting + lineBreak);
    // A section not there yet goes at the end of the file, after a blank line.
    if (!physical.isEmpty() && physical.last().end == physical.last().textEnd)
        text += lineBreak;
    if (!physical.isEmpty() && !textOf(file, physical.last()).isEmpty())
        text += lineBreak;
    return text + '[' + section.toUtf8() + ']' + lineBreak + setting + lineBreak;
}

} // namespace platform::settings
